// What the window tests of the Linux front end share: the one main window, shown on a real X
// server, with helpers that type and click as a user does and read any error box that opens.
// Each test file is its own program with its own tests of one concern (the file of ui/ of the
// same name); its main is HALVEX_WINDOW_TEST_MAIN.
#pragma once

#include <QAccessible>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QtTest>
#include <functional>
#include <string_view>

#include "Application.h"
#include "Unit38.h"
#include "Unit38_design.h"
#include "patience.h"
#include "worked_examples.h"

// A name or a text of the core's tables, or of the worked examples, as Qt holds it.
inline QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
inline QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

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
ErrorSeen WithErrorBox(const std::function<void()>& action);

// The error box's message for a text that is not a number.
QString NotANumber(const QString& text);

// The design's names of the main window's controls of these kinds, in design order.
QStringList DesignNames(std::initializer_list<design::Kind> kinds);

// A plain field of the same font, colours and size as `field`, showing `text` from its
// beginning without the focus: what the user would read in a stock field, inside `inside`.
QImage Stock(const QLineEdit* field, const QString& text, const QRect& inside);

// Writes Xfce's xsettings channel file with this theme name, replacing it as xfconfd does.
bool WriteXfceTheme(const QString& name);

// The bytes of an _XSETTINGS_SETTINGS property in either byte order: an integer and a colour
// setting first, then these string settings (name, value).
QByteArray XSettingsBytes(const QList<std::pair<QByteArray, QByteArray>>& strings,
                          bool msbFirst = false);

// Plays an X11 desktop's settings daemon announcing this theme name, on a connection of its own:
// the first call starts it (it takes the selection and tells the root window), later ones change
// the name; an empty name ends it.
bool AnnounceXSettingsTheme(const QString& name);

// The main window, shown once for all the tests of a program; before each test it is active
// and cleared.
class MainWindowTest : public QObject {
    Q_OBJECT

  protected:
    TForm38* w = nullptr;

    // Every field of the design, typed or computed.
    QList<QLineEdit*> Fields() const;
    QPushButton* Button(const QString& name) const { return w->findChild<QPushButton*>(name); }
    QLineEdit* Field(const QString& name) const { return w->findChild<QLineEdit*>(name); }

    // Types into a field as a user does: click into it, select all, type.
    void Type(QLineEdit* field, const QString& text);
    // Types a worked example's texts into its row's fields and clicks its button, as a user
    // does; returns the row's result field.
    QLineEdit* Compute(const WorkedExample& example);
    void FillEveryField();
    void ExpectEveryFieldUnchanged();

  private Q_SLOTS:
    void initTestCase();
    void init();
};

// A known environment before the application reads it: English number format, a private
// config folder for KDE's file, and GSettings in memory with the test schemas; under
// HALVEX_TEST_KDEGLOBALS a KDE session with that colour scheme, under HALVEX_TEST_DESKTOP that
// desktop's session (Xfce's with its settings file), else GNOME's. Then the test's tests run.
int RunWindowTest(int argc, char** argv, const std::function<int(int, char**)>& run);

#define HALVEX_WINDOW_TEST_MAIN(TestClass)                                 \
    int main(int argc, char** argv) {                                      \
        return RunWindowTest(argc, argv, [](int count, char** arguments) { \
            TestClass test;                                                \
            return QTest::qExec(&test, count, arguments);                  \
        });                                                                \
    }
