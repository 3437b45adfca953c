// Other programs' settings files, read without trusting them: a named pipe, a device or a huge
// file in a settings file's place neither holds nor slows the window, and a file whose folders
// are made only later is followed once it appears.
#include "ConfigFile.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <memory>

#include "DesktopSettings.h"
#include "MainWindowTest.h"
#include "RegionalSettings.h"

namespace {

QString ConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString XfceFile() {
    return ConfigFolder() + QStringLiteral("/xfce4/xfconf/xfce-perchannel-xml/xsettings.xml");
}

// What the process has read from files so far (Linux's count, whatever the reader).
qint64 BytesRead() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar: ")) return line.mid(7).toLongLong();
    }
    return -1;
}

// Puts a named pipe at `path`, in place of whatever was there.
bool MakePipe(const QString& path) {
    QFile::remove(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) &&
           mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A file of exactly `size` bytes of what a settings file might hold, in place of what was at
// `path`.
bool WriteHuge(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray line("<property name=\"Net\" type=\"empty\">\n");
    for (qint64 written = 0; written < size; written += line.size())
        file.write(line.left(size - written));
    return file.commit();
}

// The session is Xfce's while one of these lives.
struct XfceSession {
    QByteArray before = qgetenv("XDG_CURRENT_DESKTOP");
    XfceSession() { qputenv("XDG_CURRENT_DESKTOP", "XFCE"); }
    ~XfceSession() { qputenv("XDG_CURRENT_DESKTOP", before); }
};

}  // namespace

class ConfigFileTest : public MainWindowTest {
    Q_OBJECT

  private Q_SLOTS:
    void cleanup() {
        QDir(ConfigFolder() + QStringLiteral("/xfce4")).removeRecursively();
        QFile::remove(ConfigFolder() + QStringLiteral("/plasma-localerc"));
        halvex::FormatSettings = halvex::TFormatSettings{u'.'};
    }

    void readsOnlyRegularFilesOfASettingsFilesSize() {
        const QString folder = ConfigFolder() + QStringLiteral("/xfce4");
        QVERIFY(QDir().mkpath(folder));
        const QString regular = folder + QStringLiteral("/regular");
        QVERIFY(WriteHuge(regular, 100));
        QCOMPARE(ReadConfigFile(regular).value_or("none").size(), 100);
        QVERIFY(WriteHuge(regular, kConfigFileLimit));
        QCOMPARE(ReadConfigFile(regular).value_or("none").size(), kConfigFileLimit);
        QVERIFY(WriteHuge(regular, kConfigFileLimit + 1));
        QVERIFY(!ReadConfigFile(regular));
        const QString pipe = folder + QStringLiteral("/pipe");
        QVERIFY(MakePipe(pipe));
        QVERIFY(!ReadConfigFile(pipe));
        QVERIFY(!ReadConfigFile(QStringLiteral("/dev/zero")));
        QVERIFY(!ReadConfigFile(folder));
        QVERIFY(!ReadConfigFile(folder + QStringLiteral("/missing")));
    }

    // A pipe in place of Xfce's file, at the start and while Halvex runs, is passed over; the
    // real file is read again once it is back.
    void xfcePipeIsPassedOver() {
        XfceSession xfce;
        QVERIFY(MakePipe(XfceFile()));
        GtkTheme theme;
        QCOMPARE(theme.Name(), QString());
        QVERIFY(WriteXfceTheme(QStringLiteral("HighContrast")));
        QTRY_COMPARE_WITH_TIMEOUT(theme.Name(), QStringLiteral("HighContrast"), kPatienceMs);
        QVERIFY(MakePipe(XfceFile()));
        QTRY_COMPARE_WITH_TIMEOUT(theme.Name(), QString(), kPatienceMs);
        QVERIFY(WriteXfceTheme(QStringLiteral("Adwaita")));
        QTRY_COMPARE_WITH_TIMEOUT(theme.Name(), QStringLiteral("Adwaita"), kPatienceMs);
    }

    void kdePipeIsPassedOver() {
        const QString rc = ConfigFolder() + QStringLiteral("/plasma-localerc");
        QVERIFY(MakePipe(rc));
        RegionalSettings settings;
        settings.Follow();
        QSaveFile file(rc);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Formats]\nLC_NUMERIC=de_DE.UTF-8\n");
        QVERIFY(file.commit());
        QTRY_COMPARE_WITH_TIMEOUT(halvex::FormatSettings.DecimalSeparator, u',', kPatienceMs);
        QVERIFY(MakePipe(rc));
        QTRY_COMPARE_WITH_TIMEOUT(halvex::FormatSettings.DecimalSeparator, u'.', kPatienceMs);
    }

    // A file far larger than any settings file is not read, at the start nor when it changes.
    void hugeFilesAreNotRead() {
        XfceSession xfce;
        const QString rc = ConfigFolder() + QStringLiteral("/plasma-localerc");
        QVERIFY(WriteHuge(XfceFile(), 50 << 20));
        QVERIFY(WriteHuge(rc, 50 << 20));
        const qint64 before = BytesRead();
        auto theme = std::make_unique<GtkTheme>();
        RegionalSettings settings;
        settings.Follow();
        QCOMPARE(theme->Name(), QString());
        QVERIFY(WriteHuge(XfceFile(), 60 << 20));
        QVERIFY(WriteXfceTheme(QStringLiteral("HighContrast")));
        QTRY_COMPARE_WITH_TIMEOUT(theme->Name(), QStringLiteral("HighContrast"), kPatienceMs);
        const qint64 read = BytesRead() - before;
        QVERIFY2(read < 4 * kConfigFileLimit, qPrintable(QString::number(read)));
    }

    // Xfce's folders made only after the start, one by one, then the file.
    void xfceFolderMadeLaterIsFollowed() {
        XfceSession xfce;
        GtkTheme theme;
        QCOMPARE(theme.Name(), QString());
        QVERIFY(QDir().mkdir(ConfigFolder() + QStringLiteral("/xfce4")));
        QCoreApplication::processEvents();
        QVERIFY(QDir().mkdir(ConfigFolder() + QStringLiteral("/xfce4/xfconf")));
        QCoreApplication::processEvents();
        QVERIFY(WriteXfceTheme(QStringLiteral("HighContrast")));
        QTRY_COMPARE_WITH_TIMEOUT(theme.Name(), QStringLiteral("HighContrast"), kPatienceMs);
        // Removed and made again, the whole tree at once.
        QVERIFY(QDir(ConfigFolder() + QStringLiteral("/xfce4")).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(theme.Name(), QString(), kPatienceMs);
        QVERIFY(WriteXfceTheme(QStringLiteral("Adwaita")));
        QTRY_COMPARE_WITH_TIMEOUT(theme.Name(), QStringLiteral("Adwaita"), kPatienceMs);
    }
};

HALVEX_WINDOW_TEST_MAIN(ConfigFileTest)
#include "ConfigFile_test.moc"
