#include "support/FileLocks.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>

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
    // the device in hexadecimal, the inode in decimal. The owner and the file
    // are compared field by field: an inode number alone also names files of
    // other devices, and a number may stand in any field.
    const QByteArray device = QByteArray::number(major(file.st_dev), 16).rightJustified(2, '0') + ':' +
                              QByteArray::number(minor(file.st_dev), 16).rightJustified(2, '0');
    const QByteArray fileField = device + ':' + QByteArray::number(quint64(file.st_ino));
    QStringList held;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        qsizetype at = -1;
        for (qsizetype i = 1; i < fields.size(); ++i) {
            if (fields.at(i).count(':') == 2)
                at = i;
        }
        if (at < 1 || fields.at(at) != fileField || fields.at(at - 1) != QByteArray::number(pid))
            continue;
        // Without the line's number, which changes as other locks come and go.
        held << QString::fromLatin1(line.mid(line.indexOf(':') + 1).simplified());
    }
    return held;
}

QStringList heldByThisProcess(const QString &path)
{
    return heldBy(QCoreApplication::applicationPid(), path);
}

} // namespace FileLocks
