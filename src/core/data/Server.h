#pragma once

#include "core/data/Database.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// An office whose data lie on a PostgreSQL server that several desks share.
// The password is never kept by the program: libpq reads it from
// ~/.pgpass or PGPASSWORD, as PostgreSQL's own tools do.
namespace Server {

struct Address
{
    QString host; // a name, an address, or a folder holding the server's socket
    int port = 5432;
    QString database;
    QString user;
    QString sslmode; // libpq's words (disable, require, verify-full, ...); empty: libpq's default

    bool operator==(const Address &) const = default;
};

// "database D on H:P as U", for messages.
QString describe(const Address &address);

// Opens a connection to the server under `connectionName`. Throws a
// QuorvaneError naming the server when Qt's driver is missing or the server
// refuses. A reader's connection refuses every write.
QSqlDatabase open(const Address &address, const QString &connectionName,
                  Database::Access access = Database::Access::ReadWrite);

// The address a connection opened by `open` talks to.
Address addressOf(const QSqlDatabase &db);

// The user's tables of the database (in the connection's schema), lower case.
QStringList tables(const QSqlDatabase &db);

} // namespace Server
