#include "RegionalSettings.h"

#include <gio/gio.h>  // Qt's keywords are off (QT_NO_KEYWORDS): GLib uses the word "signals"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

#include "number_text.h"

RegionalSettings::RegionalSettings(QObject* parent) : QObject(parent) {
    Apply(QLocale::system());
    if (!qEnvironmentVariableIsEmpty("LC_ALL")) return;
    WatchGnome();
    WatchKde();
}

RegionalSettings::~RegionalSettings() {
    if (gnomeSettings_) g_object_unref(static_cast<GSettings*>(gnomeSettings_));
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
    static const char kSchema[] = "org.gnome.system.locale";
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
    if (!schema) return;
    const bool hasRegion = g_settings_schema_has_key(schema, "region");
    g_settings_schema_unref(schema);
    if (!hasRegion) return;

    GSettings* settings = g_settings_new(kSchema);
    gnomeSettings_ = settings;
    auto changed = +[](GSettings* s, const gchar*, gpointer self) {
        gchar* region = g_settings_get_string(s, "region");
        static_cast<RegionalSettings*>(self)->ApplyDesktopLocale(QString::fromUtf8(region));
        g_free(region);
    };
    g_signal_connect(settings, "changed::region", G_CALLBACK(changed), this);
    // GSettings only announces changes of keys that were read once.
    g_free(g_settings_get_string(settings, "region"));
}

void RegionalSettings::WatchKde() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) return;
    kdeFile_ = QDir(folder).filePath(QStringLiteral("plasma-localerc"));
    kdeValue_ = KdeNumericLocale();
    // The folder as well as the file: the file may not exist yet, and editors replace it.
    kdeWatcher_.addPath(folder);
    if (QFileInfo::exists(kdeFile_)) kdeWatcher_.addPath(kdeFile_);
    connect(&kdeWatcher_, &QFileSystemWatcher::fileChanged, this, &RegionalSettings::ReadKde);
    connect(&kdeWatcher_, &QFileSystemWatcher::directoryChanged, this, &RegionalSettings::ReadKde);
}

QString RegionalSettings::KdeNumericLocale() const {
    return QSettings(kdeFile_, QSettings::IniFormat)
        .value(QStringLiteral("Formats/LC_NUMERIC"))
        .toString();
}

void RegionalSettings::ReadKde() {
    if (QFileInfo::exists(kdeFile_) && !kdeWatcher_.files().contains(kdeFile_))
        kdeWatcher_.addPath(kdeFile_);
    const QString value = KdeNumericLocale();
    if (value == kdeValue_) return;
    kdeValue_ = value;
    ApplyDesktopLocale(value);
}
