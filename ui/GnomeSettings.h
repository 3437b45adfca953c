// GNOME's settings (GSettings), followed where the session is GNOME's and the key's schema is
// installed. GIO is loaded at run time, only then: elsewhere Halvex needs no GLib settings.
#pragma once

#include <QObject>
#include <QString>

class GnomeSetting : public QObject {
    Q_OBJECT

  public:
    // Follows `key` of `schema` (a schema id, such as "org.gnome.system.locale").
    GnomeSetting(const char* schema, const char* key, QObject* parent = nullptr);
    ~GnomeSetting() override;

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
