// The main window: its design, its rows, Enter, Clear, the tab order and the names screen readers
// hear.
#include <QAccessible>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <optional>

#include "MainWindowTest.h"
#include "Pictures.h"
#include "Unit40.h"
#include "window_rules.h"
#include "worked_examples.h"

namespace {

// What xprop prints of a property, empty where it cannot run.
QString XProperty(const QStringList& where, const char* property) {
    // waitForFinished is also false when the program can't start, so a missing xprop, a timeout
    // and a non-zero exit all give the same empty string.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), where + QStringList{QString::fromLatin1(property)});
    if (!xprop.waitForFinished(kPatienceMs) || xprop.exitCode() != 0) return {};
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

// The states the window manager keeps for a window (_NET_WM_STATE), where a window manager
// says it is there (_NET_SUPPORTING_WM_CHECK on the root window).
std::optional<QStringList> WindowManagerStates(const QWidget* window) {
    // No value here means that no window manager keeps states, while an empty list means that one
    // does but this window has none. The caller skips its test only for the former.
    if (!XProperty({QStringLiteral("-root")}, "_NET_SUPPORTING_WM_CHECK").contains(u"window id"))
        return std::nullopt;
    const QString states =
        XProperty({QStringLiteral("-id"), QString::number(window->winId())}, "_NET_WM_STATE");
    // The value follows the equals sign: "_NET_WM_STATE(ATOM) = _NET_WM_STATE_ABOVE,
    // _NET_WM_STATE_FOCUSED" becomes two names. Without the property xprop prints no equals sign,
    // which gives the empty list.
    const qsizetype equals = states.indexOf(u'=');
    if (equals < 0) return QStringList();
    QStringList list = states.mid(equals + 1).split(u',', Qt::SkipEmptyParts);
    // The split leaves the blank after each comma, and with it a comparison with a bare state name
    // would fail.
    for (QString& state : list) state = state.trimmed();
    return list;
}

}  // namespace

// The tests drive the window w as a user would, with clicks and keys, and find its controls by
// object name. Qt Test runs each private slot as a test, and a slot ending in _data supplies the
// rows for the test it is named after. Focus and window states arrive through the window system,
// so checks on them wait up to kPatienceMs.
class Form38Test : public MainWindowTest {
    Q_OBJECT

  private Q_SLOTS:
    void windowDesign() {
        QCOMPARE(w->windowTitle(), QStringLiteral("Halvex - No indicators!"));
        QCOMPARE(w->size(), QSize(804, 497));
        // Equal limits mean that the user can't resize the window.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QTRY_VERIFY_WITH_TIMEOUT(!w->windowIcon().isNull(),
                                 kPatienceMs);  // set once the first frame is shown
        // The launcher's icon, its corners transparent, not a square.
        for (const int size : {16, 48, 256}) {
            const QImage icon = w->windowIcon().pixmap(size).toImage();
            // QIcon gives a pixmap no larger than asked for but perhaps a smaller one, so this
            // fails if the icon has no picture large enough.
            QCOMPARE(icon.size(), QSize(size, size));
            QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
        }
        QCOMPARE(QApplication::applicationVersion(), QStringLiteral(HALVEX_VERSION));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.halvex.Halvex"));
        const QImage shot = w->grab().toImage();
        QCOMPARE(QColor(shot.pixel(4, 480)), QColor(192, 220, 192));  // money green
        QCOMPARE(w->Label10->text(), QStringLiteral("Open Price + (Pips * 2)  =  Sell SL"));
        // A QLineEdit takes 32767 characters unless told otherwise, so every field needs its limit
        // raised.
        for (QLineEdit* f : Fields()) QVERIFY(f->maxLength() >= 100000);
    }

    // A handler the design binds by name must exist, or its button would silently do nothing;
    // and every button the window rules know must be bound in the design.
    void everyBoundHandlerExistsAndEveryRuleIsBound() {
        QStringList bound;
        // The table ends at an entry without a sender. Only connections to the window itself are
        // checked, as other receivers' slots aren't in its meta-object.
        for (const design::Connection* c = design::TForm38::kConnections; c->sender; ++c) {
            if (QLatin1String(c->receiver) != w->objectName()) continue;
            // indexOfSlot looks for the whole signature, parameter types included, and gives -1
            // where there is none.
            QVERIFY2(w->metaObject()->indexOfSlot(c->slot) >= 0, c->slot);
            if (QLatin1String(c->signal) == QLatin1String("clicked()"))
                bound.append(QString::fromLatin1(c->sender));
        }
        // Now the other direction: each button of the rules must be the sender of a clicked()
        // connection collected above, and exist as a push button.
        for (const halvex::Button& b : halvex::kButtons) {
            const QString name = Q(b.button);
            QVERIFY2(bound.contains(name), qPrintable(name));
            QVERIFY(w->findChild<QPushButton*>(name));
        }
    }

    void workedExamples_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        for (const WorkedExample& ex : kWorkedExamples) {
            QStringList inputs;
            // Flattened to field, text, field, text, which is why the test walks the list in steps
            // of two.
            for (const FieldAndText& t : ex.typed) inputs << Q(t.field) << Q(t.text);
            QTest::newRow(ex.button.data())
                << Q(ex.button) << inputs << Q(ex.result.field) << Q(ex.result.text);
        }
    }

    void workedExamples() {
        QFETCH(QString, button);
        QFETCH(QStringList, inputs);
        QFETCH(QString, result);
        QFETCH(QString, expected);
        for (int k = 0; k < inputs.size(); k += 2) Type(Field(inputs[k]), inputs[k + 1]);
        // Old text in the result field makes a click that writes nothing fail the comparison.
        Field(result)->setText("edited by hand");

        QTest::mouseClick(Button(button), Qt::LeftButton);
        QCOMPARE(Field(result)->text(), expected);
        // Only the row's own result field changed.
        for (QLineEdit* f : Fields()) {
            // This counts on every field being empty when a row of the table starts: text left by
            // an earlier row would fail here.
            if (f->objectName() != result && !inputs.contains(f->objectName()))
                QVERIFY(f->text().isEmpty());
        }

        // Enter in any field of the row runs the row's button.
        for (int k = 0; k < inputs.size(); k += 2) {
            // Cleared before each key press, so that the result can't be left over from the press
            // before.
            Field(result)->clear();
            QTest::keyClick(Field(inputs[k]), Qt::Key_Return);
            QCOMPARE(Field(result)->text(), expected);
        }
        Field(result)->clear();
        // Key_Enter is the keypad's key, Key_Return the main one. The result field belongs to the
        // row as well, so Enter there calculates too.
        QTest::keyClick(Field(result), Qt::Key_Enter);
        QCOMPARE(Field(result)->text(), expected);
    }

    // A field scrolled while typing shows the beginning of its text once it loses the focus.
    void fieldShowsItsBeginningWhenItLosesTheFocus() {
        QLineEdit* field = Field(QStringLiteral("Edit13"));
        const QString text = QStringLiteral("1.47000000000000000000000");
        Type(field, text);
        QVERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(!field->hasFocus(), kPatienceMs);
        // Three pixels in from each side leaves out the frame, so only the text area is compared.
        const QRect inside = field->rect().adjusted(3, 3, -3, -3);
        // Images of different formats never compare equal, so the grab is brought to one fixed
        // format first.
        QCOMPARE(field->grab(inside).toImage().convertToFormat(QImage::Format_RGB32),
                 Stock(field, text, inside));
        // Another window taking the focus shows the beginning too, and the caret is where the
        // user left it when the window comes back.
        field->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), kPatienceMs);
        // Position 20 is far enough into the text that showing its beginning and keeping the caret
        // are two separate things.
        field->setCursorPosition(20);
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!field->hasFocus(), kPatienceMs);
        QCOMPARE(field->grab(inside).toImage().convertToFormat(QImage::Format_RGB32),
                 Stock(field, text, inside));
        w->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), kPatienceMs);
        // The field drew its text from the start while the other window was active, yet the caret
        // must not have been lost by that.
        QCOMPARE(field->cursorPosition(), 20);
    }

    void failingClickShowsTheBoxAndChangesNothing_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        // An empty field is an error like any other text that is no number, not a zero.
        QTest::newRow("empty") << ""
                               << "0.0014" << NotANumber("");
        QTest::newRow("abc") << "1.47"
                             << "abc" << NotANumber("abc");
        QTest::newRow("comma") << "1,5"
                               << "1" << NotANumber("1,5");
        // The message quotes the text as typed, with the blanks around it.
        QTest::newRow("spaces kept") << " 1,5 "
                                     << "1" << NotANumber(" 1,5 ");
        // Each input fits single precision, whose limit is about 3.4E38, but the result doesn't:
        // the price plus twice the pips is 2e38 + 2 * 1e38 = 4e38.
        QTest::newRow("overflow of the result")
            << "2e38"
            << "1e38" << QString::fromUtf8("Gleitkommaüberlauf.");
        // The second field is empty, yet the message is the overflow: the first field is
        // converted, and fails, before the second is looked at.
        QTest::newRow("overflow of the first") << "1e39"
                                               << "" << QString::fromUtf8("Gleitkommaüberlauf.");
        QTest::newRow("markup") << "<b>x</b>"
                                << "1" << NotANumber("<b>x</b>");
        // 599 characters with blanks at which lines can wrap; the next row has 301 without any.
        // Both must show whole, without scrolling.
        const QString words = QString("price level ").repeated(50).trimmed();
        QTest::newRow("many words") << words << "1" << NotANumber(words);
        const QString word(300, QLatin1Char('9'));
        // The x makes it no number; the nines alone would be a number too large and bring the
        // overflow message instead.
        QTest::newRow("one long word") << word + "x"
                                       << "1" << NotANumber(word + "x");
        QTest::newRow("image markup") << "<img src=\"file:///etc/hostname\">"
                                      << "1" << NotANumber("<img src=\"file:///etc/hostname\">");
    }

    void failingClickShowsTheBoxAndChangesNothing() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        // Gives each field a known text, "old " and its name, so that any change shows. Fields 4
        // and 5 then get the row's input.
        FillEveryField();
        w->Edit4->setText(first);
        w->Edit5->setText(second);
        // The focus starts on the button so that the loop can check that it comes back there once
        // the box has closed.
        w->Button1->setFocus();

        // Twice in a row: each click shows its own box and the program carries on.
        for (int round = 0; round < 2; ++round) {
            // The click is passed in as a function because the box is modal and opens during the
            // click, so it has to be observed while the click is still running.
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
            // A failed calculation leaves the old result standing; it neither clears nor partly
            // writes it.
            QCOMPARE(w->Edit6->text(), QStringLiteral("old Edit6"));
            QVERIFY(!w->Button1->isDown());
            // The focus returns only when the window is active again, which may come a moment
            // after the box closes.
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(),
                                      static_cast<QWidget*>(w->Button1), kPatienceMs);
        }
        // The test itself changed these two, so they get their old text back before all fields are
        // compared.
        w->Edit4->setText("old Edit4");
        w->Edit5->setText("old Edit5");
        ExpectEveryFieldUnchanged();

        // Still usable afterwards.
        const WorkedExample& example = WorkedExampleOf("Button1");
        QCOMPARE(Compute(example)->text(), Q(example.result.text));
    }

    void enterOnAFocusedButtonPressesIt() {
        const WorkedExample& example = WorkedExampleOf("Button1");
        QPushButton* button = Button(Q(example.button));
        QLineEdit* result = Field(Q(example.result.field));
        // Space presses a button in Qt anyway; Return and the keypad's Enter have to do the same.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            for (const FieldAndText& typed : example.typed)
                Field(Q(typed.field))->setText(Q(typed.text));
            // Without this, the second and third key would pass on the first one's result.
            result->clear();
            button->setFocus();
            QTRY_VERIFY_WITH_TIMEOUT(button->hasFocus(), kPatienceMs);
            QTest::keyClick(button, key);
            QCOMPARE(result->text(), Q(example.result.text));
        }
        // Edit4 and Edit5 still hold the example's input, so if Enter ran the row's calculation
        // Edit6 would be filled again. Empty means that Enter pressed the focused Clear button.
        w->Edit6->setText("kept");
        w->Button7->setFocus();
        QTest::keyClick(w->Button7, Qt::Key_Return);
        QVERIFY(w->Edit6->text().isEmpty());
    }

    void ctrlQClosesTheWindow() {
        // A window of its own, so that the tests' one window stays.
        TForm38 other;
        other.show();
        other.activateWindow();
        // Qt matches a window's shortcuts only while that window is active, so the key has to wait
        // for this.
        QVERIFY(QTest::qWaitForWindowActive(&other, kPatienceMs));
        // Sent to a field, as the shortcut must also work while the user is typing.
        QTest::keyClick(other.Edit4, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!other.isVisible());
    }

    void clearEmptiesEveryField() {
        // Fields that were empty from the start would let the test pass without Clear doing
        // anything.
        FillEveryField();
        QTest::mouseClick(w->Button7, Qt::LeftButton);
        for (QLineEdit* f : Fields()) QVERIFY2(f->text().isEmpty(), qPrintable(f->objectName()));
    }

    void tabOrder() {
        QStringList order;
        // The list of names ends at a null pointer.
        for (const char* const* name = design::TForm38::kTabOrder; *name; ++name)
            order << QString::fromLatin1(*name);
        w->Edit1->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w->Edit1),
                                  kPatienceMs);
        // The walk starts on Edit1, so the list must begin with it. Press k must reach entry k;
        // with n entries, press n gives n % n = 0, back on the first, which proves that the order
        // closes into a ring without extra stops.
        for (int k = 1; k <= order.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[k % order.size()]);
        }
        // From the first entry, Shift+Tab must go round to the last.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order.last());
        // Labels and pictures must take no focus at all, by click as little as by Tab.
        for (QLabel* label : w->findChildren<QLabel*>())
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        for (TImage* image : w->findChildren<TImage*>())
            QCOMPARE(image->focusPolicy(), Qt::NoFocus);
    }

    // The window starts above others; once the user switches that off in the window manager's
    // menu (here with wmctrl, as openbox's menu does it), it stays off, also after the example
    // window opens and closes.
    void staysAboveUntilTheUserSaysOtherwise() {
        if (QStandardPaths::findExecutable(QStringLiteral("wmctrl")).isEmpty() ||
            !WindowManagerStates(w).has_value())
            QSKIP("needs wmctrl and a window manager that keeps _NET_WM_STATE");
        // Asks the X server anew at each call, since Qt's own window flags don't tell what the
        // window manager has made of them.
        auto above = [this] {
            return WindowManagerStates(w)
                .value_or(QStringList())
                .contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
        };
        // The state must be there before it is removed: otherwise the removal could come first and
        // the window manager still set it afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(above(), kPatienceMs);
        const QString id = QString::number(w->winId());
        // The option -i makes wmctrl read the window as a numeric id instead of a title. An exit
        // code other than 0 fails the test.
        QCOMPARE(QProcess::execute(QStringLiteral("wmctrl"),
                                   {QStringLiteral("-i"), QStringLiteral("-r"), id,
                                    QStringLiteral("-b"), QStringLiteral("remove,above")}),
                 0);
        QTRY_VERIFY_WITH_TIMEOUT(!above(), kPatienceMs);
        // Twice, as the first click may have to create the example window and the second shows the
        // one that exists; neither may bring the state back.
        for (int k = 0; k < 2; ++k) {
            QTest::mouseClick(w->Button8, Qt::LeftButton);
            QVERIFY(QTest::qWaitForWindowExposed(w->Form40, kPatienceMs));
            w->Form40->close();
            QTRY_VERIFY_WITH_TIMEOUT(!w->Form40->isVisible(), kPatienceMs);
            w->activateWindow();
            QTRY_VERIFY_WITH_TIMEOUT(w->isActiveWindow(), kPatienceMs);
        }
        // Settled: the window manager has answered everything asked of it so far.
        QTRY_VERIFY_WITH_TIMEOUT(WindowManagerStates(w) == WindowManagerStates(w), kPatienceMs);
        QVERIFY(!above());
    }

    // Every field and button has a name of its own.
    void everyControlHasAnAccessibleName() {
        QSet<QString> names;
        qsizetype controls = 0;
        // Only direct children, so that widgets which Qt's controls contain for their own use
        // aren't counted.
        for (QWidget* control : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QPushButton*>(control))
                continue;
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            names.insert(control->accessibleName());
            ++controls;
        }
        // Without this, a search that finds nothing would pass below as 0 equal to 0.
        QVERIFY(controls > 0);
        // The set drops repeats, so two controls sharing a name would leave it smaller than the
        // count.
        QCOMPARE(names.size(), controls);
    }
};

HALVEX_WINDOW_TEST_MAIN(Form38Test)
#include "Unit38_test.moc"
