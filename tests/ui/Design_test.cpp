// The design's fonts, colours and places on the screen, and its colours in the desktop's schemes.
#include <gio/gio.h>

#include <QDialog>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QToolTip>
#include <cmath>

#include "MainWindowTest.h"
#include "TResultEdit.h"
#include "text_contrast.h"

// A window's commonest colour and its text's contrast against it.
using Look = std::pair<QColor, double>;

class DesignTest : public MainWindowTest {
    Q_OBJECT

  private Q_SLOTS:
    void fontsAndColoursOfTheDesign_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("colour");
        const QColor green(0, 128, 0), red(255, 0, 0), black(0, 0, 0), purple(128, 0, 128);
        QTest::newRow("Label1") << "Label1"
                                << "Tahoma" << 24 << true << QColor(0, 0, 255);
        QTest::newRow("Label2") << "Label2"
                                << "Tahoma" << 19 << true << green;
        QTest::newRow("Label4") << "Label4"
                                << "Tahoma" << 24 << true << QColor(128, 0, 0);
        QTest::newRow("Label6, window font") << "Label6"
                                             << "Tahoma" << 16 << true << green;
        QTest::newRow("Label10") << "Label10"
                                 << "Tahoma" << 16 << true << red;
        QTest::newRow("Label11") << "Label11"
                                 << "Tahoma" << 11 << true << QColor(128, 128, 128);
        QTest::newRow("Label12") << "Label12"
                                 << "Tahoma" << 15 << true << QColor(0, 128, 128);
        QTest::newRow("Edit1") << "Edit1"
                               << "Tahoma" << 13 << true << purple;
        QTest::newRow("Edit2") << "Edit2"
                               << "Tahoma" << 16 << true << purple;
        QTest::newRow("Edit4") << "Edit4"
                               << "Tahoma" << 13 << true << black;
        QTest::newRow("Edit6, rounded") << "Edit6"
                                        << "Comfortaa" << 16 << false << green;
        QTest::newRow("Edit15") << "Edit15"
                                << "Tahoma" << 16 << true << red;
        QTest::newRow("Button1, window font") << "Button1"
                                              << "Tahoma" << 16 << true << green;
        QTest::newRow("Button8") << "Button8"
                                 << "Tahoma" << 13 << true << green;
    }

    void fontsAndColoursOfTheDesign() {
        QFETCH(QString, control);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QFETCH(QColor, colour);
        QWidget* widget = w->findChild<QWidget*>(control);
        const QFontInfo font(widget->font());
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(font.bold(), bold);
        const QPalette::ColorRole role = qobject_cast<QLabel*>(widget)        ? QPalette::WindowText
                                         : qobject_cast<QPushButton*>(widget) ? QPalette::ButtonText
                                                                              : QPalette::Text;
        QCOMPARE(widget->palette().color(role), colour);
    }

    // The contrast of a control's text against its background, from its pixels.
    // The commonest colour of an image's outermost pixels.
    static design::Rgb EdgeColour(const QImage& image) {
        QMap<QRgb, int> counts;
        const int right = image.width() - 1, bottom = image.height() - 1;
        for (int x = 0; x <= right; ++x)
            ++counts[image.pixel(x, 0)], ++counts[image.pixel(x, bottom)];
        for (int y = 0; y <= bottom; ++y)
            ++counts[image.pixel(0, y)], ++counts[image.pixel(right, y)];
        const QRgb c = std::max_element(counts.cbegin(), counts.cend()).key();
        return {uchar(qRed(c)), uchar(qGreen(c)), uchar(qBlue(c))};
    }

    static double Contrast(QWidget* control) {
        const QImage shot = control->grab(control->rect().adjusted(3, 3, -3, -3))
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        std::vector<design::Rgb> pixels;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb c = shot.pixel(x, y);
                pixels.push_back({uchar(qRed(c)), uchar(qGreen(c)), uchar(qBlue(c))});
            }
        }
        return TextContrast(pixels);
    }

    // In a dark desktop palette every field and button shows its text at 4.5:1 or more: the
    // desktop's pairs, not the design's text on the desktop's dark backgrounds.
    void readableInADarkPalette() {
        const QPalette light = QApplication::palette();
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(53, 53, 53));
        dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
        dark.setColor(QPalette::Base, QColor(45, 45, 45));
        dark.setColor(QPalette::Text, QColor(238, 238, 236));
        dark.setColor(QPalette::Button, QColor(60, 60, 60));
        dark.setColor(QPalette::ButtonText, QColor(238, 238, 236));
        QApplication::setPalette(dark);
        QCoreApplication::processEvents();  // as the event loop hands the change on
        for (QLineEdit* field : Fields()) field->setText(QStringLiteral("1.4728"));
        QStringList low;
        for (QWidget* control : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QPushButton*>(control))
                continue;
            const double contrast = Contrast(control);
            if (contrast < 4.5)
                low << QStringLiteral("%1 %2:1")
                           .arg(control->objectName())
                           .arg(contrast, 0, 'f', 2);
        }
        QApplication::setPalette(light);
        QCoreApplication::processEvents();
        QVERIFY2(low.isEmpty(), qPrintable(low.join(QStringLiteral(", "))));
        // Back in the light palette, the design's colours again.
        QCOMPARE(w->Edit1->palette().color(QPalette::Text), QColor(128, 0, 128));
    }

    // Switches the desktop into high contrast (or back) as HALVEX_TEST_SWITCH says, the way the
    // desktop does while Halvex runs: "<schema> <key> <on> <off>" sets a GSettings key (values in
    // GVariant text), "xfconf <on> <off>" replaces Xfce's settings file with that theme name,
    // "xsettings <on> <off>" has a settings daemon announce it.
    static void SwitchHighContrast(bool on) {
        const QStringList words =
            qEnvironmentVariable("HALVEX_TEST_SWITCH").split(QLatin1Char(' '));
        if (words[0] == QLatin1String("xfconf")) {
            QVERIFY(WriteXfceTheme(words[on ? 1 : 2]));
            return;
        }
        if (words[0] == QLatin1String("xsettings")) {
            QVERIFY(AnnounceXSettingsTheme(words[on ? 1 : 2]));
            return;
        }
        GSettings* settings = g_settings_new(qPrintable(words[0]));
        GVariant* value =
            g_variant_parse(nullptr, qPrintable(words[on ? 2 : 3]), nullptr, nullptr, nullptr);
        QVERIFY(value);
        QVERIFY(g_settings_set_value(settings, qPrintable(words[1]), value));
        g_object_unref(settings);
    }

    // In the desktop's own scheme (each scheme test sets one up: a KDE kdeglobals, a GTK theme,
    // high contrast switched on) every typed, computed and caption text stands at 4.5:1 or
    // more against its background, measured from the pixels; in high contrast the labels too.
    void readableInTheDesktopsScheme() {
        const QString scheme = qEnvironmentVariable("HALVEX_TEST_SCHEME");
        if (scheme.isEmpty()) QSKIP("runs in the colour scheme tests");
        const bool highContrast = qEnvironmentVariableIsSet("HALVEX_TEST_SWITCH");
        // A scheme that is high contrast itself (a KDE one): its labels are measured too.
        const bool schemeHighContrast =
            qEnvironmentVariableIsSet("HALVEX_TEST_SCHEME_IS_HIGH_CONTRAST");
        if (highContrast) {
            QCOMPARE(w->Edit1->palette().color(QPalette::Text), QColor(128, 0, 128));
            SwitchHighContrast(true);
            QTRY_VERIFY_WITH_TIMEOUT(
                w->Edit1->palette().color(QPalette::Text) != QColor(128, 0, 128), kPatienceMs);
            // An inverse theme is white on black, whatever Qt's own palette is.
            if (scheme.contains(QLatin1String("Inverse")))
                QCOMPARE(w->palette().color(QPalette::Window), QColor(Qt::black));
        } else if (schemeHighContrast) {
            // The scheme took: the labels show the desktop's text colour, not the design's.
            QCOMPARE(w->Label2->palette().color(QPalette::WindowText),
                     QApplication::palette().color(QPalette::WindowText));
        } else {
            // The scheme took: the desktop's window is dark.
            QVERIFY2(QApplication::palette().color(QPalette::Window).lightness() < 100,
                     qPrintable(QApplication::palette().color(QPalette::Window).name()));
        }
        Compute(WorkedExampleOf("Button1"));
        Compute(WorkedExampleOf("Button9"));
        for (QLineEdit* field : Fields()) {
            if (field->text().isEmpty()) field->setText(QStringLiteral("1.4728"));
        }
        QMap<QString, double> least = {{"typed", 21}, {"computed", 21}, {"captions", 21}};
        if (highContrast || schemeHighContrast) least["labels"] = 21;
        for (QWidget* control : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QString kind;
            if (qobject_cast<TResultEdit*>(control))
                kind = QStringLiteral("computed");
            else if (qobject_cast<QLineEdit*>(control))
                kind = QStringLiteral("typed");
            else if (qobject_cast<QPushButton*>(control))
                kind = QStringLiteral("captions");
            else if (qobject_cast<QLabel*>(control) && (highContrast || schemeHighContrast))
                kind = QStringLiteral("labels");
            if (kind.isEmpty()) continue;
            least[kind] = std::min(least[kind], Contrast(control));
        }
        // In high contrast every field and button shows where it is: its frame stands at 3:1 or
        // more against the window.
        double leastFrame = 21;
        if (highContrast || schemeHighContrast) {
            const QRgb window = w->palette().color(QPalette::Window).rgb();
            for (QWidget* control : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QPushButton*>(control))
                    continue;
                const QImage own = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
                leastFrame = std::min(
                    leastFrame, design::ContrastRatio(EdgeColour(own),
                                                      {uchar(qRed(window)), uchar(qGreen(window)),
                                                       uchar(qBlue(window))}));
            }
        }
        QStringList figures;
        if (leastFrame < 21) figures << QStringLiteral("frames %1:1").arg(leastFrame, 0, 'f', 2);
        for (auto it = least.cbegin(); it != least.cend(); ++it)
            figures << QStringLiteral("%1 %2:1").arg(it.key()).arg(it.value(), 0, 'f', 2);
        qInfo("%s: the least contrast of %s", qPrintable(scheme),
              qPrintable(figures.join(QStringLiteral(", "))));
        if (highContrast) {
            SwitchHighContrast(false);
            QTRY_COMPARE_WITH_TIMEOUT(w->Edit1->palette().color(QPalette::Text),
                                      QColor(128, 0, 128), kPatienceMs);
        }
        for (auto it = least.cbegin(); it != least.cend(); ++it)
            QVERIFY2(it.value() >= 4.5, qPrintable(figures.join(QStringLiteral(", "))));
        QVERIFY2(leastFrame >= 3, qPrintable(figures.join(QStringLiteral(", "))));
    }

    // The commonest colour of a window's pixels, and its text's contrast against it.
    static Look LookOf(QWidget* window) {
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::vector<design::Rgb> pixels;
        QMap<QRgb, int> counts;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb c = shot.pixel(x, y);
                ++counts[c];
                pixels.push_back({uchar(qRed(c)), uchar(qGreen(c)), uchar(qBlue(c))});
            }
        }
        return {QColor(std::max_element(counts.cbegin(), counts.cend()).key()),
                TextContrast(pixels)};
    }

    // How the error box, a result's tooltip and a field's context menu look.
    void LookAtPopUps(QMap<QString, Look>& seen) {
        w->Edit4->setText(QStringLiteral("abc"));
        QTimer reader;
        reader.setInterval(20);
        connect(&reader, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            reader.stop();
            seen[QStringLiteral("error box")] = LookOf(box);
            box->accept();
        });
        reader.start();
        w->Button1->click();

        TResultEdit* result = w->findChildren<TResultEdit*>().constFirst();
        QToolTip::showText(result->mapToGlobal(QPoint(4, 4)), QStringLiteral("1.4728"), result);
        QWidget* tip = nullptr;
        const auto shownTip = [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->inherits("QTipLabel") && top->isVisible()) tip = top;
            return tip != nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownTip(), kPatienceMs);
        seen[QStringLiteral("tooltip")] = LookOf(tip);
        QToolTip::hideText();

        std::unique_ptr<QMenu> menu(w->Edit4->createStandardContextMenu());
        menu->popup(w->Edit4->mapToGlobal(QPoint(4, 4)));
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), kPatienceMs);
        seen[QStringLiteral("context menu")] = LookOf(menu.get());
        menu->close();
    }

    // Under an inverse theme the windows that open over the calculator are white on black as
    // well: the error box, a result's tooltip and a field's context menu; switched back, the
    // desktop's light ones again.
    void popUpsFollowAnInverseTheme() {
        if (!qEnvironmentVariable("HALVEX_TEST_SCHEME").contains(QLatin1String("Inverse")))
            QSKIP("runs in the inverse theme tests");
        QMap<QString, Look> inverse, light;
        SwitchHighContrast(true);
        QTRY_COMPARE_WITH_TIMEOUT(w->palette().color(QPalette::Window), QColor(Qt::black),
                                  kPatienceMs);
        LookAtPopUps(inverse);
        SwitchHighContrast(false);
        QTRY_COMPARE_WITH_TIMEOUT(w->Edit1->palette().color(QPalette::Text), QColor(128, 0, 128),
                                  kPatienceMs);
        LookAtPopUps(light);
        QCOMPARE(inverse.keys(), light.keys());
        QCOMPARE(inverse.size(), 3);
        QStringList wrong;
        for (auto it = inverse.cbegin(); it != inverse.cend(); ++it) {
            const auto [background, contrast] = it.value();
            if (background != QColor(Qt::black) || contrast < 4.5)
                wrong << QStringLiteral("%1 inverse: %2, text at %3:1")
                             .arg(it.key(), background.name())
                             .arg(contrast, 0, 'f', 2);
            const QColor back = light.value(it.key()).first;
            if (back.lightness() <= 128)
                wrong << QStringLiteral("%1 switched back: %2").arg(it.key(), back.name());
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // The focused field or button has a mark a keyboard user finds at a glance: a frame of
    // bands at least 2 px wide around it, each at least 3:1 against what it touches (the
    // control's background inside, the window's outside, the other band); gone when the focus
    // moves on.
    void focusMarkStandsOut() {
        const auto rgb = [](QRgb c) {
            return design::Rgb{uchar(qRed(c)), uchar(qGreen(c)), uchar(qBlue(c))};
        };
        // The form's pixels around a control, from 6 pixels outside it.
        const auto around = [&](QWidget* control) {
            QImage shot = w->grab(control->geometry().adjusted(-6, -6, 6, 6)).toImage();
            shot.setDevicePixelRatio(1);
            return shot.convertToFormat(QImage::Format_RGB32);
        };
        // The colours of the ring `distance` pixels outside the control, all the way round.
        const auto ring = [](const QImage& shot, int distance) {
            const int at = 6 - distance, right = shot.width() - 1 - at,
                      bottom = shot.height() - 1 - at;
            QSet<QRgb> seen;
            for (int x = at; x <= right; ++x) seen << shot.pixel(x, at) << shot.pixel(x, bottom);
            for (int y = at; y <= bottom; ++y) seen << shot.pixel(at, y) << shot.pixel(right, y);
            return seen;
        };
        for (QWidget* control : {static_cast<QWidget*>(w->Edit4), static_cast<QWidget*>(w->Edit6),
                                 static_cast<QWidget*>(w->Button1)}) {
            const QString name = control->objectName();
            control->setFocus();
            QTRY_VERIFY_WITH_TIMEOUT(control->hasFocus(), kPatienceMs);
            const QImage shot = around(control);
            // From the control outwards: its outermost pixels, the bands, the window.
            const QImage own = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QList<design::Rgb> touching = {EdgeColour(own)};
            QList<int> widths;
            for (int distance = 1; distance <= 6; ++distance) {
                const QSet<QRgb> seen = ring(shot, distance);
                QVERIFY2(seen.size() == 1, qPrintable(QStringLiteral("%1: the ring %2 px outside "
                                                                     "is not one colour")
                                                          .arg(name)
                                                          .arg(distance)));
                const design::Rgb colour = rgb(*seen.cbegin());
                if (colour == touching.last() && distance > 1) {
                    ++widths.last();
                } else {
                    touching << colour;
                    widths << 1;
                }
            }
            QVERIFY2(touching.size() >= 3, qPrintable(name + ": no mark"));
            widths.removeLast();  // the window, as far as the shot reaches
            for (int k = 1; k < touching.size(); ++k) {
                const double contrast = design::ContrastRatio(touching[k - 1], touching[k]);
                const auto hex = [](design::Rgb c) {
                    return QColor(c.red, c.green, c.blue).name();
                };
                QVERIFY2(contrast >= 3, qPrintable(QStringLiteral("%1: %2:1 where band %3 (%4) "
                                                                  "meets what is inside it (%5)")
                                                       .arg(name)
                                                       .arg(contrast, 0, 'f', 2)
                                                       .arg(k)
                                                       .arg(hex(touching[k]))
                                                       .arg(hex(touching[k - 1]))));
            }
            for (int width : widths) QVERIFY2(width >= 2, qPrintable(name + ": a band under 2 px"));
        }
        // Gone with the focus: the ring is the window again.
        w->Edit5->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(w->Edit5->hasFocus(), kPatienceMs);
        const QImage after = around(w->Button1);
        QCOMPARE(ring(after, 1).size(), 1);
        QCOMPARE(*ring(after, 1).cbegin(), after.pixel(0, 0));
    }

    void focusedButtonIsAsClearAsAFocusedField() {
        // How clearly the focus marks a control, whatever its size: of the ring of the mark's
        // width around it, the share that changes clearly (by 48 or more in some colour
        // channel) when it takes the focus, on its least marked side.
        const int m = design::kFocusMarkWidth;
        auto clarity = [&](QWidget* control, QWidget* elsewhere) {
            const QRect ring = control->geometry().adjusted(-m, -m, m, m);
            const auto shot = [&] {
                QImage image = w->grab(ring).toImage();
                image.setDevicePixelRatio(1);
                return image.convertToFormat(QImage::Format_RGB32);
            };
            elsewhere->setFocus();
            if (!QTest::qWaitFor([&] { return elsewhere->hasFocus(); }, kPatienceMs)) return -1.0;
            const QImage before = shot();
            control->setFocus();
            if (!QTest::qWaitFor([&] { return control->hasFocus(); }, kPatienceMs)) return -1.0;
            const QImage after = shot();
            const auto share = [&](const QRect& side) {
                int changed = 0;
                for (int y = side.top(); y <= side.bottom(); ++y) {
                    for (int x = side.left(); x <= side.right(); ++x) {
                        const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
                        changed +=
                            std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))}) >= 48;
                    }
                }
                return double(changed) / double(side.width() * side.height());
            };
            const int width = before.width(), height = before.height();
            return std::min({share({0, 0, width, m}), share({0, height - m, width, m}),
                             share({0, m, m, height - 2 * m}),
                             share({width - m, m, m, height - 2 * m})});
        };
        const double field = clarity(w->Edit4, w->Edit5);
        QVERIFY(field > 0);
        for (QPushButton* button : w->findChildren<QPushButton*>()) {
            const double marked = clarity(button, w->Edit5);
            QVERIFY2(marked >= field, qPrintable(QStringLiteral("%1: %2 of its ring marked, a "
                                                                "field's %3")
                                                     .arg(button->objectName())
                                                     .arg(marked)
                                                     .arg(field)));
        }
    }

    void layoutAtDesignSizes() {
        // Labels are sized to their captions: each caption fits its label, which is within 10 %
        // of the design width. Label1 carries the product's name, which is shorter than the
        // design's caption.
        for (const design::Control& c : design::TForm38::kControls) {
            if (c.kind != design::Kind::Label || c.name == std::string_view("Label1")) continue;
            const QLabel* label = w->findChild<QLabel*>(QString::fromLatin1(c.name));
            // The caption as this font renders it fits whole.
            QVERIFY2(label->size().expandedTo(label->sizeHint()) == label->size(),
                     qPrintable(label->objectName() + " cuts its caption"));
            const int width = label->width();
            QVERIFY2(std::abs(width - c.width) <= c.width / 10,
                     qPrintable(QStringLiteral("%1 is %2 wide, designed %3")
                                    .arg(c.name)
                                    .arg(width)
                                    .arg(c.width)));
        }
        // No two controls overlap.
        const QList<QWidget*> controls = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(controls.size(), qsizetype(std::size(design::TForm38::kControls)));
        for (int a = 0; a < controls.size(); ++a) {
            for (int b = a + 1; b < controls.size(); ++b) {
                if (!controls[a]->isWindow() && !controls[b]->isWindow()) {
                    QVERIFY2(!controls[a]->geometry().intersects(controls[b]->geometry()),
                             qPrintable(controls[a]->objectName() + " overlaps " +
                                        controls[b]->objectName()));
                }
            }
        }
    }
};

HALVEX_WINDOW_TEST_MAIN(DesignTest)
#include "Design_test.moc"
