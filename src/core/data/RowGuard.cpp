/*
 * Locks one row for the rest of the caller's transaction by setting its key column to itself, then
 * runs the caller's comparison and throws `message` when it reports a change.
 */
#include "core/data/RowGuard.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"

#include <QSqlQuery>

namespace RowGuard {

const QString ChangedElsewhere = QStringLiteral(
    "This entry was changed or deleted on another desk after you opened it, and your changes were "
    "not saved. Open it again to see what is stored now, then make your changes.");

void holdUnchanged(QSqlDatabase &db, const QString &table, const QString &keyColumn, const QVariant &key,
                   const QString &source, const std::function<bool()> &unchanged, const QString &message)
{
    // Changing the row to itself takes its lock without changing it.
    QSqlQuery hold = Database::prepare(
        db, QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %2 = ?").arg(table, keyColumn), source);
    hold.addBindValue(key);
    Database::run(hold, source);
    // This runs only once the lock is held. When the row was deleted, the update matches nothing,
    // and `unchanged` must report that.
    if (!unchanged())
        throw QuorvaneError(ErrorNumber::DatabaseFailure, source, message);
}

} // namespace RowGuard
