/*
 * Drives the application's one main window the way a user would and records what appears, so that
 * each test program can check one concern. RunWindowTest fixes the environment and builds the
 * application, then QtTest calls initTestCase once and init before each test; the typing and
 * clicking helpers need the window those two set up. A modal box holds up the code that opened it,
 * so WithErrorBox reads and closes it from a timer. The desktop helpers imitate a theme change
 * through Xfce's settings file or through an X11 connection kept in static variables between
 * calls.
 */
#include "MainWindowTest.h"

#include <xcb/xcb.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <cstdlib>
#include <cstring>

// A modal box runs its own event loop inside action(), so a timer started beforehand can read and
// close it there. If a second box opens, its title and buttons replace the first one's, while
// hasIcon stays true once set.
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
            // A scroll bar's maximum is above 0 when the content is larger than its viewport.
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
        // The OK button is recognised by being the sole one; with none or several, ok is null, the
        // caption stays empty and fitsScreen is false.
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
            // With no single button to click, the box is still closed, so that action() can
            // return.
            box->reject();
        }
    });
    closer.start();
    action();
    // A box that did not go away counts as not shown, failing the test. A long message takes
    // a while to lay out on a busy machine: the wait is generous.
    if (!QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kPatienceMs))
        seen.shown = false;
    return seen;
}

QString NotANumber(const QString& text) {
    return "'" + text + QString::fromUtf8("' ist kein gültiger Gleitkommawert.");
}

// The order follows the design table, not the order of `kinds`.
QStringList DesignNames(std::initializer_list<design::Kind> kinds) {
    QStringList names;
    for (const design::Control& c : design::TForm38::kControls) {
        if (std::find(kinds.begin(), kinds.end(), c.kind) != kinds.end())
            names << QString::fromLatin1(c.name);
    }
    return names;
}

QImage Stock(const QLineEdit* field, const QString& text, const QRect& inside) {
    QLineEdit stock;
    stock.setFont(field->font());
    stock.setPalette(field->palette());
    stock.resize(field->size());
    stock.setText(text);
    // setText leaves the cursor at the end, which would scroll a long text away from its
    // beginning.
    stock.setCursorPosition(0);
    return stock.grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
}

QList<QLineEdit*> MainWindowTest::Fields() const {
    QList<QLineEdit*> fields;
    for (const QString& name : DesignNames({design::Kind::Field, design::Kind::ResultField}))
        fields << Field(name);
    return fields;
}

// Selecting all first makes the typed text replace the old one. An empty text sends no keys, so
// Delete has to clear the selection. A failed comparison returns from this helper and marks the
// test failed, but the calling test runs on.
void MainWindowTest::Type(QLineEdit* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        QTest::keyClicks(field, text);
    }
    QCOMPARE(field->text(), text);
}

QLineEdit* MainWindowTest::Compute(const WorkedExample& example) {
    for (const FieldAndText& typed : example.typed) Type(Field(Q(typed.field)), Q(typed.text));
    QTest::mouseClick(Button(Q(example.button)), Qt::LeftButton);
    return Field(Q(example.result.field));
}

// Gives each field a text of its own, such as "old Edit4", so that ExpectEveryFieldUnchanged also
// notices a text that moved to another field.
void MainWindowTest::FillEveryField() {
    for (QLineEdit* f : Fields()) f->setText("old " + f->objectName());
}

void MainWindowTest::ExpectEveryFieldUnchanged() {
    for (QLineEdit* f : Fields()) QCOMPARE(f->text(), "old " + f->objectName());
}

void MainWindowTest::initTestCase() {
    halvex::FormatSettings = halvex::TFormatSettings{u'.'};
    Form38 = w = new TForm38;
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w, kPatienceMs));
    // The rest of the start-up (icon, desktop watchers) runs after the first frame.
    QTRY_VERIFY_WITH_TIMEOUT(!w->windowIcon().isNull(), kPatienceMs);
    // The first focus goes to the lowest tab order.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(),
                              static_cast<QWidget*>(Field(design::TForm38::kTabOrder[0])),
                              kPatienceMs);
}

// The format settings are set again here so that a test that changes them does not affect the next
// one.
void MainWindowTest::init() {
    halvex::FormatSettings = halvex::TFormatSettings{u'.'};
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, kPatienceMs));
    QTest::mouseClick(w->Button7, Qt::LeftButton);
}

// The folder lies under XDG_CONFIG_HOME, so that must be set first. QSaveFile writes a temporary
// file and renames it on commit, so a reader finds either the old file or the whole new one.
bool WriteXfceTheme(const QString& name) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/xfce4/xfconf/xfce-perchannel-xml");
    QDir().mkpath(folder);
    QSaveFile file(folder + QStringLiteral("/xsettings.xml"));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<channel name=\"xsettings\" version=\"1.0\">\n"
                              "  <property name=\"Net\" type=\"empty\">\n"
                              "    <property name=\"ThemeName\" type=\"string\" value=\"%1\"/>\n"
                              "    <property name=\"IconThemeName\" type=\"string\" "
                              "value=\"elementary\"/>\n"
                              "  </property>\n"
                              "</channel>\n")
                   .arg(name)
                   .toUtf8());
    return file.commit();
}

QByteArray XSettingsBytes(const QList<std::pair<QByteArray, QByteArray>>& strings, bool msbFirst) {
    QByteArray bytes;
    const auto card16 = [&](quint16 n) {
        bytes.append(msbFirst ? char(n >> 8) : char(n)).append(msbFirst ? char(n) : char(n >> 8));
    };
    const auto card32 = [&](quint32 n) {
        // For 7 the bytes are 0 0 0 7 with the most significant first, else 7 0 0 0.
        for (int k = 0; k < 4; ++k) bytes.append(char(n >> (msbFirst ? 24 - 8 * k : 8 * k)));
    };
    const auto padded = [&](const QByteArray& text) {
        // Fills up to a multiple of four: the 13 bytes of "Net/ThemeName" get 3 zeros, while 8
        // bytes get none thanks to the outer remainder.
        bytes.append(text).append((4 - text.size() % 4) % 4, '\0');
    };
    const auto head = [&](char type, const QByteArray& name) {
        bytes.append(type).append('\0');
        card16(quint16(name.size()));
        padded(name);
        card32(7);  // the serial of its last change
    };
    bytes.append(char(msbFirst)).append(3, '\0');
    card32(7);
    // The count must match the settings written below: the integer, the colour and the strings, so
    // 4 for two strings.
    card32(quint32(2 + strings.size()));
    head(0, "Net/DoubleClickTime");
    card32(400);
    head(2, "Gtk/Color");
    for (quint16 channel : {0x1000, 0x2000, 0x3000, 0xffff}) card16(channel);
    for (const auto& [name, value] : strings) {
        head(1, name);
        card32(quint32(value.size()));
        padded(value);
    }
    return bytes;
}

bool AnnounceXSettingsTheme(const QString& name) {
    static xcb_connection_t* daemon = nullptr;
    static xcb_window_t window = 0;
    static xcb_atom_t settings = 0;
    static QByteArray selectionName;
    if (name.isEmpty()) {
        // Closing the connection also gives up the selection, so clients see the daemon gone.
        if (daemon) xcb_disconnect(daemon);  // its window goes with it
        daemon = nullptr;
        return true;
    }
    const auto atom = [](const char* atomName) {
        // Waits for the server's answer; a failed request gives XCB_ATOM_NONE. The reply belongs
        // to the caller, hence the free.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            daemon, xcb_intern_atom(daemon, false, std::strlen(atomName), atomName), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    };
    // Stays null when the connection already exists, so the selection is taken and announced on
    // the first call alone.
    xcb_screen_t* screen = nullptr;
    if (!daemon) {
        int number = 0;
        daemon = xcb_connect(nullptr, &number);
        if (xcb_connection_has_error(daemon)) return false;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(daemon));
        // Steps to the display's default screen; for number 0 the first one is kept and the
        // selection is _XSETTINGS_S0.
        for (int k = 0; k < number; ++k) xcb_screen_next(&screens);
        screen = screens.data;
        selectionName = "_XSETTINGS_S" + QByteArray::number(number);
        window = xcb_generate_id(daemon);
        xcb_create_window(daemon, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        settings = atom("_XSETTINGS_SETTINGS");
    }
    const QByteArray bytes =
        XSettingsBytes({{"Net/IconThemeName", "elementary"}, {"Net/ThemeName", name.toUtf8()}});
    // The property is written before the selection is taken, so a client that finds the owner also
    // finds its settings. On later calls this replacement is itself the news, as the server
    // notifies clients watching the window.
    xcb_change_property(daemon, XCB_PROP_MODE_REPLACE, window, settings, settings, 8,
                        quint32(bytes.size()), bytes.constData());
    if (screen) {
        const xcb_atom_t selection = atom(selectionName.constData());
        xcb_set_selection_owner(daemon, window, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t manager = {};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = screen->root;
        manager.type = atom("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection;
        manager.data.data32[2] = window;
        // The message reaches clients that selected structure events on the root window, which is
        // how they learn of a new owner.
        xcb_send_event(daemon, false, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&manager));
    }
    // Requests wait in xcb's buffer; without the flush the change might not reach the server.
    xcb_flush(daemon);
    return true;
}

// The variables must be set before TApplication is built. LC_ALL and LC_NUMERIC would override
// LANG, so they are removed.
int RunWindowTest(int argc, char** argv, const std::function<int(int, char**)>& run) {
    qunsetenv("LC_ALL");
    qunsetenv("LC_NUMERIC");
    qputenv("LANG", "en_US.UTF-8");
    // Declared before the application, so the folder is deleted after the application is
    // destroyed.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("GSETTINGS_BACKEND", "memory");
    // The KDE file wins when both test variables are set.
    if (const QString kde = qEnvironmentVariable("HALVEX_TEST_KDEGLOBALS"); !kde.isEmpty()) {
        QFile::copy(kde, config.filePath(QStringLiteral("kdeglobals")));
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        qputenv("KDE_SESSION_VERSION", "5");
    } else if (const QByteArray desktop = qgetenv("HALVEX_TEST_DESKTOP"); !desktop.isEmpty()) {
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        // Needs the private XDG_CONFIG_HOME from above, or it would write into the user's own
        // settings.
        if (desktop == "XFCE") WriteXfceTheme(QStringLiteral("Greybird"));
    } else {
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    }
    qputenv("GSETTINGS_SCHEMA_DIR", HALVEX_TEST_SCHEMA_DIR);
    TApplication app(argc, argv);
    return run(argc, argv);
}
