// Keeps the process-wide number format in step with the user's regional settings.
//
// At start the decimal separator comes from the locale environment (LC_ALL, then LC_NUMERIC,
// then LANG). While the program runs, a change of the desktop's regional format is followed:
// in a GNOME session, GNOME's org.gnome.system.locale "region" key, and KDE's LC_NUMERIC in the
// [Formats] group of plasma-localerc. When LC_ALL is set it wins over everything for the whole run.
#pragma once

#include <QObject>
#include <QString>

class ConfigFileWatcher;
class QLocale;

class RegionalSettings : public QObject {
    Q_OBJECT

  public:
    // Takes the environment's separator.
    explicit RegionalSettings(QObject* parent = nullptr);

    // Starts following the desktop's settings; once is enough.
    void Follow();

    // Takes the decimal separator of `locale` into the process-wide FormatSettings.
    static void Apply(const QLocale& locale);

  private:
    void WatchGnome();
    void WatchKde();
    void ReadKde();
    // LC_NUMERIC of the [Formats] group in plasma-localerc; empty when unset.
    QString KdeNumericLocale() const;
    void ApplyDesktopLocale(const QString& name);

    bool following_ = false;
    ConfigFileWatcher* kde_ = nullptr;
    QString kdeValue_;
};
