#include "core/data/Database.h"

#include "core/common/QuorvaneError.h"
#include "core/common/WholeFile.h"
#include "core/data/Dialect.h"
#include "core/data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>

#include <atomic>

#include <dirent.h>
#include <sys/stat.h>

namespace Database {

namespace {

// The first bytes of a file no connection of this process holds. The one
// place in the program that opens a database file as a file.
FileKind kindByHead(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileKind::Other;
    const QByteArray head = file.read(32);
    if (head.isEmpty())
        return FileKind::Empty;
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return FileKind::Sqlite;
    if (head.mid(4, 15) == QByteArrayLiteral("Standard Jet DB") ||
        head.mid(4, 15) == QByteArrayLiteral("Standard ACE DB"))
        return FileKind::Jet;
    return FileKind::Other;
}

// A file this process holds open, asked of SQLite. Within one process SQLite
// shares its descriptors of a file among its connections and keeps a closed
// connection's descriptor while another still holds locks, so a connection of
// our own here leaves the others' locks alone. Only "not a database" makes it
// anything but SQLite: a busy or damaged file is still SQLite's.
FileKind kindBySqlite(const QString &path)
{
    static std::atomic<int> next{0};
    const QString name = QStringLiteral("kind-of-%1").arg(next++);
    int code = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
        if (!db.open()) {
            code = db.lastError().nativeErrorCode().toInt();
        } else {
            QSqlQuery probe(db);
            if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
                code = probe.lastError().nativeErrorCode().toInt();
        }
    }
    Database::close(name);
    constexpr int NotADatabase = 26;
    return (code & 0xFF) == NotADatabase ? FileKind::Other : FileKind::Sqlite;
}

} // namespace

bool openInThisProcess(const QString &path)
{
    struct stat file;
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return false;
    DIR *fds = ::opendir("/proc/self/fd");
    if (!fds)
        return true;
    bool open = false;
    while (const dirent *entry = ::readdir(fds)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat target;
        // stat follows the link to the file itself without opening it.
        const QByteArray link = QByteArrayLiteral("/proc/self/fd/") + entry->d_name;
        if (::stat(link.constData(), &target) == 0 && target.st_dev == file.st_dev &&
            target.st_ino == file.st_ino) {
            open = true;
            break;
        }
    }
    ::closedir(fds);
    return open;
}

FileKind kindOf(const QString &path)
{
    QFileInfo info(path);
    if (!info.isFile())
        return FileKind::Missing;
    if (info.size() == 0)
        return FileKind::Empty;
    return openInThisProcess(path) ? kindBySqlite(path) : kindByHead(path);
}

QString newestBackup(const QString &path)
{
    const QFileInfo info(path);
    const QDir backups(info.dir().filePath(BackupFolder));
    // Daily copies are "Data-2026-12-15.mdb", those taken before an upgrade
    // "Data 2026-12-15 093000.mdb", before a library import "Import-...".
    const QString base = info.completeBaseName();
    const QStringList copies =
        backups.entryList({base + QStringLiteral("-2*.") + info.suffix(), base + QStringLiteral(" 2*.") + info.suffix()},
                          QDir::Files, QDir::Time);
    return copies.isEmpty() ? QString() : backups.filePath(copies.first());
}

QString readOnlyFolder(const QString &folder)
{
    return QStringLiteral("The office folder \"%1\" is read-only, and Quorvane needs to write there (its "
                          "databases, their journals and the settings files). Give your user write "
                          "permission on the folder and its files, or copy the office into a folder of your "
                          "own.")
        .arg(QDir::toNativeSeparators(folder));
}

QString damaged(const QString &path, const QString &detail)
{
    const QString backup = newestBackup(path);
    return QStringLiteral("The database file \"%1\" is damaged (%2). Close Quorvane and replace it with a "
                          "copy of the newest backup%3.")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), detail,
             backup.isEmpty() ? QStringLiteral(" (no backup was found in its Backup folder)")
                              : QStringLiteral(", \"%1\"").arg(QDir::toNativeSeparators(backup)));
}

bool hasInterruptedWrite(const QString &path)
{
    // Only the journal is looked at, never the database file itself.
    return QFileInfo(path + QStringLiteral("-journal")).size() > 0;
}

QString interruptedWrite(const QString &path)
{
    return QStringLiteral("The last write to %1 was interrupted; start the program or run any writing command "
                          "once to finish it.")
        .arg(QFileInfo(path).fileName());
}

bool finishInterruptedWrite(const QString &path)
{
    if (!hasInterruptedWrite(path) || !QFileInfo(QFileInfo(path).absolutePath()).isWritable() ||
        kindOf(path) != FileKind::Sqlite)
        return false;
    const QString connection = QStringLiteral("quorvane.finish-write");
    bool finished = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        // Reading the catalogue on a writing connection rolls the journal
        // back; the journal mode stays what it was.
        if (db.open()) {
            QSqlQuery probe(db);
            finished = probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return finished && !hasInterruptedWrite(path);
}

QString describeFailure(const QString &path, const QSqlError &error)
{
    const QString sqlite = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    // SQLite's primary result codes: the extended ones keep them in the low byte.
    const int code = error.nativeErrorCode().toInt() & 0xFF;
    constexpr int Readonly = 8, Corrupt = 11, NotADatabase = 26;
    // A journal left by a killed writer: a read-only connection cannot roll
    // it back, and the folder may well be writable.
    if (code == Readonly && hasInterruptedWrite(path))
        return interruptedWrite(path);
    if (code == Readonly)
        return readOnlyFolder(QFileInfo(path).absolutePath());
    if (code == Corrupt || code == NotADatabase)
        return damaged(path, sqlite);
    return sqlite;
}

std::optional<QSqlError> begin(QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QSQLITE") ||
        db.connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY"))) {
        if (db.transaction())
            return std::nullopt;
        return db.lastError();
    }
    // The driver keeps no state of its own about a transaction: COMMIT and
    // ROLLBACK through db.commit() / db.rollback() end this one as usual.
    QSqlQuery start(db);
    if (start.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return std::nullopt;
    return start.lastError();
}

QSqlDatabase open(const QString &path, const QString &connectionName, Access access)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString source = QStringLiteral("Database");
    switch (kindOf(path)) {
    case FileKind::Missing: {
        const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
        // Beside an office's main database, init would be the wrong advice:
        // the upgrade makes the missing libraries and keeps the data.
        if (QFileInfo(path).fileName().compare(DataFile, Qt::CaseInsensitive) != 0 &&
            QFileInfo::exists(QFileInfo(path).dir().filePath(DataFile)))
            throw QuorvaneError(ErrorNumber::FileNotFound, source,
                                QStringLiteral("The database file \"%1\" was not found.\n"
                                               "To make it anew beside the office's Data.mdb, run: "
                                               "quorvane-cli upgrade \"%2\"")
                                    .arg(shown, folder));
        throw QuorvaneError(ErrorNumber::FileNotFound, source,
                            QStringLiteral("The database file \"%1\" was not found.\n"
                                           "To set up a new office in that folder, run: quorvane-cli init \"%2\"")
                                .arg(shown, folder));
    }
    case FileKind::Jet:
        throw QuorvaneError(ErrorNumber::DatabaseFailure, source,
                            QStringLiteral("The file \"%1\" is a Microsoft Access (Jet) database, which "
                                           "this program cannot open. It has been left untouched.")
                                .arg(shown));
    case FileKind::Empty:
    case FileKind::Other:
        throw QuorvaneError(ErrorNumber::DatabaseFailure, source,
                            QStringLiteral("The file \"%1\" is not a Quorvane database. It has been "
                                           "left untouched.")
                                .arg(shown));
    case FileKind::Sqlite: break;
    }

    // No output of the program may land on a database it works on, wherever
    // the database lies.
    WholeFile::protectFile(path);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    db.setConnectOptions(access == Access::ReadOnly
                             ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY")
                             : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QString why = describeFailure(path, db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw QuorvaneError(ErrorNumber::DatabaseFailure, source,
                            QStringLiteral("The database file \"%1\" cannot be opened: %2").arg(shown, why));
    }
    // A file with the right header can still be damaged: read its catalogue now.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QSqlError error = probe.lastError();
        probe = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        const QString why = describeFailure(path, error);
        throw QuorvaneError(ErrorNumber::DatabaseFailure, source,
                            why == error.databaseText() || why == error.text()
                                ? QStringLiteral("The database file \"%1\" cannot be read: %2").arg(shown, why)
                                : why);
    }
    if (access == Access::ReadOnly)
        return db;
    // A write-ahead log makes each commit one flush instead of several, which
    // keeps saving a format's hundred rows quick on a real disk, with the
    // same durability. Where the folder cannot hold the log (some network
    // shares), the default journal stays and everything still works.
    probe.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    return db;
}

bool isReadOnly(const QSqlDatabase &db)
{
    if (Dialect::onServer(db)) {
        QSqlQuery query(db);
        return query.exec(QStringLiteral("SHOW default_transaction_read_only")) && query.next() &&
               query.value(0).toString() == QLatin1String("on");
    }
    return db.connectOptions().contains(QStringLiteral("QSQLITE_OPEN_READONLY"));
}

QStringList problems(const QSqlDatabase &db, bool quick)
{
    QSqlQuery query(db);
    if (Dialect::onServer(db)) {
        // The server looks after its own files; what can be wrong is a table
        // or view missing or unreadable, so every one is read through.
        QStringList found;
        for (const QString &name : Schema::mainTables() + Schema::mainViews()) {
            if (!query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(name)))
                found << QStringLiteral("%1: %2").arg(name, query.lastError().databaseText().trimmed());
        }
        Q_UNUSED(quick);
        return found;
    }
    if (!query.exec(quick ? QStringLiteral("PRAGMA quick_check") : QStringLiteral("PRAGMA integrity_check")))
        throw QuorvaneError(ErrorNumber::DatabaseFailure, QStringLiteral("Database"),
                            describeFailure(db.databaseName(), query.lastError()));
    QStringList found;
    while (query.next())
        found << query.value(0).toString();
    if (found == QStringList{QStringLiteral("ok")})
        found.clear();
    return found;
}

// Kept on the driver, which lives exactly as long as the connection.
constexpr const char *kOfficeFolderProperty = "quorvaneOfficeFolder";

QString officeFolder(const QSqlDatabase &db)
{
    if (const QSqlDriver *driver = db.driver()) {
        const QVariant named = driver->property(kOfficeFolderProperty);
        if (named.isValid())
            return named.toString();
    }
    if (Dialect::onServer(db))
        return {};
    return QFileInfo(db.databaseName()).absolutePath();
}

void setOfficeFolder(const QSqlDatabase &db, const QString &folder)
{
    if (QSqlDriver *driver = db.driver())
        driver->setProperty(kOfficeFolderProperty, QDir(folder).absolutePath());
}

void close(const QString &connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QString caseBlind(const QString &expression)
{
    return expression + QStringLiteral(" COLLATE NOCASE");
}

QString caseBlind(const QStringList &expressions)
{
    QStringList terms;
    terms.reserve(expressions.size());
    for (const QString &e : expressions)
        terms << caseBlind(e);
    return terms.join(QStringLiteral(", "));
}

void fail(const QString &source, const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    // The server's words come as "ERROR:  what\nCONTEXT: where..."; the
    // user is told what.
    if (text.startsWith(QLatin1String("ERROR:")))
        text = text.mid(6).section(QLatin1Char('\n'), 0, 0).trimmed();
    // A statement does not know its file; the words still say what to do.
    if ((error.nativeErrorCode().toInt() & 0xFF) == 8)
        text = QStringLiteral("The office's database is read-only (%1), and Quorvane needs to write to it. "
                              "Give your user write permission on the office folder and its files.")
                   .arg(text);
    throw QuorvaneError(ErrorNumber::DatabaseFailure, source, text);
}

void exec(QSqlDatabase &db, const QString &sql, const QString &source)
{
    QSqlQuery query(db);
    if (!query.exec(Dialect::statement(db, sql)))
        fail(source, query.lastError());
}

QSqlQuery prepare(const QSqlDatabase &db, const QString &sql, const QString &source)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(Dialect::statement(db, sql)))
        fail(source, query.lastError());
    return query;
}

void run(QSqlQuery &query, const QString &source)
{
    if (!query.exec())
        fail(source, query.lastError());
}

QSqlQuery prepare(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                  const QString &source)
{
    QSqlQuery query = prepare(db, sql, source);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query;
}

void run(const QSqlDatabase &db, const QString &sql, const QVariantList &values, const QString &source)
{
    QSqlQuery query = prepare(db, sql, values, source);
    run(query, source);
}

LargerCache::LargerCache(const QSqlDatabase &db, int kibibytes)
    : m_db(db)
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("PRAGMA cache_size")) || !query.next())
        return;
    const qlonglong previous = query.value(0).toLongLong();
    if (previous < 0 && -previous >= kibibytes)
        return;
    if (query.exec(QStringLiteral("PRAGMA cache_size = %1").arg(-qlonglong(kibibytes))))
        m_previous = QString::number(previous);
}

LargerCache::~LargerCache()
{
    if (m_previous.isEmpty())
        return;
    QSqlQuery query(m_db);
    query.exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_previous));
}

} // namespace Database
