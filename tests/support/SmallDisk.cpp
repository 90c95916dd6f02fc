/*
 * Mounts a tmpfs of the asked size on a temporary folder, or records why it could not, and
 * detaches the mount on destruction. `fill` writes a filler file into the mount until no byte is
 * left.
 */
#include "support/SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallDisk::SmallDisk(int kilobytes)
{
    if (!m_dir.isValid()) {
        m_whyNot = QStringLiteral("no temporary folder for the small disk");
        return;
    }
    // Example: 256 gives "size=256k,mode=0700".
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_whyNot = QStringLiteral("cannot mount a small tmpfs to fill (needs root): %1")
                       .arg(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool SmallDisk::fill()
{
    const QByteArray filler = QFile::encodeName(m_dir.filePath(QStringLiteral("filler")));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'x');
    // Down to single bytes, so not even part of a page is left free.
    qsizetype size = block.size();
    bool failed = false;
    // Each ENOSPC halves the write, 4096, 2048 and so on down to 1, and halving 1 to 0 ends the
    // loop. A write that succeeds is tried again at the same size.
    while (size > 0 && !failed) {
        if (::write(fd, block.constData(), size_t(size)) < 0) {
            if (errno == ENOSPC)
                size /= 2;
            else
                failed = true;
        }
    }
    ::close(fd);
    // True only when every failed write failed for lack of space.
    return !failed;
}
