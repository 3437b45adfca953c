#include "MainWindowTest.h"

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
    // A box that did not go away counts as not shown, failing the test. A long message takes
    // a while to lay out on a busy machine: the wait is generous.
    if (!QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kPatienceMs))
        seen.shown = false;
    return seen;
}

QString NotANumber(const QString& text) {
    return "'" + text + QString::fromUtf8("' ist kein gültiger Gleitkommawert.");
}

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
    stock.setCursorPosition(0);
    return stock.grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
}

QList<QLineEdit*> MainWindowTest::Fields() const {
    QList<QLineEdit*> fields;
    for (const QString& name : DesignNames({design::Kind::Field, design::Kind::ResultField}))
        fields << Field(name);
    return fields;
}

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

void MainWindowTest::init() {
    halvex::FormatSettings = halvex::TFormatSettings{u'.'};
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, kPatienceMs));
    QTest::mouseClick(w->Button7, Qt::LeftButton);
}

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

int RunWindowTest(int argc, char** argv, const std::function<int(int, char**)>& run) {
    qunsetenv("LC_ALL");
    qunsetenv("LC_NUMERIC");
    qputenv("LANG", "en_US.UTF-8");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("GSETTINGS_BACKEND", "memory");
    if (const QString kde = qEnvironmentVariable("HALVEX_TEST_KDEGLOBALS"); !kde.isEmpty()) {
        QFile::copy(kde, config.filePath(QStringLiteral("kdeglobals")));
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        qputenv("KDE_SESSION_VERSION", "5");
    } else if (const QByteArray desktop = qgetenv("HALVEX_TEST_DESKTOP"); !desktop.isEmpty()) {
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        if (desktop == "XFCE") WriteXfceTheme(QStringLiteral("Greybird"));
    } else {
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    }
    qputenv("GSETTINGS_SCHEMA_DIR", HALVEX_TEST_SCHEMA_DIR);
    TApplication app(argc, argv);
    return run(argc, argv);
}
