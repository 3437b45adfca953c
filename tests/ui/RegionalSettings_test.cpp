// The decimal separator follows the desktop's regional settings while Halvex runs.
#include <gio/gio.h>

#include <QFile>

#include "MainWindowTest.h"

// Rewrites the KDE and then the GNOME region setting while the window is open, and waits after
// each write until halvex::FormatSettings holds the new decimal separator. Each write switches to
// the other separator, so a wait can't pass on the value left by the step before. In the KDE part
// it also presses buttons while the comma is in force, to tell text already on screen, which
// stays, from new input and output, which follow the setting.
class RegionalSettingsTest : public MainWindowTest {
    Q_OBJECT

  private Q_SLOTS:
    void separatorFollowsTheDesktopWhileRunning() {
        const WorkedExample &buyStop = WorkedExampleOf("Button1"),
                            &buyStopLoss = WorkedExampleOf("Button4");
        // A worked example's text with a comma for its point.
        const auto comma = [](std::u16string_view text) { return Q(text).replace('.', ','); };
        QLineEdit* result = Compute(buyStop);
        QCOMPARE(result->text(), Q(buyStop.result.text));

        // KDE: the Formats group of plasma-localerc in the XDG config folder.
        const QString rc = qEnvironmentVariable("XDG_CONFIG_HOME") + "/plasma-localerc";
        // The file is closed when the lambda returns, so the whole text is on disk before the wait
        // begins.
        auto writeKde = [&](const char* locale) {
            QFile file(rc);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray("[Formats]\nLC_NUMERIC=") + locale + "\n");
        };
        writeKde("de_DE.UTF-8");
        QTRY_COMPARE_WITH_TIMEOUT(halvex::FormatSettings.DecimalSeparator, u',', kPatienceMs);
        QCOMPARE(result->text(), Q(buyStop.result.text));  // not reformatted
        for (const FieldAndText& typed : buyStopLoss.typed)
            Type(Field(Q(typed.field)), comma(typed.text));
        QTest::mouseClick(Button(Q(buyStopLoss.button)), Qt::LeftButton);
        QCOMPARE(Field(Q(buyStopLoss.result.field))->text(), comma(buyStopLoss.result.text));
        // Button1's fields still hold text typed with a point, which is no number while the comma
        // separates; the message quotes the first of them.
        const ErrorSeen seen = WithErrorBox([&] { QTest::mouseClick(w->Button1, Qt::LeftButton); });
        QCOMPARE(seen.text, NotANumber(Q(buyStop.typed[0].text)));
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
