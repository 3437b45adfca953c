// The desktop's settings: GSettings through GIO, loaded at run time, and Xfce's settings file.
#include "DesktopSettings.h"

#include <dlfcn.h>
#include <gio/gio.h>  // declarations only: GIO is loaded where GNOME's settings are followed

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QXmlStreamReader>

#include "ConfigFile.h"
#include "XSettings.h"

namespace {

// The few GIO functions followed keys need.
struct Gio {
    decltype(&g_settings_schema_source_get_default) schemaSourceGetDefault;
    decltype(&g_settings_schema_source_lookup) schemaSourceLookup;
    decltype(&g_settings_schema_has_key) schemaHasKey;
    decltype(&g_settings_schema_unref) schemaUnref;
    decltype(&g_settings_new) settingsNew;
    decltype(&g_settings_get_string) getString;
    decltype(&g_settings_get_boolean) getBoolean;
    decltype(&g_settings_get_value) getValue;
    decltype(&g_variant_unref) variantUnref;
    decltype(&g_signal_connect_data) signalConnectData;
    decltype(&g_object_unref) objectUnref;
    decltype(&g_free) free;
};

// Null when GIO is not installed.
const Gio* LoadGio() {
    // The first call settles the result for the whole run, null included: a failed load is not
    // tried again. The library is never closed, so the function pointers stay valid.
    static const Gio* const gio = []() -> const Gio* {
        void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static Gio loaded;
        bool complete = true;
        auto take = [&](auto& function, const char* name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            // One missing symbol rejects the whole table, so callers need only test the returned
            // pointer, not each function.
            complete = complete && function;
        };
        take(loaded.schemaSourceGetDefault, "g_settings_schema_source_get_default");
        take(loaded.schemaSourceLookup, "g_settings_schema_source_lookup");
        take(loaded.schemaHasKey, "g_settings_schema_has_key");
        take(loaded.schemaUnref, "g_settings_schema_unref");
        take(loaded.settingsNew, "g_settings_new");
        take(loaded.getString, "g_settings_get_string");
        take(loaded.getBoolean, "g_settings_get_boolean");
        take(loaded.getValue, "g_settings_get_value");
        take(loaded.variantUnref, "g_variant_unref");
        take(loaded.signalConnectData, "g_signal_connect_data");
        take(loaded.objectUnref, "g_object_unref");
        take(loaded.free, "g_free");
        return complete ? &loaded : nullptr;
    }();
    return gio;
}

// Whether the session is `desktop`'s and the schema is installed, told without loading GIO: from
// the desktop names of the session and the schema's file.
bool HasSchema(const char* desktop, const char* schema) {
    if (!SessionIs(desktop)) return false;
    QStringList folders;
    if (const QString own = qEnvironmentVariable("GSETTINGS_SCHEMA_DIR"); !own.isEmpty())
        folders += own.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders += data + QStringLiteral("/glib-2.0/schemas");
    // With the data folder /usr/share and the schema org.mate.interface, the file looked for is
    // /usr/share/glib-2.0/schemas/org.mate.interface.gschema.xml.
    const QString file = QLatin1String(schema) + QStringLiteral(".gschema.xml");
    for (const QString& folder : folders) {
        if (QFileInfo::exists(folder + QLatin1Char('/') + file)) return true;
    }
    return false;
}

// The value of Net/ThemeName in Xfce's xsettings channel file; empty when it names none.
QString XfceThemeName(const QString& file) {
    const std::optional<QByteArray> channel = ReadConfigFile(file);
    if (!channel) return {};
    QXmlStreamReader xml(*channel);
    QStringList path;  // the names of the open <property> elements
    // A parse error also makes atEnd() true, so a malformed or half-written file ends the loop
    // instead of spinning.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("property")) {
            path.append(xml.attributes().value(QLatin1String("name")).toString());
            // The whole path must match: a ThemeName under another parent, or nested deeper, is
            // passed over.
            if (path == QStringList{QStringLiteral("Net"), QStringLiteral("ThemeName")})
                return xml.attributes().value(QLatin1String("value")).toString();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("property")) {
            // The reader reports an end for self-closing elements too, so each name appended above
            // is removed once and the path stays in step.
            path.removeLast();
        }
    }
    return {};
}

}  // namespace

bool SessionIs(const char* desktop) {
    // Whole names are compared, ignoring case: "ubuntu:GNOME" matches "GNOME", but "GNOME-Classic"
    // alone does not. An unset variable matches nothing.
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP")
        .split(QLatin1Char(':'), Qt::SkipEmptyParts)
        .contains(QLatin1String(desktop), Qt::CaseInsensitive);
}

GSettingsKey::GSettingsKey(const char* schema, const char* key, QObject* parent,
                           const char* desktop)
    : QObject(parent), key_(key) {
    // The returns before settings_ is assigned leave a key that follows nothing; the getters and
    // the destructor test settings_ for this.
    if (!HasSchema(desktop, schema)) return;
    const Gio* gio = LoadGio();
    if (!gio) return;
    GSettingsSchemaSource* source = gio->schemaSourceGetDefault();
    if (!source) return;
    // HasSchema saw only the schema's XML file, while GIO reads compiled schemas. g_settings_new
    // ends the program on an unknown schema, and so does reading an unknown key, so both are
    // looked up first.
    GSettingsSchema* found = gio->schemaSourceLookup(source, schema, TRUE);
    if (!found) return;
    const bool hasKey = gio->schemaHasKey(found, key);
    // The lookup gave a reference of our own, released here before the test so that both outcomes
    // drop it.
    gio->schemaUnref(found);
    if (!hasKey) return;

    settings_ = gio->settingsNew(schema);
    // The plus sign turns the lambda into a plain function pointer, which G_CALLBACK can cast; the
    // object arrives as the last argument.
    auto changed = +[](GSettings*, const gchar*, gpointer self) {
        Q_EMIT static_cast<GSettingsKey*>(self)->Changed();
    };
    // The detail after "::" limits the signal to this key, as in "changed::gtk-theme".
    const QByteArray signal = QByteArrayLiteral("changed::") + key;
    gio->signalConnectData(settings_, signal.constData(), G_CALLBACK(changed), this, nullptr,
                           GConnectFlags(0));
    // GSettings announces changes only of keys read once.
    gio->variantUnref(gio->getValue(static_cast<GSettings*>(settings_), key));
}

GSettingsKey::~GSettingsKey() {
    // A set settings_ means that LoadGio succeeded before, so its result needs no null test here
    // or in the getters.
    if (settings_) LoadGio()->objectUnref(settings_);
}

QString GSettingsKey::String() const {
    if (!settings_) return {};
    const Gio* gio = LoadGio();
    // GIO hands over a newly allocated string: it is copied into a QString, then released with
    // GLib's own free.
    gchar* value = gio->getString(static_cast<GSettings*>(settings_), key_);
    const QString text = QString::fromUtf8(value);
    gio->free(value);
    return text;
}

bool GSettingsKey::Boolean() const {
    return settings_ && LoadGio()->getBoolean(static_cast<GSettings*>(settings_), key_);
}

// Sets up the possible sources of the theme name and connects them all to Read, which chooses
// among them afresh at each change. The Read at the end emits Changed before a caller can have
// connected, so whoever creates the object must ask for the first name itself.
GtkTheme::GtkTheme(QObject* parent)
    : QObject(parent),
      gnome_(new GSettingsKey("org.gnome.desktop.interface", "gtk-theme", this, "GNOME")),
      mate_(new GSettingsKey("org.mate.interface", "gtk-theme", this, "MATE")),
      xsettings_(new XSettingsTheme(this)) {
    if (SessionIs("XFCE")) {
        xfce_ = new ConfigFileWatcher(
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                QStringLiteral("/xfce4/xfconf/xfce-perchannel-xml/xsettings.xml"),
            this);
        connect(xfce_, &ConfigFileWatcher::Changed, this, &GtkTheme::Read);
    }
    connect(gnome_, &GSettingsKey::Changed, this, &GtkTheme::Read);
    connect(mate_, &GSettingsKey::Changed, this, &GtkTheme::Read);
    connect(xsettings_, &XSettingsTheme::Changed, this, &GtkTheme::Read);
    Read();
}

// Takes the name from the first source available, in the order GNOME, MATE, Xfce's file,
// XSETTINGS. An available source wins even when its name is empty; the later ones are not asked.
void GtkTheme::Read() {
    QString name;
    if (gnome_->Available())
        name = gnome_->String();
    else if (mate_->Available())
        name = mate_->String();
    else if (xfce_)
        name = XfceThemeName(xfce_->File());
    else if (xsettings_->Available())
        name = xsettings_->Name();
    // GTK_THEME overrides what the desktop names, as it does for GTK's own programs.
    if (const QString forced = qEnvironmentVariable("GTK_THEME"); !forced.isEmpty()) name = forced;
    // Drops a variant after the colon: "Adwaita:dark" becomes "Adwaita". A name without a colon
    // stays whole.
    name = name.section(QLatin1Char(':'), 0, 0);
    // Sources may signal without a new theme, as the file watcher does for other changes in its
    // folder; only a different name goes further.
    if (name == name_) return;
    // Stored before the signal, because handlers ask for the name again while it is being emitted.
    name_ = name;
    Q_EMIT Changed();
}
