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

// Finishes what a conversion stopped between its two renames left in
// `dir`: a converted file that is whole takes its name; otherwise the kept
// Jet file takes its name back, to be converted again. Returns a line for
// each file it mended. Throws QuorvaneError when a rename fails.
QStringList recoverInterrupted(const QString &dir);

// Converts the Jet file at `path`. The new database is written beside it
// under a passing name and takes its place only when complete; the Jet file
// is then kept as `keptName(path)`. Stored queries are not copied (the
// program makes its own views); in the main database the views of the
// current schema that its tables can carry are made. `copied` hears of each
// table as it is done. A file from which no table can be read is refused.
// On any failure nothing has changed and a QuorvaneError says which file and
// table failed. What it writes is private to the user.
QList<TableCopied> migrate(const QString &path, const std::function<void(const TableCopied &)> &copied = {});

} // namespace JetMigration
