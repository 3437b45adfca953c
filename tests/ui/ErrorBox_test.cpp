// The error box: a mouse grab cancelled, long pastes shown whole on the screen, no memory kept.
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QTextEdit>
#include <QTimer>

#include "ErrorBox.h"
#include "MainWindowTest.h"

class ErrorBoxTest : public MainWindowTest {
    Q_OBJECT

  private Q_SLOTS:
    void theBoxCancelsAMouseGrab() {
        w->Edit4->setText("abc");
        w->Edit4->setFocus();
        w->Edit4->grabMouse();
        QCOMPARE(QWidget::mouseGrabber(), static_cast<QWidget*>(w->Edit4));
        const ErrorSeen seen = WithErrorBox([&] { QTest::keyClick(w->Edit4, Qt::Key_Return); });
        QVERIFY(seen.shown);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w->Edit4),
                                  kPatienceMs);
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

    // A pasted 1,000,000-character word gets its box with the work of as many characters with
    // spaces: its message is laid out once, at the box's width, and broken anywhere, since Qt
    // looks for the end of a word on every line it breaks at word boundaries, which grows with
    // the square of a word longer than a line (Qt took 37 s for 400,000 characters). make bench
    // times both.
    void aLongWordIsLaidOutOnceAndBrokenAnywhere() {
        QString spaced(1000000, QLatin1Char('x'));
        for (qsizetype k = 7; k < spaced.size(); k += 8) spaced[k] = QLatin1Char(' ');
        for (const auto& [pasted, wrap] :
             {std::pair{spaced, QTextOption::WrapAtWordBoundaryOrAnywhere},
              std::pair{QString(1000000, QLatin1Char('x')), QTextOption::WrapAnywhere}}) {
            w->Edit4->setText(pasted);
            w->Edit5->setText(QStringLiteral("1"));
            const int before = ErrorBoxMessagesLaidOut();
            QTextOption::WrapMode shownWith = QTextOption::NoWrap;
            QTimer reader;
            reader.setInterval(20);
            connect(&reader, &QTimer::timeout, [&] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    if (auto* message = box->findChild<QTextEdit*>(QStringLiteral("Message")))
                        shownWith = message->wordWrapMode();
                }
            });
            reader.start();
            const ErrorSeen seen =
                WithErrorBox([&] { QTest::mouseClick(w->Button1, Qt::LeftButton); });
            QVERIFY(seen.shown);
            QCOMPARE(seen.text, NotANumber(pasted));
            QVERIFY(seen.fitsScreen);
            QCOMPARE(ErrorBoxMessagesLaidOut() - before, 1);
            QCOMPARE(shownWith, wrap);
        }
    }

    // Ctrl+C copies the whole box as the system's message boxes do; a part of the message
    // selected with the mouse is copied as it is.
    void ctrlCCopiesTheBox() {
        w->Edit4->setText(QStringLiteral("abc"));
        QStringList copied;
        QString title;
        QTimer copier;
        copier.setInterval(20);
        connect(&copier, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Once the box has the focus: keys go where the focus is.
            if (!box || !box->isVisible() || !box->isAncestorOf(QApplication::focusWidget()))
                return;
            copier.stop();
            title = box->windowTitle();
            QApplication::clipboard()->setText(QStringLiteral("before"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
            copied << QApplication::clipboard()->text();
            auto* message = box->findChild<QTextEdit*>(QStringLiteral("Message"));
            QTextCursor part = message->textCursor();
            part.setPosition(1);
            part.setPosition(4, QTextCursor::KeepAnchor);
            message->setTextCursor(part);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
            copied << QApplication::clipboard()->text();
            box->accept();
        });
        copier.start();
        w->Button1->click();
        const QString rule = QStringLiteral("---------------------------\n");
        QCOMPARE(copied,
                 (QStringList{rule + title + "\n" + rule +
                                  QStringLiteral("'abc' ist kein g\u00fcltiger Gleitkommawert.\n") +
                                  rule + "OK   \n" + rule,
                              QStringLiteral("abc")}));
    }

    // Boxes leave nothing behind: no widget, and no memory (a box that kept, say, its icon in
    // a cache would grow by kilobytes each time).
    void errorBoxesHoldMemoryFlat() {
        w->Edit4->setText("x");
        QTimer closer;
        closer.setInterval(1);
        connect(&closer, &QTimer::timeout, [] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box && box->windowHandle() && box->windowHandle()->isExposed()) box->accept();
        });
        closer.start();
        // Opens boxes from the Buy button and closes each once it is on screen; returns the
        // resident size.
        auto boxes = [this](int count) {
            for (int k = 0; k < count; ++k) w->Button1->click();
            QFile statm(QStringLiteral("/proc/self/statm"));
            if (!statm.open(QIODevice::ReadOnly)) return qint64(-1);
            return statm.readAll().split(' ').value(1).toLongLong() * 4096;
        };
        boxes(50);  // caches filled once
        const qsizetype widgets = QApplication::allWidgets().size();
        const qint64 before = boxes(0);
        const qint64 after = boxes(200);
        QVERIFY(before > 0);
        qInfo("RSS %lld -> %lld after 200 boxes", before, after);
        QCOMPARE(QApplication::allWidgets().size(), widgets);
        QVERIFY2(after - before < 100 * 1024,
                 qPrintable(QStringLiteral("RSS grew by %1 KiB").arg((after - before) / 1024)));
    }
};

HALVEX_WINDOW_TEST_MAIN(ErrorBoxTest)
#include "ErrorBox_test.moc"
