#include "core/data/Database.h"

#include "core/common/QuorvaneError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace Database {

FileKind kindOf(const QString &path)
{
    QFileInfo info(path);
    if (!info.isFile())
        return FileKind::Missing;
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

QSqlDatabase open(const QString &path, const QString &connectionName)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString source = QStringLiteral("Database");
    switch (kindOf(path)) {
    case FileKind::Missing:
        throw QuorvaneError(
            ErrorNumber::FileNotFound, source,
            QStringLiteral("The database file \"%1\" was not found.\n"
                           "To set up a new office in that folder, run: quorvane-cli init \"%2\"")
                .arg(shown, QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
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

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QString why = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw QuorvaneError(ErrorNumber::DatabaseFailure, source,
                            QStringLiteral("The database file \"%1\" cannot be opened: %2").arg(shown, why));
    }
    // A file with the right header can still be damaged: read its catalogue now.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QString why = probe.lastError().text();
        probe = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw QuorvaneError(ErrorNumber::DatabaseFailure, source,
                            QStringLiteral("The database file \"%1\" cannot be read: %2").arg(shown, why));
    }
    // A write-ahead log makes each commit one flush instead of several, which
    // keeps saving a format's hundred rows quick on a real disk, with the
    // same durability. Where the folder cannot hold the log (some network
    // shares), the default journal stays and everything still works.
    probe.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    return db;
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

void fail(const QString &source, const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    throw QuorvaneError(ErrorNumber::DatabaseFailure, source, text);
}

void exec(QSqlDatabase &db, const QString &sql, const QString &source)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        fail(source, query.lastError());
}

QSqlQuery prepare(const QSqlDatabase &db, const QString &sql, const QString &source)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(source, query.lastError());
    return query;
}

void run(QSqlQuery &query, const QString &source)
{
    if (!query.exec())
        fail(source, query.lastError());
}

} // namespace Database
