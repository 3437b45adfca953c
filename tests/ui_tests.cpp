// Drives the real main window on an X server: typed keys, mouse clicks, the error box.
#include <gio/gio.h>

#include <QAccessible>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "Application.h"
#include "HelperThread.h"
#include "Pictures.h"
#include "TResultEdit.h"
#include "Unit38.h"
#include "Unit38_design.h"
#include "Unit40.h"
#include "level_formulas.h"
#include "text_contrast.h"
#include "window_rules.h"

namespace {

// What an error box showed before the test closed it.
struct ErrorSeen {
    bool shown = false;
    QString title, text;
    int buttons = 0;
    QString okCaption;
    bool hasIcon = false;
    bool fitsScreen = false;
    bool scrolls = false;  // the message has more lines than it shows
    bool modal = false;
    QAccessible::Role role = QAccessible::NoRole;
    QString accessibleName, accessibleText;
    QWidget* owner = nullptr;
};

// Runs `action`; any error box that opens meanwhile is read and closed with its OK button, so
// a test can never hang on it.
ErrorSeen WithErrorBox(const std::function<void()>& action) {
    ErrorSeen seen;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.modal = box->windowModality() == Qt::ApplicationModal;
        seen.owner = box->parentWidget();
        if (auto* message = box->findChild<QTextEdit*>(QStringLiteral("Message"))) {
            seen.text = message->toPlainText();
            seen.scrolls = message->verticalScrollBar()->maximum() > 0 ||
                           message->horizontalScrollBar()->maximum() > 0;
        }
        if (QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(box)) {
            seen.role = a11y->role();
            seen.accessibleName = a11y->text(QAccessible::Name);
            seen.accessibleText = a11y->text(QAccessible::Description);
        }
        const auto* buttonBox = box->findChild<QDialogButtonBox*>();
        seen.buttons = buttonBox ? int(buttonBox->buttons().size()) : 0;
        for (auto* label : box->findChildren<QLabel*>()) seen.hasIcon |= !label->pixmap().isNull();
        QPushButton* ok = buttonBox && buttonBox->buttons().size() == 1
                              ? qobject_cast<QPushButton*>(buttonBox->buttons().first())
                              : nullptr;
        seen.okCaption = ok ? ok->text() : QString();
        const QRect screen = box->screen()->availableGeometry();
        seen.fitsScreen = screen.contains(box->frameGeometry()) && ok && ok->isVisible() &&
                          screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()));
        if (ok) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            box->reject();
        }
    });
    closer.start();
    action();
    // A box that did not go away counts as not shown, failing the test.
    if (!QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000))
        seen.shown = false;
    return seen;
}

QString NotANumber(const QString& text) {
    return "'" + text + QString::fromUtf8("' ist kein gültiger Gleitkommawert.");
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    TForm38* w = nullptr;

    QList<QLineEdit*> Fields() const {
        return {w->Edit1,  w->Edit2,  w->Edit4,  w->Edit5,  w->Edit6,  w->Edit7,  w->Edit8,
                w->Edit9,  w->Edit10, w->Edit11, w->Edit12, w->Edit13, w->Edit14, w->Edit15,
                w->Edit16, w->Edit17, w->Edit18, w->Edit19, w->Edit20, w->Edit21};
    }
    QPushButton* Button(const QString& name) const { return w->findChild<QPushButton*>(name); }
    QLineEdit* Field(const QString& name) const { return w->findChild<QLineEdit*>(name); }

    // Types into a field as a user does: click into it, select all, type.
    void Type(QLineEdit* field, const QString& text) {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Delete);
        } else {
            QTest::keyClicks(field, text);
        }
        QCOMPARE(field->text(), text);
    }

    void FillEveryField() {
        for (QLineEdit* f : Fields()) f->setText("old " + f->objectName());
    }
    void ExpectEveryFieldUnchanged() {
        for (QLineEdit* f : Fields()) QCOMPARE(f->text(), "old " + f->objectName());
    }

  private Q_SLOTS:
    void initTestCase() {
        halvex::FormatSettings = halvex::TFormatSettings{u'.'};
        Form38 = w = new TForm38;
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The rest of the start-up (icon, desktop watchers) runs after the first frame.
        QTRY_VERIFY(!w->windowIcon().isNull());
        // The first focus goes to the lowest tab order.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Edit1));
    }

    void init() {
        halvex::FormatSettings = halvex::TFormatSettings{u'.'};
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::mouseClick(w->Button7, Qt::LeftButton);
    }

    void windowDesign() {
        QCOMPARE(w->windowTitle(), QStringLiteral("Halvex - No indicators!"));
        QCOMPARE(w->size(), QSize(804, 497));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QTRY_VERIFY(!w->windowIcon().isNull());  // set once the first frame is shown
        QCOMPARE(QApplication::applicationVersion(), QStringLiteral("1.0.0.0"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.halvex.Halvex"));
        const QImage shot = w->grab().toImage();
        QCOMPARE(QColor(shot.pixel(4, 480)), QColor(192, 220, 192));  // money green
        QCOMPARE(w->Label10->text(), QStringLiteral("Open Price + (Pips * 2)  =  Sell SL"));
        for (QLineEdit* f : Fields()) QVERIFY(f->maxLength() >= 100000);
    }

    // A handler the design binds by name must exist, or its button would silently do nothing;
    // and every button the window rules know must be bound in the design.
    void everyBoundHandlerExistsAndEveryRuleIsBound() {
        QStringList bound;
        for (const design::Connection* c = design::TForm38::kConnections; c->sender; ++c) {
            if (QLatin1String(c->receiver) != w->objectName()) continue;
            QVERIFY2(w->metaObject()->indexOfSlot(c->slot) >= 0, c->slot);
            if (QLatin1String(c->signal) == QLatin1String("clicked()"))
                bound.append(QString::fromLatin1(c->sender));
        }
        for (const halvex::Button& b : halvex::kButtons) {
            const QString name = QString::fromLatin1(b.button.data(), qsizetype(b.button.size()));
            QVERIFY2(bound.contains(name), qPrintable(name));
            QVERIFY(w->findChild<QPushButton*>(name));
        }
    }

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

    // In the desktop's own scheme (each scheme test sets one up: a KDE kdeglobals, a GTK theme,
    // GNOME's high-contrast setting) every typed, computed and caption text stands at 4.5:1 or
    // more against its background, measured from the pixels; in high contrast the labels too.
    void readableInTheDesktopsScheme() {
        const QString scheme = qEnvironmentVariable("HALVEX_TEST_SCHEME");
        if (scheme.isEmpty()) QSKIP("runs in the colour scheme tests");
        const bool highContrast = qEnvironmentVariableIsSet("HALVEX_TEST_HIGH_CONTRAST");
        GSettings* a11y = g_settings_new("org.gnome.desktop.a11y.interface");
        if (highContrast) {
            // Switched on while Halvex runs, as GNOME's settings do.
            QCOMPARE(w->Edit1->palette().color(QPalette::Text), QColor(128, 0, 128));
            g_settings_set_boolean(a11y, "high-contrast", TRUE);
            QTRY_VERIFY(w->Edit1->palette().color(QPalette::Text) != QColor(128, 0, 128));
        } else {
            // The scheme took: the desktop's window is dark.
            QVERIFY2(QApplication::palette().color(QPalette::Window).lightness() < 100,
                     qPrintable(QApplication::palette().color(QPalette::Window).name()));
        }
        Type(w->Edit1, QStringLiteral("1.47"));
        Type(w->Edit4, QStringLiteral("1.4700"));
        Type(w->Edit5, QStringLiteral("0.0014"));
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        QTest::mouseClick(w->Button9, Qt::LeftButton);
        for (QLineEdit* field : Fields()) {
            if (field->text().isEmpty()) field->setText(QStringLiteral("1.4728"));
        }
        QMap<QString, double> least = {{"typed", 21}, {"computed", 21}, {"captions", 21}};
        if (highContrast) least["labels"] = 21;
        for (QWidget* control : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QString kind;
            if (qobject_cast<TResultEdit*>(control))
                kind = QStringLiteral("computed");
            else if (qobject_cast<QLineEdit*>(control))
                kind = QStringLiteral("typed");
            else if (qobject_cast<QPushButton*>(control))
                kind = QStringLiteral("captions");
            else if (qobject_cast<QLabel*>(control) && highContrast)
                kind = QStringLiteral("labels");
            if (kind.isEmpty()) continue;
            least[kind] = std::min(least[kind], Contrast(control));
        }
        QStringList figures;
        for (auto it = least.cbegin(); it != least.cend(); ++it)
            figures << QStringLiteral("%1 %2:1").arg(it.key()).arg(it.value(), 0, 'f', 2);
        qInfo("%s: the least contrast of %s", qPrintable(scheme),
              qPrintable(figures.join(QStringLiteral(", "))));
        if (highContrast) {
            g_settings_set_boolean(a11y, "high-contrast", FALSE);
            QTRY_COMPARE(w->Edit1->palette().color(QPalette::Text), QColor(128, 0, 128));
        }
        g_object_unref(a11y);
        for (auto it = least.cbegin(); it != least.cend(); ++it)
            QVERIFY2(it.value() >= 4.5, qPrintable(figures.join(QStringLiteral(", "))));
    }

    // At 1x each picture shows pixel for pixel, clipped to its place; at 2x the picture drawn
    // at twice the size shows pixel for pixel.
    void picturesShowUnscaledAndClipped() {
        QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB888);
        const int scale = int(shot.devicePixelRatio());
        shot.setDevicePixelRatio(1);
        for (TImage* image : w->findChildren<TImage*>()) {
            const QImage& picture = scale == 1 ? image->image() : image->sharpImage();
            QVERIFY2(!picture.isNull(), qPrintable(image->objectName()));
            QCOMPARE(picture.size(), image->image().size() * scale);
            const QRect shown = image->rect() & image->image().rect();
            const QRect onScreen(shown.translated(image->pos()).topLeft() * scale,
                                 shown.size() * scale);
            const QImage expected =
                picture.copy(QRect(shown.topLeft() * scale, shown.size() * scale))
                    .convertToFormat(QImage::Format_RGB888);
            QVERIFY2(shot.copy(onScreen) == expected, qPrintable(image->objectName()));
        }
        QCOMPARE(w->Image1->picture(), w->Image4->picture());
    }

    void workedExamples_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Buy") << "Button1" << QStringList{"Edit4", "1.4700", "Edit5", "0.0014"}
                             << "Edit6"
                             << "1.4728000164032";
        QTest::newRow("Buy TP") << "Button2" << QStringList{"Edit7", "1.4728", "Edit8", "0.0147"}
                                << "Edit9"
                                << "2.94280004501343";
        QTest::newRow("Buy SL") << "Button3" << QStringList{"Edit10", "1.4707", "Edit11", "0.0014"}
                                << "Edit12"
                                << "1.4679000377655";
        QTest::newRow("Sell") << "Button4" << QStringList{"Edit13", "1.4700", "Edit14", "0.0014"}
                              << "Edit15"
                              << "1.46720004081726";
        QTest::newRow("Sell TP") << "Button5" << QStringList{"Edit16", "1.4672", "Edit17", "0.0147"}
                                 << "Edit18"
                                 << "-0.00279997661709785";
        QTest::newRow("Sell SL") << "Button6" << QStringList{"Edit19", "1.4707", "Edit20", "0.0014"}
                                 << "Edit21"
                                 << "1.47350001335144";
        QTest::newRow("Pips") << "Button9" << QStringList{"Edit1", "1.47"} << "Edit2"
                              << "14.7000007629395";
    }

    void workedExamples() {
        QFETCH(QString, button);
        QFETCH(QStringList, inputs);
        QFETCH(QString, result);
        QFETCH(QString, expected);
        for (int k = 0; k < inputs.size(); k += 2) Type(Field(inputs[k]), inputs[k + 1]);
        Field(result)->setText("edited by hand");

        QTest::mouseClick(Button(button), Qt::LeftButton);
        QCOMPARE(Field(result)->text(), expected);
        // Only the row's own result field changed.
        for (QLineEdit* f : Fields()) {
            if (f->objectName() != result && !inputs.contains(f->objectName()))
                QVERIFY(f->text().isEmpty());
        }

        // Enter in any field of the row runs the row's button.
        for (int k = 0; k < inputs.size(); k += 2) {
            Field(result)->clear();
            QTest::keyClick(Field(inputs[k]), Qt::Key_Return);
            QCOMPARE(Field(result)->text(), expected);
        }
        Field(result)->clear();
        QTest::keyClick(Field(result), Qt::Key_Enter);
        QCOMPARE(Field(result)->text(), expected);
    }

    void cutResultsShowTheirEndAndStayWhole_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("end");  // what must show at the right; empty when it fits
        QTest::newRow("small") << "Button9" << QStringList{"Edit1", "9.99999974737875E-6"}
                               << "Edit2"
                               << "9.99999974737875E-5" << QString::fromUtf8("…E-5");
        QTest::newRow("large") << "Button1" << QStringList{"Edit4", "1e38", "Edit5", "1e38"}
                               << "Edit6"
                               << "3.00000000549776E38" << QString::fromUtf8("…E38");
        QTest::newRow("fits") << "Button2" << QStringList{"Edit7", "1", "Edit8", "1"} << "Edit9"
                              << "101"
                              << "";
    }

    void cutResultsShowTheirEndAndStayWhole() {
        QFETCH(QString, button);
        QFETCH(QStringList, inputs);
        QFETCH(QString, result);
        QFETCH(QString, expected);
        QFETCH(QString, end);
        for (int k = 0; k < inputs.size(); k += 2) Type(Field(inputs[k]), inputs[k + 1]);
        QTest::mouseClick(Button(button), Qt::LeftButton);
        QLineEdit* field = Field(result);
        QVERIFY(!field->hasFocus());
        // The text is whole: copied, read by assistive technology, shown as tooltip when cut.
        QCOMPARE(field->text(), expected);
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Value), expected);
        QCOMPARE(field->toolTip().contains(expected), !end.isEmpty());

        // What shows is what a stock field shows for the beginning of the text, an ellipsis
        // and a piece of its end: find that text among all such cuts.
        // Inside the frame, whose rounded corners show the window behind.
        const QRect inside = field->rect().adjusted(3, 3, -3, -3);
        const QImage shown = field->grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
        QLineEdit stock;
        stock.setFont(field->font());
        stock.setPalette(field->palette());
        stock.resize(field->size());
        auto looksLike = [&](const QString& text) {
            stock.setText(text);
            stock.setCursorPosition(0);
            return stock.grab(inside).toImage().convertToFormat(QImage::Format_RGB32) == shown;
        };
        if (end.isEmpty()) {
            QVERIFY(looksLike(expected));
            return;
        }
        QString match;
        for (int head = 1; head < expected.size() && match.isEmpty(); ++head) {
            for (int tail = 0; head + tail < expected.size(); ++tail) {
                const QString cut = expected.left(head) + QChar(0x2026) + expected.right(tail);
                if (looksLike(cut)) {
                    match = cut;
                    break;
                }
            }
        }
        QVERIFY2(match.endsWith(end), qPrintable("shows " + match));
        QVERIFY2(match.indexOf(QChar(0x2026)) >= 2, qPrintable("shows " + match));

        // With the focus, the field is a plain field for editing.
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        field->setCursorPosition(0);
        QVERIFY(!field->grab().toImage().isNull());
    }

    // A plain field of the same font and size, showing `text` from its beginning without the
    // focus: what the user would read in a stock field.
    QImage Stock(const QLineEdit* field, const QString& text, const QRect& inside) {
        QLineEdit stock;
        stock.setFont(field->font());
        stock.setPalette(field->palette());
        stock.resize(field->size());
        stock.setText(text);
        stock.setCursorPosition(0);
        return stock.grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // A cut result without an exponent shows every leading digit a plain field of its width
    // shows, and that it is cut: the character the edge cuts fades out.
    void cutResultsShowEveryDigitAPlainFieldShows_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("result");
        QTest::newRow("buy stop") << "Button1" << QStringList{"Edit4", "1.4700", "Edit5", "0.0014"}
                                  << "Edit6";
        QTest::newRow("buy take-profit")
            << "Button2" << QStringList{"Edit7", "1.4728", "Edit8", "0.0147"} << "Edit9";
        QTest::newRow("buy stop-loss")
            << "Button3" << QStringList{"Edit10", "1.4707", "Edit11", "0.0014"} << "Edit12";
        QTest::newRow("sell stop")
            << "Button4" << QStringList{"Edit13", "1.4700", "Edit14", "0.0014"} << "Edit15";
        QTest::newRow("sell take-profit")
            << "Button5" << QStringList{"Edit16", "1.4672", "Edit17", "0.0147"} << "Edit18";
        QTest::newRow("sell stop-loss")
            << "Button6" << QStringList{"Edit19", "1.4707", "Edit20", "0.0014"} << "Edit21";
        QTest::newRow("pips") << "Button9" << QStringList{"Edit1", "1.47"} << "Edit2";
        QTest::newRow("long digits")
            << "Button4" << QStringList{"Edit13", "1.47", "Edit14", "0"} << "Edit15";
    }

    void cutResultsShowEveryDigitAPlainFieldShows() {
        QFETCH(QString, button);
        QFETCH(QStringList, inputs);
        QFETCH(QString, result);
        for (int k = 0; k < inputs.size(); k += 2) Type(Field(inputs[k]), inputs[k + 1]);
        QTest::mouseClick(Button(button), Qt::LeftButton);
        QLineEdit* field = Field(result);
        const QString text = field->text();
        QVERIFY(!text.isEmpty());
        const QRect inside = field->rect().adjusted(3, 3, -3, -3);
        const QImage shown = field->grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage stock = Stock(field, text, inside);
        // The columns in which the stock field shows its whole characters.
        const QFontMetrics metrics = field->fontMetrics();
        const int room = field->width() - 2 * 2 - 2 * 2;  // Qt's frame and text margin
        int whole = 0;
        while (whole < text.size() && metrics.horizontalAdvance(text.left(whole + 1)) <= room)
            ++whole;
        if (whole == text.size()) {
            QCOMPARE(shown, stock);  // fits: a plain field
            return;
        }
        // Every whole character but the last shows as the stock field shows it; the last may
        // fade where the edge falls between two characters.
        const int wholeColumns = metrics.horizontalAdvance(text.left(whole - 1));
        QVERIFY2(wholeColumns > 0 && wholeColumns < inside.width(), qPrintable(text));
        QCOMPARE(shown.copy(0, 0, wholeColumns, shown.height()),
                 stock.copy(0, 0, wholeColumns, stock.height()));
        QVERIFY2(shown != stock, "the cut does not show");
    }

    // Whatever the field's width, a cut result shows that it is cut, also where the edge falls
    // just between two characters and no character is cut in two: at every width from one that
    // shows three characters to one that nearly shows them all, it differs from a stock field.
    void cutResultsShowTheCutAtEveryWidth() {
        TResultEdit field;
        field.setFont(w->Edit21->font());
        field.setText(QStringLiteral("1.47350001335144"));
        field.setCursorPosition(0);  // from its beginning, as a result shows without the focus
        const QFontMetrics metrics = field.fontMetrics();
        // Widths from a few characters up to one where the text misses fitting by a pixel or
        // two (Qt's frame and text margins take at least 6 pixels).
        for (int width = metrics.horizontalAdvance(QStringLiteral("1.4")) + 8;
             width < metrics.horizontalAdvance(field.text()) + 5; ++width) {
            field.resize(width, w->Edit21->height());
            const QRect inside = field.rect().adjusted(3, 3, -3, -3);
            const QImage shown = field.grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(shown != Stock(&field, field.text(), inside),
                     qPrintable(QStringLiteral("%1 pixels wide").arg(width)));
        }
    }

    // A cut result measures no more of its text than can show and keeps what it measured: a
    // 100,000-character result repaints about as fast as a short one (both timed in this run).
    void aLongResultRepaintsAsFastAsAShortOne() {
        QLineEdit* field = Field(QStringLiteral("Edit6"));
        QVERIFY(!field->hasFocus());
        const auto repaints = [&](const QString& text) {
            field->setText(text);
            field->setCursorPosition(0);
            field->repaint();
            QElapsedTimer timer;
            timer.start();
            for (int k = 0; k < 20; ++k) field->repaint();
            return timer.elapsed();
        };
        const qint64 shortOne = repaints(QStringLiteral("1.47350001335144"));
        const qint64 longOne = repaints(QString(100000, QLatin1Char('7')));
        const qint64 longWithExponent =
            repaints(QString(100000, QLatin1Char('7')) + QStringLiteral("E-5"));
        const QString figures = QStringLiteral("20 repaints: %1 ms and %2 ms against %3 ms")
                                    .arg(longOne)
                                    .arg(longWithExponent)
                                    .arg(shortOne);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(longOne <= 3 * shortOne + 100 && longWithExponent <= 3 * shortOne + 100,
                 qPrintable(figures));
    }

    // A field scrolled while typing shows the beginning of its text once it loses the focus.
    void fieldShowsItsBeginningWhenItLosesTheFocus() {
        QLineEdit* field = Field(QStringLiteral("Edit13"));
        const QString text = QStringLiteral("1.47000000000000000000000");
        Type(field, text);
        QVERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_VERIFY(!field->hasFocus());
        const QRect inside = field->rect().adjusted(3, 3, -3, -3);
        QCOMPARE(field->grab(inside).toImage().convertToFormat(QImage::Format_RGB32),
                 Stock(field, text, inside));
        // Another window taking the focus shows the beginning too, and the caret is where the
        // user left it when the window comes back.
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        field->setCursorPosition(20);
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!field->hasFocus());
        QCOMPARE(field->grab(inside).toImage().convertToFormat(QImage::Format_RGB32),
                 Stock(field, text, inside));
        w->activateWindow();
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(field->cursorPosition(), 20);
    }

    void failingClickShowsTheBoxAndChangesNothing_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "0.0014" << NotANumber("");
        QTest::newRow("abc") << "1.47"
                             << "abc" << NotANumber("abc");
        QTest::newRow("comma") << "1,5"
                               << "1" << NotANumber("1,5");
        QTest::newRow("spaces kept") << " 1,5 "
                                     << "1" << NotANumber(" 1,5 ");
        QTest::newRow("overflow of the result")
            << "2e38"
            << "1e38" << QString::fromUtf8("Gleitkommaüberlauf.");
        QTest::newRow("overflow of the first") << "1e39"
                                               << "" << QString::fromUtf8("Gleitkommaüberlauf.");
        QTest::newRow("markup") << "<b>x</b>"
                                << "1" << NotANumber("<b>x</b>");
        const QString words = QString("price level ").repeated(50).trimmed();
        QTest::newRow("many words") << words << "1" << NotANumber(words);
        const QString word(300, QLatin1Char('9'));
        QTest::newRow("one long word") << word + "x"
                                       << "1" << NotANumber(word + "x");
        QTest::newRow("image markup") << "<img src=\"file:///etc/hostname\">"
                                      << "1" << NotANumber("<img src=\"file:///etc/hostname\">");
    }

    void failingClickShowsTheBoxAndChangesNothing() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        FillEveryField();
        w->Edit4->setText(first);
        w->Edit5->setText(second);
        w->Button1->setFocus();

        // Twice in a row: each click shows its own box and the program carries on.
        for (int round = 0; round < 2; ++round) {
            const ErrorSeen seen =
                WithErrorBox([&] { QTest::mouseClick(w->Button1, Qt::LeftButton); });
            QVERIFY(seen.shown);
            QCOMPARE(seen.title, Application->Title());
            QCOMPARE(seen.text, message);  // shown literally, never as markup
            QVERIFY2(!seen.scrolls, "the whole message shows");
            QCOMPARE(seen.role, QAccessible::AlertMessage);
            QCOMPARE(seen.accessibleName, Application->Title());
            QCOMPARE(seen.accessibleText, message);
            QCOMPARE(seen.buttons, 1);
            QCOMPARE(seen.okCaption, QStringLiteral("OK"));
            QVERIFY(seen.hasIcon);
            QVERIFY(seen.modal);
            QCOMPARE(seen.owner, static_cast<QWidget*>(w));
            QCOMPARE(w->Edit6->text(), QStringLiteral("old Edit6"));
            QVERIFY(!w->Button1->isDown());
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Button1));
        }
        w->Edit4->setText("old Edit4");
        w->Edit5->setText("old Edit5");
        ExpectEveryFieldUnchanged();

        // Still usable afterwards.
        Type(w->Edit4, "1.4700");
        Type(w->Edit5, "0.0014");
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        QCOMPARE(w->Edit6->text(), QStringLiteral("1.4728000164032"));
    }

    void theBoxCancelsAMouseGrab() {
        w->Edit4->setText("abc");
        w->Edit4->setFocus();
        w->Edit4->grabMouse();
        QCOMPARE(QWidget::mouseGrabber(), static_cast<QWidget*>(w->Edit4));
        const ErrorSeen seen = WithErrorBox([&] { QTest::keyClick(w->Edit4, Qt::Key_Return); });
        QVERIFY(seen.shown);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Edit4));
    }

    void pasted100000CharactersStayWholeAndTheBoxFits() {
        const QString pasted = QString(99990, QLatin1Char('7')) + QStringLiteral("x 12345678");
        QApplication::clipboard()->setText(pasted);
        QTest::mouseClick(w->Edit4, Qt::LeftButton);
        QTest::keyClick(w->Edit4, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->Edit4->text(), pasted);
        Type(w->Edit5, "1");
        const ErrorSeen seen = WithErrorBox([&] { QTest::mouseClick(w->Button1, Qt::LeftButton); });
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, NotANumber(pasted));
        QVERIFY(seen.fitsScreen);
        QVERIFY(seen.scrolls);
        QCOMPARE(seen.accessibleText, NotANumber(pasted));
    }

    // A pasted word of 400,000 characters gets its box about as fast as as many characters
    // with spaces (compared in one run: Qt's word wrap took 37 s for it).
    void aLongWordIsLaidOutAsFastAsLongTextWithSpaces() {
        const auto boxTime = [&](const QString& pasted) {
            w->Edit4->setText(pasted);
            w->Edit5->setText(QStringLiteral("1"));
            QElapsedTimer timer;
            timer.start();
            const ErrorSeen seen =
                WithErrorBox([&] { QTest::mouseClick(w->Button1, Qt::LeftButton); });
            const qint64 elapsed = timer.elapsed();
            [&] { QCOMPARE(seen.text, NotANumber(pasted)); }();
            return elapsed;
        };
        QString spaced(1000000, QLatin1Char('x'));
        for (qsizetype k = 7; k < spaced.size(); k += 8) spaced[k] = QLatin1Char(' ');
        const qint64 withSpaces = boxTime(spaced);
        const qint64 oneWord = boxTime(QString(1000000, QLatin1Char('x')));
        const QString figures =
            QStringLiteral("a 1,000,000-character word: %1 ms, with spaces: %2 ms")
                .arg(oneWord)
                .arg(withSpaces);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(oneWord <= 3 * withSpaces + 200, qPrintable(figures));
    }

    void errorBoxesHoldMemoryFlat() {
        // Opens boxes from the Buy button and closes each once it is on screen; returns the
        // resident size.
        w->Edit4->setText("x");
        QTimer closer;
        closer.setInterval(1);
        connect(&closer, &QTimer::timeout, [] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box && box->windowHandle() && box->windowHandle()->isExposed()) box->accept();
        });
        closer.start();
        auto boxes = [this](int count) {
            for (int k = 0; k < count; ++k) w->Button1->click();
            QFile statm(QStringLiteral("/proc/self/statm"));
            if (!statm.open(QIODevice::ReadOnly)) return qint64(-1);
            return statm.readAll().split(' ').value(1).toLongLong() * 4096;
        };
        boxes(300);  // caches filled once
        const qint64 before = boxes(0);
        const qint64 after = boxes(2000);
        QVERIFY(before > 0);
        qInfo("RSS %lld -> %lld", before, after);
        QVERIFY2(after - before < 400 * 1024,
                 qPrintable(QStringLiteral("RSS grew by %1 KiB").arg((after - before) / 1024)));
    }

    void enterOnAFocusedButtonPressesIt() {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            w->Edit4->setText("1.4700");
            w->Edit5->setText("0.0014");
            w->Edit6->clear();
            w->Button1->setFocus();
            QTRY_VERIFY(w->Button1->hasFocus());
            QTest::keyClick(w->Button1, key);
            QCOMPARE(w->Edit6->text(), QStringLiteral("1.4728000164032"));
        }
        w->Edit6->setText("kept");
        w->Button7->setFocus();
        QTest::keyClick(w->Button7, Qt::Key_Return);
        QVERIFY(w->Edit6->text().isEmpty());
    }

    void focusedButtonIsAsClearAsAFocusedField() {
        // Pixels that change clearly (by 48 or more in some colour channel) when the control
        // takes the focus.
        auto clearlyChanged = [](QWidget* control, QWidget* elsewhere) {
            elsewhere->setFocus();
            if (!QTest::qWaitFor([&] { return elsewhere->hasFocus(); })) return -1;
            const QImage before = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
            control->setFocus();
            if (!QTest::qWaitFor([&] { return control->hasFocus(); })) return -1;
            const QImage after = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int changed = 0;
            for (int y = 0; y < before.height(); ++y) {
                for (int x = 0; x < before.width(); ++x) {
                    const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
                    changed +=
                        std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))}) >= 48;
                }
            }
            return changed;
        };
        const int field = clearlyChanged(w->Edit4, w->Edit5);
        QVERIFY(field > 0);
        for (QPushButton* button : w->findChildren<QPushButton*>()) {
            const int changed = clearlyChanged(button, w->Edit5);
            QVERIFY2(changed >= field, qPrintable(button->objectName()));
        }
    }

    void clearEmptiesEveryField() {
        FillEveryField();
        QTest::mouseClick(w->Button7, Qt::LeftButton);
        for (QLineEdit* f : Fields()) QVERIFY2(f->text().isEmpty(), qPrintable(f->objectName()));
    }

    void tabOrder() {
        QStringList order;
        for (const char* const* name = design::TForm38::kTabOrder; *name; ++name)
            order << QString::fromLatin1(*name);
        w->Edit1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Edit1));
        for (int k = 1; k <= order.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[k % order.size()]);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order.last());
        for (QLabel* label : w->findChildren<QLabel*>())
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        for (TImage* image : w->findChildren<TImage*>())
            QCOMPARE(image->focusPolicy(), Qt::NoFocus);
    }

    void separatorFollowsTheDesktopWhileRunning() {
        Type(w->Edit4, "1.4700");
        Type(w->Edit5, "0.0014");
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        QCOMPARE(w->Edit6->text(), QStringLiteral("1.4728000164032"));

        // KDE: the Formats group of plasma-localerc in the XDG config folder.
        const QString rc = qEnvironmentVariable("XDG_CONFIG_HOME") + "/plasma-localerc";
        auto writeKde = [&](const char* locale) {
            QFile file(rc);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray("[Formats]\nLC_NUMERIC=") + locale + "\n");
        };
        writeKde("de_DE.UTF-8");
        QTRY_COMPARE(halvex::FormatSettings.DecimalSeparator, u',');
        QCOMPARE(w->Edit6->text(), QStringLiteral("1.4728000164032"));  // not reformatted
        Type(w->Edit13, "1,4700");
        Type(w->Edit14, "0,0014");
        QTest::mouseClick(w->Button4, Qt::LeftButton);
        QCOMPARE(w->Edit15->text(), QStringLiteral("1,46720004081726"));
        const ErrorSeen seen = WithErrorBox([&] { QTest::mouseClick(w->Button1, Qt::LeftButton); });
        QCOMPARE(seen.text, NotANumber("1.4700"));
        writeKde("en_GB.UTF-8");
        QTRY_COMPARE(halvex::FormatSettings.DecimalSeparator, u'.');

        // GNOME: the region key of org.gnome.system.locale.
        GSettings* gnome = g_settings_new("org.gnome.system.locale");
        g_settings_set_string(gnome, "region", "fr_FR.UTF-8");
        QTRY_COMPARE(halvex::FormatSettings.DecimalSeparator, u',');
        g_settings_set_string(gnome, "region", "en_US.UTF-8");
        QTRY_COMPARE(halvex::FormatSettings.DecimalSeparator, u'.');
        g_object_unref(gnome);
    }

    void layoutAtDesignSizes() {
        // Labels are sized to their captions: each caption fits its label, which is within 10 %
        // of the design width. Label1 carries
        // the product's name, which is shorter than the design's caption.
        const QMap<QString, int> designWidth = {{"Label2", 208},  {"Label3", 277}, {"Label4", 252},
                                                {"Label5", 280},  {"Label6", 270}, {"Label7", 197},
                                                {"Label8", 266},  {"Label9", 274}, {"Label10", 276},
                                                {"Label11", 151}, {"Label12", 210}};
        for (auto it = designWidth.begin(); it != designWidth.end(); ++it) {
            const QLabel* label = w->findChild<QLabel*>(it.key());
            // The caption as this font renders it fits whole.
            QVERIFY2(label->size().expandedTo(label->sizeHint()) == label->size(),
                     qPrintable(label->objectName() + " cuts its caption"));
            const int width = label->width();
            QVERIFY2(std::abs(width - it.value()) <= it.value() / 10,
                     qPrintable(QStringLiteral("%1 is %2 wide, designed %3")
                                    .arg(it.key())
                                    .arg(width)
                                    .arg(it.value())));
        }
        // No two controls overlap.
        const QList<QWidget*> controls = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(controls.size(), 12 + 7 + 20 + 9);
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

    // Every field and button has a name of its own.
    void everyControlHasAnAccessibleName() {
        QSet<QString> names;
        qsizetype controls = 0;
        for (QWidget* control : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QPushButton*>(control))
                continue;
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            names.insert(control->accessibleName());
            ++controls;
        }
        QVERIFY(controls > 0);
        QCOMPARE(names.size(), controls);
    }

    void brokenPictureIsAClearError() {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DecodeJpeg(QByteArray("not a picture")));
        TImage image;
        try {
            image.setPicture(QStringLiteral(":/assets/missing.jpg"));
            QFAIL("no error");
        } catch (const std::runtime_error& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains("missing.jpg"));
        }
        QFile good(QStringLiteral(":/assets/money-bag.jpg"));
        QVERIFY(good.open(QIODevice::ReadOnly));
        QByteArray damaged = good.readAll();
        damaged.truncate(200);
        damaged[2] = '\x00';
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DecodeJpeg(damaged));
    }

    // The start's helper threads read numbers in the C locale whatever the process's locale
    // is, and whatever the main thread does to it meanwhile: fontconfig parses its
    // configuration's numbers with strtod.
    void helperThreadsReadNumbersInTheCLocale() {
        QTemporaryDir locales;
        QVERIFY(locales.isValid());
        // A German locale of our own, in case the system has none compiled.
        QCOMPARE(QProcess::execute(
                     QStringLiteral("localedef"),
                     {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                      QStringLiteral("UTF-8"), locales.filePath(QStringLiteral("de_DE.UTF-8"))}),
                 0);
        const QByteArray oldPath = qgetenv("LOCPATH");
        const std::string oldNumeric = std::setlocale(LC_NUMERIC, nullptr);
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        QVERIFY(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
        QCOMPARE(std::strtod("0,8", nullptr), 0.8);  // the process reads German numbers
        auto read = StartHelperThread([] {
            return std::make_pair(std::strtod("0.8", nullptr), *localeconv()->decimal_point);
        });
        const auto [value, point] = read.get();
        std::setlocale(LC_NUMERIC, oldNumeric.c_str());
        if (oldPath.isNull())
            qunsetenv("LOCPATH");
        else
            qputenv("LOCPATH", oldPath);
        QCOMPARE(value, 0.8);
        QCOMPARE(point, '.');
    }

    // No message bus is started where the session has none; one the session has is used.
    void noBusIsStartedWhereThereIsNone() {
        const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        QTemporaryDir folder;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        AvoidBusAutolaunch();
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));

        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QFile bus(folder.filePath(QStringLiteral("bus")));
        QVERIFY(bus.open(QIODevice::WriteOnly));
        AvoidBusAutolaunch();
        QVERIFY(qgetenv("DBUS_SESSION_BUS_ADDRESS").isNull());

        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nowhere");
        AvoidBusAutolaunch();
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("unix:path=/nowhere"));

        qputenv("XDG_RUNTIME_DIR", runtime);
        if (address.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }

    // The main window's pictures are decoded on another thread while the application starts.
    void picturesDecodedAheadAreTheSameAndFailTheSame() {
        const QList<TImage*> images = w->findChildren<TImage*>();
        QCOMPARE(images.size(), 7);
        for (const TImage* image : images) {
            QFile file(image->picture());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(image->image(), DecodeJpeg(file.readAll()));
        }
        StartDecodingJpegs({QStringLiteral(":/assets/absent.jpg")});
        try {
            LoadJpeg(QStringLiteral(":/assets/absent.jpg"));
            QFAIL("no error");
        } catch (const std::runtime_error& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains("absent.jpg"));
        }
    }

    void exampleWindowIsCreatedOnceAndKept() {
        QCOMPARE(w->Form40, nullptr);
        for (int k = 0; k < 3; ++k) QTest::mouseClick(w->Button8, Qt::LeftButton);
        TForm40* example = w->Form40;
        QVERIFY(example);
        QCOMPARE(w->findChildren<TForm40*>().size(), 1);
        QVERIFY(QTest::qWaitForWindowExposed(example));
        QCOMPARE(example->windowTitle(), QStringLiteral("Form40"));
        QCOMPARE(example->size(), QSize(780, 837));
        QCOMPARE(example->minimumSize(), example->maximumSize());
        // Owned: transient for the main window (no taskbar entry) and in its stay-on-top layer.
        QCOMPARE(example->parentWidget(), static_cast<QWidget*>(w));
        QCOMPARE(example->windowHandle()->transientParent(), w->windowHandle());
        QVERIFY(example->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!example->windowIcon().isNull());

        // Moved by the user through the window manager, closed, asked again: it comes back
        // where the user left it.
        const QPoint target = example->pos() + QPoint(37, 23);
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("windowmove"), QString::number(example->winId()),
                                    QString::number(target.x()), QString::number(target.y())}),
                 0);
        QTRY_VERIFY(example->pos() != target - QPoint(37, 23));
        // The window manager may report the move in steps (frame, then client): take the
        // position once it has stayed put for a while.
        QPoint placed = example->pos();
        for (int settled = 0; settled < 3;) {
            QTest::qWait(100);
            settled = example->pos() == placed ? settled + 1 : 0;
            placed = example->pos();
        }
        QVERIFY(example->close());
        QVERIFY(!example->isVisible());
        QTest::mouseClick(w->Button8, Qt::LeftButton);
        QCOMPARE(w->Form40, example);
        QVERIFY(QTest::qWaitForWindowExposed(example));
        QTRY_COMPARE(example->pos(), placed);

        // Clear leaves it alone.
        QTest::mouseClick(w->Button7, Qt::LeftButton);
        QVERIFY(example->isVisible());
        QCOMPARE(example->pos(), placed);

        // Escape closes it, as it closes a viewer.
        example->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(example));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : example,
                        Qt::Key_Escape);
        QVERIFY(!example->isVisible());
    }

    void exampleWindowDescribesItsNumbers() {
        QTest::mouseClick(w->Button8, Qt::LeftButton);
        const QString description = QAccessible::queryAccessibleInterface(w->Form40->Image1)
                                        ->text(QAccessible::Description);
        // The worked example's levels, as the calculator computes them.
        const halvex::TFormatSettings point{u'.'};
        const std::u16string buyStop = halvex::BuyStop(u"1.4700", u"0.0007", point);
        const std::u16string sellStop = halvex::SellStop(u"1.4672", u"0.0007", point);
        for (const std::u16string& level :
             {buyStop, halvex::BuyTakeProfit(buyStop, u"0.00003", point),
              halvex::BuyStopLoss(buyStop, u"0.0007", point), sellStop,
              halvex::SellTakeProfit(sellStop, u"0.00003", point),
              halvex::SellStopLoss(sellStop, u"0.0007", point),
              halvex::PriceToPips(u"0.00007", point)}) {
            QVERIFY2(description.contains(QString::fromStdU16String(level)),
                     qPrintable(QString::fromStdU16String(level)));
        }
    }

    void exampleWindowScrollsWhereTheScreenIsSmall() {
        QTest::mouseClick(w->Button8, Qt::LeftButton);
        TForm40* example = w->Form40;
        QVERIFY(QTest::qWaitForWindowExposed(example));
        QScrollBar* vertical = example->ScrollBox->verticalScrollBar();
        QScrollBar* horizontal = example->ScrollBox->horizontalScrollBar();
        QVERIFY(!vertical->isVisible() && !horizontal->isVisible());

        // A laptop screen: the window fits it, and the picture's bottom can be scrolled to,
        // unscaled, with all its columns beside the scroll bar.
        example->FitInto(QRect(0, 0, 1366, 768));
        QVERIFY(example->height() < 768);
        QTRY_VERIFY(vertical->isVisible());
        QVERIFY(!horizontal->isVisible());
        vertical->setValue(vertical->maximum());
        QWidget* viewport = example->ScrollBox->viewport();
        QImage shot = viewport->grab().toImage().convertToFormat(QImage::Format_RGB888);
        const int scale = int(shot.devicePixelRatio());
        shot.setDevicePixelRatio(1);
        const QImage bottom =
            example->Image1->image()
                .copy(11, 837 - viewport->height(), viewport->width(), viewport->height())
                .convertToFormat(QImage::Format_RGB888);
        QVERIFY(shot == bottom.scaled(bottom.size() * scale, Qt::IgnoreAspectRatio,
                                      Qt::FastTransformation));

        example->FitInto(example->screen()->availableGeometry());
        QCOMPARE(example->size(), QSize(780, 837));
        QTRY_VERIFY(!vertical->isVisible());
        QTRY_COMPARE(example->Picture->pos(), QPoint(0, 0));
        QTRY_COMPARE(example->ScrollBox->viewport()->size(), QSize(780, 837));
    }

    // Columns 11 to 790 and rows 0 to 836 of the picture fill the window where the screen has
    // room for it; on a smaller one (a screen at 2x) the part scrolled into view shows. At 2x
    // the picture drawn at twice the size shows, pixel for pixel.
    void exampleWindowShowsThePicturesVisiblePart() {
        QTest::mouseClick(w->Button8, Qt::LeftButton);
        TForm40* example = w->Form40;
        QVERIFY(QTest::qWaitForWindowExposed(example));
        QCOMPARE(example->Image1->image().size(), QSize(801, 851));
        QWidget* viewport = example->ScrollBox->viewport();
        if (example->size() == QSize(780, 837)) QTRY_COMPARE(viewport->size(), example->size());
        QImage shot = viewport->grab().toImage().convertToFormat(QImage::Format_RGB888);
        const int scale = int(shot.devicePixelRatio());
        shot.setDevicePixelRatio(1);
        const QPoint corner = -example->Image1->mapTo(viewport, QPoint(0, 0));
        QCOMPARE(corner, QPoint(11, 0));
        const QImage& picture =
            scale == 1 ? example->Image1->image() : example->Image1->sharpImage();
        const QImage visible = picture.copy(QRect(corner * scale, viewport->size() * scale))
                                   .convertToFormat(QImage::Format_RGB888);
        QVERIFY(shot == visible);
    }

    // On a scaled screen no picture is its 1x picture enlarged: each shows the picture drawn at
    // twice the size, pixel for pixel at 2x and scaled smoothly at 1.5x, where the drawing
    // comes nearer to it than to the 1x picture.
    void scaledScreensShowPicturesDrawnForThem() {
        const qreal scale = w->devicePixelRatioF();
        if (scale <= 1) QSKIP("runs with QT_SCALE_FACTOR=1.5 and 2");
        for (TImage* image : w->findChildren<TImage*>()) {
            const QImage sharp = image->sharpImage().convertToFormat(QImage::Format_RGB888);
            const QImage doubled =
                image->image()
                    .convertToFormat(QImage::Format_RGB888)
                    .scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            QVERIFY2(sharp != doubled, qPrintable(image->objectName()));
            QImage shot = image->grab().toImage().convertToFormat(QImage::Format_RGB888);
            shot.setDevicePixelRatio(1);
            // How far the shot is, on average per pixel, from a picture scaled smoothly onto
            // the picture's place on this screen.
            const QSize onScreen = (QSizeF(image->image().size()) * scale).toSize();
            const auto distance = [&](const QImage& picture) {
                const QImage scaled =
                    picture.convertToFormat(QImage::Format_RGB888)
                        .scaled(onScreen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                const QSize common = shot.size().boundedTo(scaled.size());
                qint64 sum = 0;
                for (int y = 0; y < common.height(); ++y) {
                    for (int x = 0; x < common.width(); ++x) {
                        const QRgb a = shot.pixel(x, y), b = scaled.pixel(x, y);
                        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                               std::abs(qBlue(a) - qBlue(b));
                    }
                }
                return double(sum) / (common.width() * common.height());
            };
            if (scale == 2) {
                const QRect shown(QPoint(0, 0), shot.size().boundedTo(sharp.size()));
                QVERIFY2(shot.copy(shown) == sharp.copy(shown), qPrintable(image->objectName()));
                continue;
            }
            const double fromSharp = distance(sharp), fromOne = distance(image->image());
            qInfo("%s at %gx: %.1f from the 2x picture, %.1f from the 1x one",
                  qPrintable(image->objectName()), scale, fromSharp, fromOne);
            QVERIFY2(fromSharp < fromOne, qPrintable(QStringLiteral("%1: %2 against %3")
                                                         .arg(image->objectName())
                                                         .arg(fromSharp)
                                                         .arg(fromOne)));
        }
    }

    void closingTheMainWindowEndsTheProgram() {
        QTest::mouseClick(w->Button8, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(w->Form40));
        QTimer::singleShot(0, w, [this] { w->close(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(99); });
        watchdog.start(10000);
        QCOMPARE(QApplication::exec(), 0);
    }
};

int main(int argc, char** argv) {
    // A known environment before the application reads it: English number format, a private
    // config folder for KDE's file, and GSettings in memory with the GNOME locale schema.
    qunsetenv("LC_ALL");
    qunsetenv("LC_NUMERIC");
    qputenv("LANG", "en_US.UTF-8");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("GSETTINGS_BACKEND", "memory");
    // A colour scheme test under KDE: its kdeglobals in the config folder.
    if (const QString kde = qEnvironmentVariable("HALVEX_TEST_KDEGLOBALS"); !kde.isEmpty()) {
        QFile::copy(kde, config.filePath(QStringLiteral("kdeglobals")));
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        qputenv("KDE_SESSION_VERSION", "5");
    } else {
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    }
    qputenv("GSETTINGS_SCHEMA_DIR", HALVEX_TEST_SCHEMA_DIR);
    TApplication app(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_tests.moc"
