/*
 * Converts one Access (Jet) database of an office into a SQLite file of the same name, and repairs
 * a folder where such a conversion was cut short. migrate() copies every table and row into a file
 * under a passing name (".converting" added), commits it, then renames the Jet file to its kept
 * name (".jet") and the new file into the old name, syncing the folder afterwards.
 * recoverInterrupted() finishes or undoes a run stopped between those renames. It uses
 * convertedWhole() to judge the passing file by its row counts against the Jet file.
 */
#include "core/migration/JetMigration.h"

#include "core/common/OfficeFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/migration/JetFile.h"
#include "core/migration/UpgradeOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kSource = QStringLiteral("Migration");

// Every message begins with the file's path, so a caller showing only the description still learns
// which file failed.
[[noreturn]] void fail(const QString &path, const QString &why)
{
    throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                        QStringLiteral("\"%1\" has not been converted, and nothing has been changed: %2")
                            .arg(QDir::toNativeSeparators(path), why));
}

// The stored queries of the older program are not copied; the views of our
// schema take their place where the copied tables carry them. SQLite accepts
// a view over missing columns, so each is tried once before it is kept.
void makeViews(QSqlDatabase &db)
{
    for (const QString &sql :
         {Schema::recordQueryStatement(), Schema::issueWiseQueryStatement(), Schema::payableQueryStatement(),
          Schema::printQueryStatement(), Schema::mapQueryStatement()}) {
        // Takes the third space-separated word, the view's name when the statement reads "CREATE
        // VIEW name AS ...", so the test query below can select from it.
        const QString view = sql.section(QLatin1Char(' '), 2, 2);
        // Each view gets its own savepoint, so rolling back a view that does not fit leaves the
        // tables and the views already kept untouched.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SAVEPOINT view")))
            Database::fail(kSource, q.lastError());
        // A SELECT with LIMIT 0 checks that every column the view names exists without reading a
        // row.
        const bool kept = q.exec(sql) && q.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(view));
        // Ends the active SELECT so no statement is still running when the savepoint is rolled
        // back or released.
        q.finish();
        if (!kept)
            q.exec(QStringLiteral("ROLLBACK TO view"));
        // Released whether or not the view was kept, so the savepoint never stays open around the
        // next view.
        q.exec(QStringLiteral("RELEASE view"));
    }
}

void copyTables(const QString &jetPath, QSqlDatabase &db, QList<JetMigration::TableCopied> &done,
                const std::function<void(const JetMigration::TableCopied &)> &copied)
{
    // The Jet file is opened here and closed when this function returns, so nothing reads it once
    // copying is over.
    const JetFile jet(jetPath);
    // A damaged catalogue lists nothing: an empty database is no conversion.
    if (jet.tableNames().isEmpty())
        throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                            QStringLiteral("no table could be read from it: its list of tables (the catalogue "
                                           "MSysObjects) is damaged or empty."));
    // All tables and views are written inside one transaction of the SQLite file. If anything
    // fails, migrate removes the passing file.
    Database::inTransaction(db, kSource, [&] {
        for (const QString &table : jet.tableNames()) {
            const QList<JetFile::Column> columns = jet.columns(table);
            QStringList defs;
            QStringList marks;
            for (const JetFile::Column &c : columns) {
                // Names go through quoted(), since Access table and column names may hold spaces
                // or other characters SQLite would not accept bare.
                defs << UpgradeOperations::quoted(c.name) + QLatin1Char(' ') + c.sqlType;
                marks << QStringLiteral("?");
            }
            const QString quotedTable = UpgradeOperations::quoted(table);
            Database::exec(
                db, QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedTable, defs.join(QStringLiteral(", "))),
                kSource);
            // One prepared INSERT per table has a "?" for each column and is reused for every row.
            // Values are bound by position, in the order columns() gave them.
            QSqlQuery insert = Database::prepare(db,
                                                 QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                                     .arg(quotedTable, marks.join(QStringLiteral(", "))),
                                                 kSource);
            const qint64 rows = jet.readRows(table, [&](const QVariantList &values) {
                for (int i = 0; i < values.size(); ++i)
                    insert.bindValue(i, values.at(i));
                Database::run(insert, kSource);
            });
            // `done` grows one entry per finished table, and the callback hears of it at once,
            // before the next table begins.
            done.append({table, rows});
            if (copied)
                copied(done.last());
        }
        // Only the main data file, matched case-insensitively (e.g. "data.MDB"), gets the views.
        // The library files get none.
        if (QFileInfo(jetPath).fileName().compare(Database::DataFile, Qt::CaseInsensitive) == 0)
            makeViews(db);
    });
}

void syncFolder(const QString &dir)
{
    // Opening the directory itself and fsyncing it makes the renames just done durable. If the
    // folder cannot be opened, the sync is skipped without an error.
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString passingName(const QString &path)
{
    // "Data.mdb" becomes "Data.mdb.converting"; SQLite keeps that file's rollback journal as
    // "Data.mdb.converting-journal".
    return path + QStringLiteral(".converting");
}

void removePassing(const QString &path)
{
    QFile::remove(passingName(path));
    QFile::remove(passingName(path) + QStringLiteral("-journal"));
}

// Whether the converted file left under its passing name holds every table
// of the Jet file with every row: the renames come only after its commit,
// but a file damaged since, or cut short by a full disk, is not trusted.
bool convertedWhole(const QString &passing, const QString &jetPath)
{
    // A leftover journal beside the passing file marks a transaction that never finished, so the
    // file is not taken as whole.
    if (Database::kindOf(passing) != Database::FileKind::Sqlite ||
        QFileInfo::exists(passing + QStringLiteral("-journal")))
        return false;
    // A fresh connection name for each check, so it cannot clash with another open connection.
    const QString connection =
        QStringLiteral("migration-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool whole = true;
    try {
        const JetFile jet(jetPath);
        QSqlDatabase db = Database::open(passing, connection, Database::Access::ReadOnly);
        const QStringList tables = jet.tableNames();
        // An empty catalogue fails the check, as it does in copyTables. Any reported problem ends
        // the count before a single table is counted.
        whole = !tables.isEmpty() && Database::problems(db, true).isEmpty();
        for (const QString &table : tables) {
            if (!whole)
                break;
            QSqlQuery count(db);
            // Each table the Jet file lists must exist in the copy with as many rows as the Jet
            // file says it holds, e.g. 1200 in both.
            whole = count.exec(QStringLiteral("SELECT count(*) FROM %1").arg(UpgradeOperations::quoted(table))) &&
                    count.next() && count.value(0).toLongLong() == jet.rowCount(table);
        }
    } catch (const QuorvaneError &) {
        whole = false;
    }
    // Closed after the try as well, so a failure in the check never leaves the connection behind.
    Database::close(connection);
    return whole;
}

} // namespace

namespace JetMigration {

QStringList recoverInterrupted(const QString &dir)
{
    QStringList done;
    for (const QString &file : {Database::DataFile, Database::LibraryFile, Database::SecondLibraryFile}) {
        const QString path = QDir(dir).filePath(file);
        const QString kept = keptName(path);
        const QString passing = passingName(path);
        const QString shown = QDir::toNativeSeparators(path);
        // With the Jet file still under its own name, the renames never began, so a passing file
        // beside it is only an unfinished copy.
        if (QFileInfo::exists(path)) {
            // Killed before the renames: the Jet file is still in place.
            if (QFileInfo::exists(passing) && Database::kindOf(path) == Database::FileKind::Jet)
                removePassing(path);
            continue;
        }
        // With neither the original name nor the kept name present, there is nothing to repair for
        // this file.
        if (!QFileInfo::exists(kept))
            continue;
        // Here the Jet file has already become e.g. "Data.jet" and "Data.mdb" is gone. A whole
        // passing file is moved into "Data.mdb"; otherwise "Data.jet" goes back.
        if (QFileInfo::exists(passing) && convertedWhole(passing, kept)) {
            OfficeFiles::makePrivate(passing);
            if (!QFile::rename(passing, path))
                fail(path, QStringLiteral("the converted file \"%1\" cannot take its name.")
                               .arg(QDir::toNativeSeparators(passing)));
            syncFolder(dir);
            done << QStringLiteral("\"%1\": finished an interrupted conversion (the converted file was "
                                   "complete).")
                        .arg(shown);
            continue;
        }
        removePassing(path);
        if (!QFile::rename(kept, path))
            fail(path, QStringLiteral("the Access file \"%1\" cannot take its name back.")
                           .arg(QDir::toNativeSeparators(kept)));
        syncFolder(dir);
        done << QStringLiteral("\"%1\": an interrupted conversion had not finished; the Access file is back "
                               "under its name, to be converted again.")
                    .arg(shown);
    }
    return done;
}


QStringList jetFilesIn(const QString &dir)
{
    QStringList found;
    for (const QString &file : {Database::DataFile, Database::LibraryFile, Database::SecondLibraryFile}) {
        const QString path = QDir(dir).filePath(file);
        if (Database::kindOf(path) == Database::FileKind::Jet)
            found << path;
    }
    return found;
}

QString keptName(const QString &path)
{
    const QFileInfo info(path);
    // completeBaseName keeps everything before the last dot, so "Import V2.mdb" becomes "Import
    // V2.jet" in the same folder.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".jet"));
}

QList<TableCopied> migrate(const QString &path, const std::function<void(const TableCopied &)> &copied)
{
    if (Database::kindOf(path) != Database::FileKind::Jet)
        fail(path, QStringLiteral("it is not a Microsoft Access (Jet) database."));
    const QString kept = keptName(path);
    // Refused so an earlier conversion's kept Jet file is never replaced and the later rename has
    // a free name.
    if (QFileInfo::exists(kept))
        fail(path, QStringLiteral("\"%1\" is already there.").arg(QDir::toNativeSeparators(kept)));

    const QString passing = passingName(path);
    // Clears a passing file and journal left by an earlier run, so SQLite starts from an empty
    // file.
    removePassing(path);
    QList<TableCopied> done;
    const QString connection =
        QStringLiteral("migration-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(passing);
            if (!db.open())
                fail(path, db.lastError().text());
            copyTables(path, db, done, copied);
        }
        Database::close(connection);
    } catch (const QuorvaneError &error) {
        Database::close(connection);
        // Dropping the unfinished copy leaves the folder as it was before the call.
        QFile::remove(passing);
        fail(path, error.description());
    }

    // The Jet file steps aside only now that its successor is whole; a stop
    // between the two renames is finished by recoverInterrupted().
    OfficeFiles::makePrivate(passing);
    // The Jet file steps aside first, then the new file takes its name. If that second rename
    // fails, the Jet file is renamed back.
    if (!QFile::rename(path, kept)) {
        QFile::remove(passing);
        fail(path, QStringLiteral("it cannot be renamed to \"%1\".").arg(QDir::toNativeSeparators(kept)));
    }
    OfficeFiles::makePrivate(kept);
    if (!QFile::rename(passing, path)) {
        QFile::rename(kept, path);
        QFile::remove(passing);
        fail(path, QStringLiteral("the converted file cannot take its name."));
    }
    syncFolder(QFileInfo(path).absolutePath());
    // A last check that what now carries the name opens as a SQLite file.
    if (Database::kindOf(path) != Database::FileKind::Sqlite)
        fail(path, QStringLiteral("the converted file is not in its place."));
    return done;
}

} // namespace JetMigration
