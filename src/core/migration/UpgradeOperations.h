#pragma once

#include "core/migration/UpgradeNotice.h"

#include <QSqlDatabase>
#include <QString>

#include <span>

// The four operations the upgrade steps share. Each reports what it did into
// `notices`; a failure of its own is reported there too (and the step goes
// on), never thrown.
namespace UpgradeOperations {

struct NewColumn
{
    const char *name;
    const char *typeWord; // as the older program wrote it: "nvarchar(50)", "memo", ...
};

// The SQLite declared type for a type word of the older program, chosen so
// that Qt reads the column back as the current schema declares it. Throws
// QuorvaneError for a word it does not know.
QString sqlType(const QString &typeWord);

// `identifier` between double quotes, inner double quotes doubled.
QString quoted(const QString &identifier);

// Whether `table` has a column `name`, compared without regard to case.
bool hasColumn(const QSqlDatabase &db, const QString &table, const QString &name);

// Adds, in the order given, every column that `table` lacks (names compared
// without regard to case). "Database Updated." when one was added, else
// "No Change in Database"; a failure stops the rest and reads "Updatetable".
void addMissingColumns(QSqlDatabase &db, const QString &table, std::span<const NewColumn> columns,
                       UpgradeNotices &notices);

// Gives `names` of `table` the type `typeWord`. SQLite text holds any length,
// so widening text changes nothing in the table; a column that is not there
// fails ("Updatetable") and leaves the rest alone. Otherwise "Field Updated".
void changeColumnTypes(QSqlDatabase &db, const QString &table, const QStringList &names,
                       const QString &typeWord, UpgradeNotices &notices);

// tbl_Map and Qur_Map, each left as it is when it cannot be made (it exists).
void createMapTableAndQuery(QSqlDatabase &db, UpgradeNotices &notices);

// Qur_Record in the form of version 2.00. A database without the query (a
// migrated one: stored queries are not copied) simply gets it.
void rebuildRecordQuery(QSqlDatabase &db, UpgradeNotices &notices);

} // namespace UpgradeOperations
