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

// Gives this connection a working table of format rows of its own: a format
// being edited on one desk is kept in the shared `tbl_TempFormat` on a file
// office, but desks sharing a server would write over each other's rows
// there. A temporary table of the same name (the server looks a name up
// among a connection's temporary tables first) holds them instead, and
// goes when the connection closes. Nothing happens on a database without
// the table (one being moved to).
void keepWorkingRowsApart(QSqlDatabase &db);

} // namespace Server
