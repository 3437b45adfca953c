// The application: its helper threads, the message bus, and the end of the program.
#include <QClipboard>
#include <QFile>
#include <QProcess>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTimer>
#include <clocale>
#include <cstdlib>

#include "HelperThread.h"
#include "MainWindowTest.h"
#include "Unit40.h"

// Counts the paint events a widget receives while it lives.
class PaintCounter : public QObject {
  public:
    PaintCounter(QWidget* widget, int& paints) : paints_(paints) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints_;
        return false;
    }

  private:
    int& paints_;
};

class ApplicationTest : public MainWindowTest {
    Q_OBJECT

    // Pastes over a field's text as a user does: click into it, select all, paste.
    static void Paste(QLineEdit* field, const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), text);
    }

  private Q_SLOTS:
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

    // A focused field holding a pasted 1,000,000 characters keeps a steady caret, so that it is
    // not laid out again on every blink; a field that shows its text blinks as the desktop has it.
    void aLongTextKeepsASteadyCaret() {
        for (QLineEdit* field : {Field("Edit1"), Field("Edit2")}) {
            int paints = 0;
            PaintCounter counter(field, paints);
            Paste(field, QString(1000000, QLatin1Char('7')));
            QVERIFY(field->hasFocus());
            QTRY_VERIFY_WITH_TIMEOUT(paints > 0, kPatienceMs);  // the pasted text shown
            QCoreApplication::processEvents();
            paints = 0;
            // Three of the desktop's blinks: each would repaint the field.
            QTest::qWait(3 * QGuiApplication::styleHints()->cursorFlashTime());
            QCOMPARE(paints, 0);

            Paste(field, QStringLiteral("1.47"));
            paints = 0;
            QTRY_VERIFY_WITH_TIMEOUT(paints >= 2, kPatienceMs);  // blinking again
        }
    }

    void closingTheMainWindowEndsTheProgram() {
        QTest::mouseClick(w->Button8, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(w->Form40, kPatienceMs));
        QTimer::singleShot(0, w, [this] { w->close(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(99); });
        watchdog.start(10000);
        QCOMPARE(QApplication::exec(), 0);
    }
};

HALVEX_WINDOW_TEST_MAIN(ApplicationTest)
#include "Application_test.moc"
