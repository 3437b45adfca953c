// The decimal separator from the user's regional settings.
#include "RegionalSettings.h"

#include <dlfcn.h>
#include <gio/gio.h>  // declarations only: GIO is loaded when GNOME's settings are followed

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

#include "number_text.h"

namespace {

// The few GIO functions the GNOME watcher needs. GIO is loaded only when the desktop is
// followed, after the first frame, and only where it is installed.
struct Gio {
    decltype(&g_settings_schema_source_get_default) schemaSourceGetDefault;
    decltype(&g_settings_schema_source_lookup) schemaSourceLookup;
    decltype(&g_settings_schema_has_key) schemaHasKey;
    decltype(&g_settings_schema_unref) schemaUnref;
    decltype(&g_settings_new) settingsNew;
    decltype(&g_settings_get_string) getString;
    decltype(&g_signal_connect_data) signalConnectData;
    decltype(&g_object_unref) objectUnref;
    decltype(&g_free) free;
};

// Null when GIO is not installed.
const Gio* LoadGio() {
    static const Gio* const gio = []() -> const Gio* {
        void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static Gio loaded;
        bool complete = true;
        auto take = [&](auto& function, const char* name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            complete = complete && function;
        };
        take(loaded.schemaSourceGetDefault, "g_settings_schema_source_get_default");
        take(loaded.schemaSourceLookup, "g_settings_schema_source_lookup");
        take(loaded.schemaHasKey, "g_settings_schema_has_key");
        take(loaded.schemaUnref, "g_settings_schema_unref");
        take(loaded.settingsNew, "g_settings_new");
        take(loaded.getString, "g_settings_get_string");
        take(loaded.signalConnectData, "g_signal_connect_data");
        take(loaded.objectUnref, "g_object_unref");
        take(loaded.free, "g_free");
        return complete ? &loaded : nullptr;
    }();
    return gio;
}

// Whether the desktop is one that keeps its regional format in GNOME's settings, told without
// loading GIO: from the desktop names of the session, and the schema being installed.
bool HasGnomeLocaleSettings() {
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (!desktops.contains(QLatin1String("GNOME"), Qt::CaseInsensitive)) return false;
    QStringList folders;
    if (const QString own = qEnvironmentVariable("GSETTINGS_SCHEMA_DIR"); !own.isEmpty())
        folders += own.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders += data + QStringLiteral("/glib-2.0/schemas");
    for (const QString& folder : folders) {
        if (QFileInfo::exists(folder + QStringLiteral("/org.gnome.system.locale.gschema.xml")))
            return true;
    }
    return false;
}

}  // namespace

RegionalSettings::RegionalSettings(QObject* parent) : QObject(parent) {
    Apply(QLocale::system());
}

RegionalSettings::~RegionalSettings() {
    if (gnomeSettings_) LoadGio()->objectUnref(gnomeSettings_);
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
    static const char kSchema[] = "org.gnome.system.locale";
    if (!HasGnomeLocaleSettings()) return;
    const Gio* gio = LoadGio();
    if (!gio) return;
    GSettingsSchemaSource* source = gio->schemaSourceGetDefault();
    if (!source) return;
    GSettingsSchema* schema = gio->schemaSourceLookup(source, kSchema, TRUE);
    if (!schema) return;
    const bool hasRegion = gio->schemaHasKey(schema, "region");
    gio->schemaUnref(schema);
    if (!hasRegion) return;

    GSettings* settings = gio->settingsNew(kSchema);
    gnomeSettings_ = settings;
    auto changed = +[](GSettings* s, const gchar*, gpointer self) {
        const Gio* gio = LoadGio();
        gchar* region = gio->getString(s, "region");
        static_cast<RegionalSettings*>(self)->ApplyDesktopLocale(QString::fromUtf8(region));
        gio->free(region);
    };
    gio->signalConnectData(settings, "changed::region", G_CALLBACK(changed), this, nullptr,
                           GConnectFlags(0));
    // GSettings only announces changes of keys that were read once.
    gio->free(gio->getString(settings, "region"));
}

void RegionalSettings::WatchKde() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) return;
    kdeFile_ = QDir(folder).filePath(QStringLiteral("plasma-localerc"));
    kdeValue_ = KdeNumericLocale();
    // The folder as well as the file: the file may not exist yet, and editors replace it.
    kdeWatcher_ = new QFileSystemWatcher(this);
    kdeWatcher_->addPath(folder);
    if (QFileInfo::exists(kdeFile_)) kdeWatcher_->addPath(kdeFile_);
    connect(kdeWatcher_, &QFileSystemWatcher::fileChanged, this, &RegionalSettings::ReadKde);
    connect(kdeWatcher_, &QFileSystemWatcher::directoryChanged, this, &RegionalSettings::ReadKde);
}

QString RegionalSettings::KdeNumericLocale() const {
    return QSettings(kdeFile_, QSettings::IniFormat)
        .value(QStringLiteral("Formats/LC_NUMERIC"))
        .toString();
}

void RegionalSettings::ReadKde() {
    if (QFileInfo::exists(kdeFile_) && !kdeWatcher_->files().contains(kdeFile_))
        kdeWatcher_->addPath(kdeFile_);
    const QString value = KdeNumericLocale();
    if (value == kdeValue_) return;
    kdeValue_ = value;
    ApplyDesktopLocale(value);
}
