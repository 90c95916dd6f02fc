#pragma once

// A benchmark's office on a PostgreSQL server instead of its Data.mdb: with
// QUORVANE_BENCH_SERVER naming the folder of a server's socket (the private
// server tests/support/pg-test-server.sh starts, superuser `quorvane`), the
// office is moved into a new database of its own there, as `move-to-server`
// does, before the benchmark fills it. Without it the office stays SQLite.
#include "core/app/OfficeMove.h"
#include "core/data/Database.h"
#include "core/data/Server.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace BenchServer {

inline std::optional<QString> socketFolder()
{
    const QString folder = qEnvironmentVariable("QUORVANE_BENCH_SERVER");
    return folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
}

inline void runAsAdmin(const QString &sql)
{
    const QString name = QStringLiteral("bench-server.admin");
    {
        QSqlDatabase db = Server::open(
            {*socketFolder(), 5432, QStringLiteral("postgres"), QStringLiteral("quorvane"), {}}, name);
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
            std::exit(1);
        }
    }
    Database::close(name);
}

// The engine the run uses, for the figures' first line.
inline const char *engine()
{
    return socketFolder() ? "PostgreSQL" : "SQLite";
}

// Moves the new office in `dir` to a fresh database on the server when one
// is named; returns the database's name (empty on SQLite) for `drop`.
inline QString moveToServer(const QString &dir)
{
    if (!socketFolder())
        return {};
    const QString name = QStringLiteral("bench_%1").arg(QCoreApplication::applicationPid());
    runAsAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    runAsAdmin(
        QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
            .arg(name));
    OfficeMove::toServer(dir, {*socketFolder(), 5432, name, QStringLiteral("quorvane"), {}});
    return name;
}

// QUORVANE_BENCH_KEEP=1 keeps the database, to look into its plans after.
inline void drop(const QString &database)
{
    if (!database.isEmpty() && qEnvironmentVariable("QUORVANE_BENCH_KEEP") != QLatin1String("1"))
        runAsAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
}

} // namespace BenchServer
