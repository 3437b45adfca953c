// The decimal separator from the user's regional settings.
#include "RegionalSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

#include "DesktopSettings.h"
#include "format_settings.h"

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
