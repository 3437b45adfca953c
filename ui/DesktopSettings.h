// The desktop's settings: GNOME's and MATE's (GSettings), followed where the session is that
// desktop's and the key's schema is installed, and the GTK theme the desktop names. GIO is
// loaded at run time, only then: elsewhere Halvex needs no GLib settings.
#pragma once

#include <QObject>
#include <QString>

class ConfigFileWatcher;
class XSettingsTheme;

// Whether the session is `desktop`'s (a name of XDG_CURRENT_DESKTOP, such as "GNOME").
bool SessionIs(const char* desktop);

class GSettingsKey : public QObject {
    Q_OBJECT

  public:
    // Follows `key` of `schema` (a schema id, such as "org.gnome.system.locale") in a session of
    // `desktop` (a name of XDG_CURRENT_DESKTOP).
    GSettingsKey(const char* schema, const char* key, QObject* parent = nullptr,
                 const char* desktop = "GNOME");
    ~GSettingsKey() override;

    // Whether the key is followed: a GNOME session with the schema and its key installed.
    bool Available() const { return settings_ != nullptr; }
    QString String() const;
    bool Boolean() const;

  Q_SIGNALS:
    void Changed();

  private:
    const char* key_;
    void* settings_ = nullptr;  // GSettings*, kept opaque so GLib stays out of Qt headers
};

// The GTK theme the desktop names, followed while it runs: GNOME's and MATE's `gtk-theme` key,
// Xfce's settings file (xfconf's xsettings channel, which xfsettingsd announces to GTK); in other
// X11 sessions (Cinnamon's, say) the one their settings daemon announces. GTK_THEME, as it was at
// the start, overrides them.
class GtkTheme : public QObject {
    Q_OBJECT

  public:
    explicit GtkTheme(QObject* parent = nullptr);

    // The theme's name without a variant ("HighContrast" of "HighContrast:dark").
    QString Name() const { return name_; }

  Q_SIGNALS:
    void Changed();

  private:
    void Read();

    QString name_;
    GSettingsKey* gnome_;
    GSettingsKey* mate_;
    ConfigFileWatcher* xfce_ = nullptr;
    XSettingsTheme* xsettings_;
};
