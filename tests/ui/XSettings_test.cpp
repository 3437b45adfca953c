// The theme name an X11 desktop's settings daemon announces: read from its property's bytes,
// whatever they hold, and followed as the daemon starts, changes it and ends.
#include "XSettings.h"
#include "MainWindowTest.h"

class XSettingsTest : public MainWindowTest {
    Q_OBJECT

  private Q_SLOTS:
    void themeNameOfTheBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        const QByteArray theme = XSettingsBytes({{"Net/ThemeName", "HighContrastInverse"}});
        QTest::newRow("after other settings")
            << XSettingsBytes({{"Net/IconThemeName", "Mint-Y"}, {"Net/ThemeName", "Mint-Y-Dark"}})
            << "Mint-Y-Dark";
        QTest::newRow("most significant byte first")
            << XSettingsBytes({{"Net/ThemeName", "HighContrast"}}, true) << "HighContrast";
        QTest::newRow("UTF-8") << XSettingsBytes({{"Net/ThemeName", "Th\xc3\xa8me"}})
                               << QStringLiteral("Th\u00e8me");
        QTest::newRow("none named") << XSettingsBytes({{"Gtk/FontName", "Sans 10"}}) << "";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("cut in the value") << theme.chopped(4) << "";
        QByteArray unknownOrder = theme;
        unknownOrder[0] = 2;
        QTest::newRow("unknown byte order") << unknownOrder << "";
        // The theme's string setting starts 72 bytes in (after the head's 12 bytes, the integer
        // setting's 32 and the colour setting's 28); its value's length follows its 24 bytes of
        // type, name and serial.
        QByteArray longValue = theme;
        longValue.replace(72 + 24, 4, QByteArray("\xf0\xff\xff\xff", 4));
        QTest::newRow("a value longer than the bytes") << longValue << "";
        QByteArray longName = theme;
        longName.replace(72 + 2, 2, QByteArray("\xff\xff", 2));
        QTest::newRow("a name longer than the bytes") << longName << "";
        QByteArray unknownType = theme;
        unknownType[72] = 9;
        QTest::newRow("an unknown kind of setting") << unknownType << "";
        QByteArray manySettings = XSettingsBytes({});
        manySettings.replace(8, 4, QByteArray("\xff\xff\xff\xff", 4));
        QTest::newRow("more settings said than held") << manySettings << "";
    }

    void themeNameOfTheBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QCOMPARE(ThemeNameOfXSettings(bytes), name);
    }

    // A daemon that starts after Halvex is found; its changes are followed; once it ends there
    // is no theme from it.
    void followsTheDaemon() {
        XSettingsTheme theme;
        QSignalSpy changed(&theme, &XSettingsTheme::Changed);
        QVERIFY(!theme.Available());
        QVERIFY(AnnounceXSettingsTheme(QStringLiteral("HighContrastInverse")));
        QTRY_COMPARE_WITH_TIMEOUT(theme.Name(), QStringLiteral("HighContrastInverse"), kPatienceMs);
        QVERIFY(theme.Available());
        QVERIFY(AnnounceXSettingsTheme(QStringLiteral("Mint-Y")));
        QTRY_COMPARE_WITH_TIMEOUT(theme.Name(), QStringLiteral("Mint-Y"), kPatienceMs);
        QVERIFY(AnnounceXSettingsTheme(QString()));
        QTRY_VERIFY_WITH_TIMEOUT(!theme.Available(), kPatienceMs);
        QCOMPARE(theme.Name(), QString());
        QCOMPARE(changed.count(), 3);
    }
};

HALVEX_WINDOW_TEST_MAIN(XSettingsTest)
#include "XSettings_test.moc"
