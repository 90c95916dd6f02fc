/*
 * Opens and inspects connections to an office database on a PostgreSQL server. open checks the
 * driver and the database name, sets the connection options, and on failure removes the half-made
 * connection before throwing. Once opened, it asks for English server messages and, for a reader,
 * read-only transactions. addressOf reads an address back from an open connection, and tables
 * lists the base tables of its current schema. keepWorkingRowsApart uses both the table list and
 * the current schema to give the connection its own temporary tbl_tempformat.
 */
#include "core/data/Server.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Dialect.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace Server {

namespace {
const QString kSource = QStringLiteral("Server");
} // namespace

QString describe(const Address &address)
{
    // An empty host or user is shown as localhost or the login user. For example, {"", 5432,
    // "office", ""} reads: database "office" on localhost:5432 as the login user.
    return QStringLiteral("database \"%1\" on %2:%3 as %4")
        .arg(address.database, address.host.isEmpty() ? QStringLiteral("localhost") : address.host)
        .arg(address.port)
        .arg(address.user.isEmpty() ? QStringLiteral("the login user") : address.user);
}

QSqlDatabase open(const Address &address, const QString &connectionName, Database::Access access)
{
    if (!QSqlDatabase::isDriverAvailable(Dialect::PostgreSqlDriver))
        throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                            QStringLiteral("The office keeps its data on a PostgreSQL server, and Qt's PostgreSQL "
                                           "driver is not installed (Debian package libqt6sql6-psql)."));
    if (address.database.isEmpty())
        throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                            QStringLiteral("Config.ini names no Database in its section [Server]."));
    QSqlDatabase db = QSqlDatabase::addDatabase(Dialect::PostgreSqlDriver, connectionName);
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    // connect_timeout caps the wait for an unreachable server at 15 seconds. sslmode is added only
    // when it is set, so an empty one leaves libpq's default.
    QStringList options{QStringLiteral("connect_timeout=15"), QStringLiteral("application_name=quorvane")};
    if (!address.sslmode.isEmpty())
        options << QStringLiteral("sslmode=") + address.sslmode;
    db.setConnectOptions(options.join(u';'));
    if (!db.open()) {
        // Prefers the server's own text and falls back to Qt's when the server gave none.
        const QString why = db.lastError().databaseText().isEmpty() ? db.lastError().text()
                                                                    : db.lastError().databaseText();
        // The handle is dropped before removeDatabase, because Qt warns about removing a
        // connection while a copy of it is still held.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                            QStringLiteral("The %1 cannot be opened: %2\nThe password, if the server asks for "
                                           "one, is read from ~/.pgpass or PGPASSWORD.")
                                .arg(describe(address), why.trimmed()));
    }
    QSqlQuery setup(db);
    // Messages of the server in English whatever the desk's language, and
    // a reader that cannot write by mistake.
    setup.exec(QStringLiteral("SET lc_messages TO 'C'"));
    if (access == Database::Access::ReadOnly)
        setup.exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
    return db;
}

namespace {

QString currentSchema(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT current_schema()")) || !query.next())
        Database::fail(kSource, query.lastError());
    return query.value(0).toString();
}

} // namespace

Address addressOf(const QSqlDatabase &db)
{
    // sslmode is not read back and stays empty. A port Qt reports as unset (below zero) becomes
    // 5432.
    return {db.hostName(), db.port() < 0 ? 5432 : db.port(), db.databaseName(), db.userName(), {}};
}

QStringList tables(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // Only base tables of the connection's current schema are listed, sorted by name; views and
    // other schemas' tables are left out.
    if (!query.exec(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                   "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE' "
                                   "ORDER BY table_name")))
        Database::fail(kSource, query.lastError());
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

void keepWorkingRowsApart(QSqlDatabase &db)
{
    // Checked against the lower-case name, as the server lists it.
    if (!tables(db).contains(QStringLiteral("tbl_tempformat")))
        return;
    QSqlQuery query(db);
    // The shared table is named with its schema, quoted by the driver, so LIKE copies that table's
    // columns.
    if (!query.exec(QStringLiteral("CREATE TEMPORARY TABLE tbl_tempformat (LIKE %1.tbl_tempformat)")
                        .arg(db.driver()->escapeIdentifier(currentSchema(db), QSqlDriver::TableName))))
        Database::fail(kSource, query.lastError());
}

} // namespace Server
