#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Turns a Jet (Access) database of the older program into a SQLite database
// of the same name, with the same tables, columns and rows.
namespace JetMigration {

struct TableCopied
{
    QString table;
    qint64 rows;
};

// The databases of an office folder (Data.mdb, Import.mdb, Import V2.mdb)
// that are Jet files, as full paths.
QStringList jetFilesIn(const QString &dir);

// The name the Jet file is kept under once converted: "Data.mdb" → "Data.jet".
QString keptName(const QString &path);

// Converts the Jet file at `path`. The new database is written beside it
// under a passing name and takes its place only when complete; the Jet file
// is then kept as `keptName(path)`. Stored queries are not copied (the
// program makes its own views); in the main database the views of the
// current schema that its tables can carry are made. `copied` hears of each
// table as it is done. On any failure nothing has changed and a
// QuorvaneError says which file and table failed.
QList<TableCopied> migrate(const QString &path, const std::function<void(const TableCopied &)> &copied = {});

} // namespace JetMigration
