#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Copies of an office's main database in the Backup folder beside it, taken
// with SQLite's own VACUUM INTO: a consistent copy even while the program has
// the file open. Daily copies are named <base>-yyyy-MM-dd.<suffix>; the ten
// newest days are kept, and of older days the first copy of each of the
// twelve newest months. Copies named otherwise (taken before an upgrade or an
// import, say) are never pruned.
namespace Backups {

inline constexpr int DailyKept = 10;
inline constexpr int MonthlyKept = 12;

// The daily copy of `path` for `day`, in its Backup folder.
QString dailyPath(const QString &path, const QDate &day);

// Takes the copy of the database open as `db` for `day` unless it exists
// already (`force`: take it anew), then prunes. The copy is read through
// `db` itself, so nothing but SQLite touches the file. Returns the copy's
// path, or a null string when nothing was taken. Throws QuorvaneError when
// the file cannot be read or the copy cannot be written.
QString takeDaily(const QSqlDatabase &db, const QDate &day, bool force = false);

// The same for the database file `path`, through a connection of its own.
QString takeDaily(const QString &path, const QDate &day, bool force = false);

// The daily copy of an office whose data lie on a PostgreSQL server, taken
// with the server's own pg_dump (its custom format, for pg_restore) into the
// Backup folder of `officeDir` as Data-yyyy-MM-dd.dump, written whole or not
// at all, unless it exists already (`force`: anew). Returns its path, or a
// null string when nothing was taken. Throws QuorvaneError when pg_dump is
// not installed or fails; the password comes from ~/.pgpass or PGPASSWORD.
QString dumpServer(const QSqlDatabase &db, const QString &officeDir, const QDate &day, bool force = false,
                   const QString &sslmode = {});

// Deletes the daily copies of `path` that the rule above does not keep, as
// of `day`. Returns the names deleted.
QStringList prune(const QString &path, const QDate &day);

} // namespace Backups
