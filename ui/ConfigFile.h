// Other programs' settings files (Xfce's xsettings channel, KDE's plasma-localerc), read
// without trusting what stands at their paths: a named pipe there would hold the window in
// open(), a device or a huge file in the read.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

class QFileSystemWatcher;

// Far more than any settings file Halvex reads holds.
inline constexpr qint64 kConfigFileLimit = 1 << 20;

// The bytes of the regular file at `path`; nothing when it is missing, is not a regular file or
// holds more than `limit` bytes. Never waits for another program.
std::optional<QByteArray> ReadConfigFile(const QString& path, qint64 limit = kConfigFileLimit);

// Tells when a settings file may have changed: written, replaced (saved by renaming), removed,
// or made, with any of its folders, after the start.
class ConfigFileWatcher : public QObject {
    Q_OBJECT

  public:
    ConfigFileWatcher(const QString& file, QObject* parent = nullptr);

    const QString& File() const { return file_; }

  Q_SIGNALS:
    void Changed();

  private:
    // Watches the file and its folder, or while the folder is missing, the nearest one above it
    // that exists, where the missing one will appear.
    void Watch();

    QString file_;
    QFileSystemWatcher* watcher_;
};
