// Fields are copied whole: a double-click selects all of a field, and Copy with nothing
// selected (Ctrl+C, the context menu) puts its whole text on the real clipboard; a selection
// is copied as it is, and Cut with nothing selected changes nothing.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTimer>

#include "MainWindowTest.h"

class FieldClipboardTest : public MainWindowTest {
    Q_OBJECT

    // A result field, a typed one, a cut result and a negative one, each with its text.
    QList<QPair<QLineEdit*, QString>> Cases() {
        const WorkedExample &buyStop = WorkedExampleOf("Button1"),
                            &sellTakeProfit = WorkedExampleOf("Button5");
        QLineEdit* computed = Compute(buyStop);
        Type(Field("Edit1"), "9.99999974737875E-6");
        QTest::mouseClick(Button("Button9"), Qt::LeftButton);
        QLineEdit* negative = Compute(sellTakeProfit);
        return {{computed, Q(buyStop.result.text)},
                {Field(Q(buyStop.typed[0].field)), Q(buyStop.typed[0].text)},
                {Field("Edit2"), "9.99999974737875E-5"},
                {negative, Q(sellTakeProfit.result.text)}};
    }

    static void Clip(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    static QString Clipped() { return QGuiApplication::clipboard()->text(); }

  private Q_SLOTS:
    void doubleClickSelectsTheWholeField() {
        for (const auto& [field, text] : Cases()) {
            QCOMPARE(field->text(), text);
            // In the middle of the digits after the separator, where a word would end.
            QTest::mouseDClick(field, Qt::LeftButton, {},
                               QPoint(field->width() / 2, field->height() / 2));
            QCOMPARE(field->selectedText(), text);
        }
    }

    void copyWithNothingSelectedTakesTheWholeText() {
        for (const auto& [field, text] : Cases()) {
            QTest::mouseClick(field, Qt::LeftButton);
            field->deselect();
            Clip("before");
            QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(Clipped(), text);
            // Cut with nothing selected changes nothing.
            Clip("before");
            QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
            QCOMPARE(field->text(), text);
            QCOMPARE(Clipped(), QString("before"));
        }
    }

    void aSelectionIsCopiedAsItIs() {
        Type(Field("Edit4"), "1.4700");
        Field("Edit4")->setSelection(2, 2);
        QTest::keyClick(Field("Edit4"), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipped(), QString("47"));
    }

    void theContextMenusCopyTakesTheWholeText() {
        const auto [field, text] = Cases().front();
        field->deselect();
        Clip("before");
        bool enabled = false;
        // The menu runs its own loop: it is found, used and closed from within it.
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            poll.stop();
            const QString shortcut =
                QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
            QAction* copy = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->text().endsWith(shortcut)) copy = action;
            }
            enabled = copy && copy->isEnabled();
            if (copy) copy->trigger();
            menu->close();
        });
        poll.start(20);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4),
                                field->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(field, &event);
        QVERIFY(enabled);
        QCOMPARE(Clipped(), text);
    }
};

HALVEX_WINDOW_TEST_MAIN(FieldClipboardTest)
#include "FieldClipboard_test.moc"
