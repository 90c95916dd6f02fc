#pragma once

#include <QString>
#include <QStringList>

// The POSIX locks the kernel lists in /proc/locks for a file: what SQLite
// holds on a database while a connection is open (a read lock on its shared
// byte range, in write-ahead-log mode for as long as the connection lives).
namespace FileLocks {

// The locks of /proc/locks that `pid` holds on the file at `path`, a line
// each without its number: "POSIX ADVISORY READ 4870 fe:00:10952875 ...".
QStringList heldBy(qint64 pid, const QString &path);

// The same for this process.
QStringList heldByThisProcess(const QString &path);

} // namespace FileLocks
