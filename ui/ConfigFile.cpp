// Settings files read without blocking, and followed through missing folders.
#include "ConfigFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

std::optional<QByteArray> ReadConfigFile(const QString& path, qint64 limit) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<QByteArray> bytes;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= limit) {
        // One byte more than the limit tells a file that grew meanwhile.
        QByteArray read(limit + 1, Qt::Uninitialized);
        qint64 size = 0;
        for (;;) {
            const ssize_t n = ::read(fd, read.data() + size, size_t(read.size() - size));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) size = -1;
            if (n <= 0) break;
            size += n;
            if (size == read.size()) break;
        }
        if (size >= 0 && size <= limit) bytes = read.left(size);
    }
    ::close(fd);
    return bytes;
}

ConfigFileWatcher::ConfigFileWatcher(const QString& file, QObject* parent)
    : QObject(parent), file_(file), watcher_(new QFileSystemWatcher(this)) {
    const auto changed = [this] {
        Watch();
        Q_EMIT Changed();
    };
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, changed);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
    Watch();
}

void ConfigFileWatcher::Watch() {
    QString folder = QFileInfo(file_).absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString above = QFileInfo(folder).absolutePath();
        if (above == folder) return;  // not even the root
        folder = above;
    }
    // A folder above that was watched while this one was missing tells nothing more.
    for (const QString& watched : watcher_->directories()) {
        if (watched != folder) watcher_->removePath(watched);
    }
    if (!watcher_->directories().contains(folder)) watcher_->addPath(folder);
    // The file itself, for writes in place; a file saved by renaming is a new one to watch.
    if (QFileInfo::exists(file_) && !watcher_->files().contains(file_)) watcher_->addPath(file_);
}
