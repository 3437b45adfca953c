// The theme name an X11 desktop's settings daemon announces (XSETTINGS' Net/ThemeName), as GTK
// takes it: Cinnamon's, and that of any X11 desktop that runs such a daemon.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArrayView>
#include <QObject>
#include <QString>

// Net/ThemeName of an _XSETTINGS_SETTINGS property's bytes; empty when it names none or the
// bytes do not hold what they say.
QString ThemeNameOfXSettings(QByteArrayView settings);

class XSettingsTheme : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

  public:
    // Follows the daemon on the X11 display while it runs, and one that starts later; off X11,
    // nothing.
    explicit XSettingsTheme(QObject* parent = nullptr);
    ~XSettingsTheme() override;

    // Whether a settings daemon runs, and the theme it names.
    bool Available() const { return owner_ != 0; }
    QString Name() const { return name_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

  Q_SIGNALS:
    void Changed();

  private:
    // Finds the daemon's window (or none) and reads its settings.
    void FindOwner();
    void Read();

    void* connection_ = nullptr;  // xcb_connection_t*, Qt's own, kept out of this header
    quint32 root_ = 0, selection_ = 0, settings_ = 0, manager_ = 0, owner_ = 0;
    QString name_;
};
