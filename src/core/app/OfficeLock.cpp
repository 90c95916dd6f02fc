#include "core/app/OfficeLock.h"

#include <QDir>

OfficeLock::OfficeLock(const QString &officeDir)
    : m_file(QDir(officeDir).filePath(FileName))
{
    // Stale only when its process is gone: an office may well stay open for
    // days.
    m_file.setStaleLockTime(0);
}

bool OfficeLock::acquire()
{
    if (m_file.tryLock(0))
        return true;
    if (m_file.error() != QLockFile::LockFailedError)
        return true;
    QString host;
    QString application;
    if (!m_file.getLockInfo(&m_holder, &host, &application))
        m_holder = 0;
    return false;
}

QString OfficeLock::refusal() const
{
    return QStringLiteral("This office is open in another Quorvane window (process %1).").arg(m_holder);
}
