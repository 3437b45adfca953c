// The decimal separator follows the desktop's regional settings while Halvex runs.
#include <gio/gio.h>

#include <QFile>

#include "MainWindowTest.h"

class RegionalSettingsTest : public MainWindowTest {
    Q_OBJECT

  private Q_SLOTS:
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
        QTRY_COMPARE_WITH_TIMEOUT(halvex::FormatSettings.DecimalSeparator, u',', kPatienceMs);
        QCOMPARE(w->Edit6->text(), QStringLiteral("1.4728000164032"));  // not reformatted
        Type(w->Edit13, "1,4700");
        Type(w->Edit14, "0,0014");
        QTest::mouseClick(w->Button4, Qt::LeftButton);
        QCOMPARE(w->Edit15->text(), QStringLiteral("1,46720004081726"));
        const ErrorSeen seen = WithErrorBox([&] { QTest::mouseClick(w->Button1, Qt::LeftButton); });
        QCOMPARE(seen.text, NotANumber("1.4700"));
        writeKde("en_GB.UTF-8");
        QTRY_COMPARE_WITH_TIMEOUT(halvex::FormatSettings.DecimalSeparator, u'.', kPatienceMs);

        // GNOME: the region key of org.gnome.system.locale.
        GSettings* gnome = g_settings_new("org.gnome.system.locale");
        g_settings_set_string(gnome, "region", "fr_FR.UTF-8");
        QTRY_COMPARE_WITH_TIMEOUT(halvex::FormatSettings.DecimalSeparator, u',', kPatienceMs);
        g_settings_set_string(gnome, "region", "en_US.UTF-8");
        QTRY_COMPARE_WITH_TIMEOUT(halvex::FormatSettings.DecimalSeparator, u'.', kPatienceMs);
        g_object_unref(gnome);
    }
};

HALVEX_WINDOW_TEST_MAIN(RegionalSettingsTest)
#include "RegionalSettings_test.moc"
