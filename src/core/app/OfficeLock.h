#pragma once

#include <QLockFile>
#include <QString>

// One program window per office. Two windows would each show what they read
// and write it back, one window's save lost under the other's; quorvane-cli
// keeps working beside the program, each command in transactions of its
// own. The lock is a file in the office folder that names the process
// holding it; the lock of a program that died is taken over.
class OfficeLock
{
public:
    explicit OfficeLock(const QString &officeDir);

    // True when this process now holds the office, or when the folder cannot
    // hold a lock file at all (a read-only office is refused later, with
    // its own message). False when another live process holds it.
    bool acquire();
    // The process that holds the office, after acquire() returned false.
    qint64 holder() const { return m_holder; }
    // What the clerk is told when acquire() returned false.
    QString refusal() const;

    static inline const QString FileName = QStringLiteral("Quorvane.lock");

private:
    QLockFile m_file;
    qint64 m_holder = 0;
};
