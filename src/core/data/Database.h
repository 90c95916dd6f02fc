#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// Opening the database files of an office. They keep their historic names
// (`Data.mdb`, `Import.mdb`, `Import V2.mdb`) but are SQLite databases.
namespace Database {

inline const QString DataFile = QStringLiteral("Data.mdb");
inline const QString LibraryFile = QStringLiteral("Import.mdb");
inline const QString SecondLibraryFile = QStringLiteral("Import V2.mdb");

enum class FileKind { Missing, Empty, Sqlite, Jet, Other };

// What lies at `path`, judged by its first bytes.
FileKind kindOf(const QString &path);

// Opens an existing SQLite file under `connectionName`. Never creates a file:
// a missing file, or one of another kind (an Access database of the older
// program, say), is refused with a QuorvaneError naming it.
QSqlDatabase open(const QString &path, const QString &connectionName);

// Closes and forgets a connection opened by `open`.
void close(const QString &connectionName);

// A QuorvaneError from a failed statement or transaction, for `source`.
[[noreturn]] void fail(const QString &source, const QSqlError &error);

// Runs `sql` (no parameters) and throws on failure.
void exec(QSqlDatabase &db, const QString &sql, const QString &source);

// A forward-only statement prepared for binding; throws on failure.
QSqlQuery prepare(const QSqlDatabase &db, const QString &sql, const QString &source);
// Executes a prepared statement; throws on failure.
void run(QSqlQuery &query, const QString &source);

// Runs `work` as one transaction: committed when it returns, rolled back
// (and the failure passed on) when it throws or the commit fails.
template <typename Work> void inTransaction(QSqlDatabase &db, const QString &source, Work &&work)
{
    if (!db.transaction())
        fail(source, db.lastError());
    try {
        work();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        fail(source, error);
    }
}

} // namespace Database
