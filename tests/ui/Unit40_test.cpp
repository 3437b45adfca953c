// The worked-example window: made once, kept where the user leaves it, scrolled on small screens.
#include <QAccessible>
#include <QProcess>
#include <QScrollBar>

#include "MainWindowTest.h"
#include "Unit40.h"
#include "level_formulas.h"

namespace {

// Where the X server has a window's client area on the screen.
QPoint ClientOnScreen(const QWidget* window) {
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"),
                   {QStringLiteral("-id"), QString::number(window->winId())});
    xwininfo.waitForFinished(kPatienceMs);
    QPoint at(-1, -1);
    for (const QByteArray& line : xwininfo.readAllStandardOutput().split('\n')) {
        const QByteArray value = line.mid(line.indexOf(':') + 1).trimmed();
        if (line.contains("Absolute upper-left X:")) at.setX(value.toInt());
        if (line.contains("Absolute upper-left Y:")) at.setY(value.toInt());
    }
    return at;
}

}  // namespace

class Form40Test : public MainWindowTest {
    Q_OBJECT

  private Q_SLOTS:
    void exampleWindowIsCreatedOnceAndKept() {
        QCOMPARE(w->Form40, nullptr);
        for (int k = 0; k < 3; ++k) QTest::mouseClick(w->Button8, Qt::LeftButton);
        TForm40* example = w->Form40;
        QVERIFY(example);
        QCOMPARE(w->findChildren<TForm40*>().size(), 1);
        QVERIFY(QTest::qWaitForWindowExposed(example, kPatienceMs));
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
        QTRY_VERIFY_WITH_TIMEOUT(example->pos() != target - QPoint(37, 23), kPatienceMs);
        // The window manager may report the move in steps (frame, then client): take the
        // place once the X server and Qt agree on it, twice in a row.
        QPoint placed;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QPoint now = ClientOnScreen(example);
                const bool settled = now == example->geometry().topLeft() && now == placed;
                placed = now;
                return settled;
            },
            kPatienceMs));
        const QPoint framePlaced = example->pos();
        QVERIFY(example->close());
        QVERIFY(!example->isVisible());
        QTest::mouseClick(w->Button8, Qt::LeftButton);
        QCOMPARE(w->Form40, example);
        QVERIFY(QTest::qWaitForWindowExposed(example, kPatienceMs));
        // Where the user left it on the screen, and so as Qt has it, frame included.
        QTRY_COMPARE_WITH_TIMEOUT(ClientOnScreen(example), placed, kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(example->geometry().topLeft(), placed, kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(example->pos(), framePlaced, kPatienceMs);

        // Clear leaves it alone.
        QTest::mouseClick(w->Button7, Qt::LeftButton);
        QVERIFY(example->isVisible());
        QCOMPARE(ClientOnScreen(example), placed);

        // Escape closes it, as it closes a viewer.
        example->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(example, kPatienceMs));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : example,
                        Qt::Key_Escape);
        QVERIFY(!example->isVisible());
        // Ctrl+W too, as it closes a desktop's window.
        QTest::mouseClick(w->Button8, Qt::LeftButton);
        example->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(example, kPatienceMs));
        QTest::keyClick(example, Qt::Key_W, Qt::ControlModifier);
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
        QVERIFY(QTest::qWaitForWindowExposed(example, kPatienceMs));
        QScrollBar* vertical = example->ScrollBox->verticalScrollBar();
        QScrollBar* horizontal = example->ScrollBox->horizontalScrollBar();
        QVERIFY(!vertical->isVisible() && !horizontal->isVisible());

        // A laptop screen: the window fits it, and the picture's bottom can be scrolled to,
        // unscaled, with all its columns beside the scroll bar.
        example->FitInto(QRect(0, 0, 1366, 768));
        QVERIFY(example->height() < 768);
        QTRY_VERIFY_WITH_TIMEOUT(vertical->isVisible(), kPatienceMs);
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
        QTRY_VERIFY_WITH_TIMEOUT(!vertical->isVisible(), kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(example->Picture->pos(), QPoint(0, 0), kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(example->ScrollBox->viewport()->size(), QSize(780, 837),
                                  kPatienceMs);
    }

    // Columns 11 to 790 and rows 0 to 836 of the picture fill the window where the screen has
    // room for it; on a smaller one (a screen at 2x) the part scrolled into view shows. At 2x
    // the picture drawn at twice the size shows, pixel for pixel.
    void exampleWindowShowsThePicturesVisiblePart() {
        QTest::mouseClick(w->Button8, Qt::LeftButton);
        TForm40* example = w->Form40;
        QVERIFY(QTest::qWaitForWindowExposed(example, kPatienceMs));
        QCOMPARE(example->Image1->image().size(), QSize(801, 851));
        QWidget* viewport = example->ScrollBox->viewport();
        if (example->size() == QSize(780, 837))
            QTRY_COMPARE_WITH_TIMEOUT(viewport->size(), example->size(), kPatienceMs);
        QImage shot = viewport->grab().toImage().convertToFormat(QImage::Format_RGB888);
        const int scale = int(shot.devicePixelRatio());
        shot.setDevicePixelRatio(1);
        const QPoint corner = -example->Image1->mapTo(viewport, QPoint(0, 0));
        QCOMPARE(corner, QPoint(11, 0));
        const QImage& picture =
            scale == 1 ? example->Image1->image() : example->Image1->sharpImage(scale);
        const QImage visible = picture.copy(QRect(corner * scale, viewport->size() * scale))
                                   .convertToFormat(QImage::Format_RGB888);
        QVERIFY(shot == visible);
    }
};

HALVEX_WINDOW_TEST_MAIN(Form40Test)
#include "Unit40_test.moc"
