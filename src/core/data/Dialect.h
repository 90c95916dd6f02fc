#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

// The few places where the two engines an office can keep its data in differ.
// Nothing outside core/data asks which engine a connection talks to: the
// stores' SQL is the same on both.
//
// An office on PostgreSQL is made to understand the SQL the stores already
// write: a case-blind collation named `nocase` (so `COLLATE NOCASE` compares
// and sorts as SQLite's does, and indexes serve it), `round(double, int)` as
// SQLite has it, and the same table and column names (unquoted, so folded to
// lower case, which SQL compares without regard to case as SQLite does).
namespace Dialect {

enum class Engine { Sqlite, PostgreSql };

Engine engineOf(const QSqlDatabase &db);
inline bool onServer(const QSqlDatabase &db)
{
    return engineOf(db) == Engine::PostgreSql;
}

// Qt's driver names.
inline const QString SqliteDriver = QStringLiteral("QSQLITE");
inline const QString PostgreSqlDriver = QStringLiteral("QPSQL");

// A statement of the stores as `engine` takes it: on the server, quoted
// names lose their quotes (see below). Database::prepare and exec apply it.
QString statement(Engine engine, const QString &sql);
QString statement(const QSqlDatabase &db, const QString &sql);

// A statement of the schema as SQLite takes it, written for `engine`:
// declared types become the server's (dates and times stay ISO text, as the
// stores write them; booleans stay 0/1), quoted names lose their quotes
// unless the name is a word the server reserves.
QString schemaStatement(Engine engine, const QString &sqliteStatement);

// What a new database of `engine` needs before the schema: the collation and
// functions above. Empty for SQLite.
QStringList preludeStatements(Engine engine);

// Indexes that serve the case-blind lookups of names (format, master and
// client names) on `engine`. SQLite reads those small tables whole.
QStringList caseBlindIndexStatements(Engine engine);

// The names of the columns of `record`, a result of `sql`, as `sql` spells
// them. The server gives unquoted names back in lower case; SQLite as written.
QStringList columnNames(const QSqlRecord &record, const QString &sql);

// Whether an UPDATE rewrites a row where it lies (SQLite) rather than adding
// a new version of it beside the old one (the server, until a vacuum): where
// it does, writing a row several times in one transaction costs less than
// gathering its changes first to write it once.
bool updatesInPlace(const QSqlDatabase &db);

// The name of a stored row within one transaction, for a statement that
// computes rows' new values apart and then writes each row by it: SQLite's
// `rowid`, the server's `ctid` (tables there have no rowid of their own, and
// a row keeps its ctid until it is updated).
QString rowIdentity(const QSqlDatabase &db);

// A statement that keeps other connections from writing `table` until the
// transaction ends, while they may still read it; empty for SQLite, whose
// writing transaction holds the whole file already. A statement that picks
// rows by `rowIdentity` needs it: on the server a row another desk updates
// meanwhile gets a new identity and would be passed over.
QString holdForWriting(const QSqlDatabase &db, const QString &table);

// Quotes a table or column name for `engine`.
QString quoted(Engine engine, const QString &name);

} // namespace Dialect
