#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

// Opening the database files of an office. They keep their historic names
// (`Data.mdb`, `Import.mdb`, `Import V2.mdb`) but are SQLite databases.
namespace Database {

inline const QString DataFile = QStringLiteral("Data.mdb");
inline const QString LibraryFile = QStringLiteral("Import.mdb");
inline const QString SecondLibraryFile = QStringLiteral("Import V2.mdb");
// Copies of the databases, beside them.
inline const QString BackupFolder = QStringLiteral("Backup");

enum class FileKind { Missing, Empty, Sqlite, Jet, Other };

// What lies at `path`, judged by its first bytes; a file this process has a
// connection to is judged by SQLite instead, without a descriptor of our own.
FileKind kindOf(const QString &path);

// Whether a descriptor of this process is open on the file at `path` (on
// Linux, read from /proc/self/fd; elsewhere every existing file counts as
// open). While SQLite holds one, opening and closing another descriptor on
// the file would drop every POSIX lock the process holds on it: other
// processes would then take the program's database for unused and checkpoint
// or delete its write-ahead log under it. Nothing but `kindOf` reads a
// database file as a file, and only when this says no.
bool openInThisProcess(const QString &path);

// How a file is opened: a reader (the command line's print, checks) opens
// read-only and leaves the file exactly as it was, journal mode included.
enum class Access { ReadWrite, ReadOnly };

// Opens an existing SQLite file under `connectionName`. Never creates a file:
// a missing file, or one of another kind (an Access database of the older
// program, say), is refused with a QuorvaneError naming it.
QSqlDatabase open(const QString &path, const QString &connectionName, Access access = Access::ReadWrite);

// Whether `db` was opened with Access::ReadOnly.
bool isReadOnly(const QSqlDatabase &db);

// The user's words for a failure of the file at `path`: a damaged file and a
// read-only folder are named as such, with what to do; other failures keep
// SQLite's own text.
QString describeFailure(const QString &path, const QSqlError &error);

// A rollback journal left beside `path` by a writer that was killed.
bool hasInterruptedWrite(const QString &path);
// "The last write to Data.mdb was interrupted; ..."
QString interruptedWrite(const QString &path);
// Rolls such a journal back through a short writing connection, when the
// folder can be written. True when it did; call before any connection of
// this process is open on `path`.
bool finishInterruptedWrite(const QString &path);

// The message for an office folder the program cannot write in.
QString readOnlyFolder(const QString &folder);

// The message for a damaged file at `path`, with `detail` (SQLite's words)
// and the backup to restore.
QString damaged(const QString &path, const QString &detail);

// The newest copy of `fileName` in the Backup folder beside `path`, or a null
// string when there is none.
QString newestBackup(const QString &path);

// SQLite's own check of the file behind `db`: what is wrong with it, empty
// when it is sound. `quick` skips the slower check of indexes against
// tables. Throws when the check itself cannot run.
QStringList problems(const QSqlDatabase &db, bool quick);

// The folder of the office whose data `db` holds: the folder of its file, or,
// for a server's database, the folder the desk's session named with
// `setOfficeFolder` (the office's own files, such as scans of forms, lie
// there, not in the folder the program was started from). Empty when neither
// is known.
QString officeFolder(const QSqlDatabase &db);
void setOfficeFolder(const QSqlDatabase &db, const QString &folder);

// Closes and forgets a connection opened by `open`.
void close(const QString &connectionName);

// Names (of formats, masters, clients) compare and sort blind to case, alike
// on both engines: `caseBlind("FName")` is the term "FName COLLATE NOCASE",
// for one side of a comparison or an ORDER BY. Statements ask here rather
// than spell the rule, so it is kept in one place.
QString caseBlind(const QString &expression);
// Several ORDER BY terms, each case-blind, joined by commas.
QString caseBlind(const QStringList &expressions);

// A QuorvaneError from a failed statement or transaction, for `source`.
[[noreturn]] void fail(const QString &source, const QSqlError &error);

// Runs `sql` (no parameters) and throws on failure.
void exec(QSqlDatabase &db, const QString &sql, const QString &source);

// A forward-only statement prepared for binding; throws on failure.
QSqlQuery prepare(const QSqlDatabase &db, const QString &sql, const QString &source);
// Executes a prepared statement; throws on failure.
void run(QSqlQuery &query, const QString &source);
// The same with `values` bound in order; `run` executes it at once.
QSqlQuery prepare(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                  const QString &source);
void run(const QSqlDatabase &db, const QString &sql, const QVariantList &values, const QString &source);

// Gives one long query a page cache of `kibibytes` while it lives, then the
// connection's own again. SQLite sorts within the page cache and spills a
// larger sort to temporary files, which took a third of a long report's
// query. Only speed depends on it: a failure to change the size is ignored.
class LargerCache
{
public:
    LargerCache(const QSqlDatabase &db, int kibibytes);
    ~LargerCache();
    LargerCache(const LargerCache &) = delete;
    LargerCache &operator=(const LargerCache &) = delete;

private:
    QSqlDatabase m_db;
    QString m_previous; // the cache_size pragma's value before
};

// Starts a transaction on `db`. On a writing SQLite connection it takes the
// write lock at once: a transaction that reads (the largest serial number)
// and then writes would otherwise fail when another process committed in
// between, rather than wait its turn. The error when it could not start.
std::optional<QSqlError> begin(QSqlDatabase &db);

// Runs `work` as one transaction: committed when it returns, rolled back
// (and the failure passed on) when it throws or the commit fails.
template <typename Work> void inTransaction(QSqlDatabase &db, const QString &source, Work &&work)
{
    if (const std::optional<QSqlError> error = begin(db))
        fail(source, *error);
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
