#pragma once

#include <QSqlDatabase>
#include <QString>

namespace DatabaseCopy {

// Writes a consistent copy of the open database `db` into the new file
// `path` (its folder is made when missing), committed changes only, while
// the connection stays open. Must not run inside a transaction of `db`.
// Throws QuorvaneError when `path` already exists or the copy fails.
void writeTo(const QSqlDatabase &db, const QString &path);

} // namespace DatabaseCopy
