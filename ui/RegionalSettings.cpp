// The decimal separator from the user's regional settings.
#include "RegionalSettings.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

#include "ConfigFile.h"
#include "DesktopSettings.h"
#include "format_settings.h"

// Turns a locale's decimal point into the process-wide FormatSettings: the environment's at
// construction and, once Follow has run, that of the desktop setting that changed last. Follow
// only sets up the watchers and does not apply the desktop's present values; a reported change
// goes through ApplyDesktopLocale to Apply.
RegionalSettings::RegionalSettings(QObject* parent) : QObject(parent) {
    Apply(QLocale::system());
}

void RegionalSettings::Follow() {
    if (following_ || !qEnvironmentVariableIsEmpty("LC_ALL")) return;
    following_ = true;
    WatchGnome();
    WatchKde();
}

void RegionalSettings::Apply(const QLocale& locale) {
    halvex::FormatSettings =
        halvex::FormatSettingsForSymbol(locale.decimalPoint().toStdU16String());
}

void RegionalSettings::ApplyDesktopLocale(const QString& name) {
    // An empty region means "as the language": back to the environment's locale.
    Apply(name.isEmpty() ? QLocale::system() : QLocale(name));
}

void RegionalSettings::WatchGnome() {
    auto* region = new GSettingsKey("org.gnome.system.locale", "region", this);
    if (!region->Available()) return;
    connect(region, &GSettingsKey::Changed, this,
            [this, region] { ApplyDesktopLocale(region->String()); });
}

void RegionalSettings::WatchKde() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) return;
    kde_ = new ConfigFileWatcher(QDir(folder).filePath(QStringLiteral("plasma-localerc")), this);
    // The baseline ReadKde compares with. KdeNumericLocale takes the path from kde_, so the
    // watcher has to exist by now.
    kdeValue_ = KdeNumericLocale();
    connect(kde_, &ConfigFileWatcher::Changed, this, &RegionalSettings::ReadKde);
}

QString RegionalSettings::KdeNumericLocale() const {
    const std::optional<QByteArray> file = ReadConfigFile(kde_->File());
    if (!file) return {};
    // KDE's configuration format: "[Group]" lines, then "key=value" lines.
    bool inFormats = false;
    // The first LC_NUMERIC inside [Formats] counts: "LC_NUMERIC = de_DE" gives "de_DE", both sides
    // of the first '=' being trimmed.
    for (const QByteArray& line : file->split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('['))
            inFormats = trimmed == "[Formats]";
        else if (const qsizetype equals = trimmed.indexOf('=');
                 inFormats && equals > 0 && trimmed.left(equals).trimmed() == "LC_NUMERIC")
            return QString::fromUtf8(trimmed.mid(equals + 1).trimmed());
    }
    return {};
}

void RegionalSettings::ReadKde() {
    const QString value = KdeNumericLocale();
    // Other keys of the file change too, and applying an unchanged value again would undo a
    // separator taken from GNOME since.
    if (value == kdeValue_) return;
    kdeValue_ = value;
    ApplyDesktopLocale(value);
}
