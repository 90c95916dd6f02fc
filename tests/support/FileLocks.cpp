#include "support/FileLocks.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

namespace FileLocks {

QStringList heldBy(qint64 pid, const QString &path)
{
    struct stat file;
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return {};
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return {};
    // "1: POSIX  ADVISORY  READ 16987 fe:00:10953185 1073741826 1073742335":
    // the device is in hexadecimal, the inode in decimal.
    const QByteArray inode = ':' + QByteArray::number(quint64(file.st_ino)) + ' ';
    const QByteArray owner = ' ' + QByteArray::number(pid) + ' ';
    QStringList held;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        // Without the line's number, which changes as other locks come and go.
        if (line.contains(owner) && line.contains(inode))
            held << QString::fromLatin1(line.mid(line.indexOf(':') + 1).simplified());
    }
    return held;
}

QStringList heldByThisProcess(const QString &path)
{
    return heldBy(QCoreApplication::applicationPid(), path);
}

} // namespace FileLocks
