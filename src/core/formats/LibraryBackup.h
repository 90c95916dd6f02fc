#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The copy of a format library kept before an import empties it: in the
// folder `Backup` beside the library file, named after the library and the
// time (`Backup/Import-20261215-094509.mdb`).
namespace LibraryBackup {

// Where the copy of the library file `libraryFile` taken at `now` goes; a
// second copy in the same second gets "-2", and so on.
QString pathFor(const QString &libraryFile, const QDateTime &now);

// Copies the open library and returns the copy's path. Throws QuorvaneError
// when the copy cannot be made.
QString copy(const QSqlDatabase &library, const QDateTime &now = QDateTime::currentDateTime());

} // namespace LibraryBackup
