#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>

// Several desks on one office: a screen shows an entry as it read it, the
// clerk changes it, and meanwhile another desk may have saved or deleted the
// same entry. Before the screen's save writes, the entry's row is held and
// read again; when it no longer reads as the screen read it, nothing is
// written and the clerk is told to open it again.
namespace RowGuard {

// "This entry was changed or deleted on another desk after you opened it, ..."
extern const QString ChangedElsewhere;

// Inside the saving transaction (Database::inTransaction): holds the row of
// `table` whose `keyColumn` is `key` until the transaction ends (a row lock on
// a server, the write lock in SQLite, so no other desk can write it between
// the comparison and the save), then asks `unchanged` whether it still reads
// as the screen read it. Throws QuorvaneError with `message` under `source`
// when it does not.
void holdUnchanged(QSqlDatabase &db, const QString &table, const QString &keyColumn, const QVariant &key,
                   const QString &source, const std::function<bool()> &unchanged,
                   const QString &message = ChangedElsewhere);

} // namespace RowGuard
