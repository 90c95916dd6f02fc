/*
 * Moves an office's data to a PostgreSQL server and back. toServer refuses an office already on a
 * server or a target that holds tables, then builds the schema and copies the main tables within
 * one server transaction, and records the server in Config.ini only afterwards. toFile copies the
 * server's tables into a new file under a side name, sets the former Data.mdb aside in the Backup
 * folder, renames the new file into place and sets Config.ini back to the file engine. Connections
 * closes every named connection when its scope ends, on a throw as well.
 */
#include "core/app/OfficeMove.h"

#include "core/app/OfficeSetup.h"
#include "core/app/ServerSettings.h"
#include "core/app/Startup.h"
#include "core/common/OfficeFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace OfficeMove {

namespace {

// The source name given with every error and transaction in this file.
const QString kSource = QStringLiteral("Move");

// Closes the named connections whatever happens.
struct Connections
{
    QStringList names;
    ~Connections()
    {
        for (const QString &name : std::as_const(names))
            Database::close(name);
    }
};

} // namespace

Result toServer(const QString &dir, const Server::Address &address)
{
    // Refused before any connection is opened.
    if (const auto server = ServerSettings::read(dir))
        throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                            QStringLiteral("The office in \"%1\" keeps its data on the %2 already.")
                                .arg(QDir::toNativeSeparators(dir), Server::describe(*server)));
    Result result;
    // The names are fixed here; index 0 is the file and index 1 the server below.
    Connections connections{{QStringLiteral("move.file"), QStringLiteral("move.server")}};
    {
        // The handles live in this block, so they are gone before Connections closes the names at
        // the end of the function, and Config.ini is written only when the whole block ran without
        // a throw.
        const QString dataPath = QDir(dir).filePath(Database::DataFile);
        const QSqlDatabase file = Database::open(dataPath, connections.names[0], Database::Access::ReadOnly);
        // The source file is checked before the server is touched, so a damaged file is not
        // copied.
        Startup::quickCheck(file, dataPath);
        QSqlDatabase server = Server::open(address, connections.names[1]);
        // The count is given in full, but at most five names are listed: with twelve tables, the
        // message says 12 and names the first five.
        if (const QStringList found = Server::tables(server); !found.isEmpty())
            throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                                QStringLiteral("The %1 is not empty: it holds %2 table(s) (%3). An office moves "
                                               "only into an empty database; make a new one with createdb.")
                                    .arg(Server::describe(address))
                                    .arg(found.size())
                                    .arg(found.mid(0, 5).join(QStringLiteral(", "))));
        // The schema statements and the table copy run inside the same transaction.
        Database::inTransaction(server, kSource, [&] {
            for (const QString &sql : Schema::mainStatements(Dialect::Engine::PostgreSql))
                Database::exec(server, sql, kSource);
            result.tables = TableCopy::copy(file, server, Schema::mainTables());
        });
    }
    ServerSettings::write(dir, address);
    return result;
}

Result toFile(const QString &dir)
{
    const std::optional<Server::Address> address = ServerSettings::read(dir);
    if (!address)
        throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                            QStringLiteral("The office in \"%1\" keeps its data in its Data.mdb already.")
                                .arg(QDir::toNativeSeparators(dir)));
    const QString dataPath = QDir(dir).filePath(Database::DataFile);
    // The copy is built under a side name; Data.mdb stays untouched until the copy is complete.
    const QString made = dataPath + QStringLiteral(".from-server");
    Result result;
    // A move stopped before made its file: it is made anew.
    QFile::remove(made);
    {
        Connections connections{{QStringLiteral("move.server")}};
        const QSqlDatabase server = Server::open(*address, connections.names[0], Database::Access::ReadOnly);
        // createDatabase builds in a temporary file of its own and renames it to `made` only when
        // the build returns.
        OfficeSetup::createDatabase(made, [&](QSqlDatabase &file) {
            Schema::createMain(file);
            Database::inTransaction(file, kSource,
                                    [&] { result.tables = TableCopy::copy(server, file, Schema::mainTables()); });
        });
    }
    // Without a Data.mdb, nothing is set aside and keptFile stays empty.
    if (QFileInfo::exists(dataPath)) {
        const QDir backups(QDir(dir).filePath(Database::BackupFolder));
        if (!backups.exists() && !QDir().mkpath(backups.path()))
            throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                                QStringLiteral("The folder \"%1\" cannot be made.")
                                    .arg(QDir::toNativeSeparators(backups.path())));
        // The time stamp goes to the second, so moves back made in different seconds keep separate
        // copies.
        result.keptFile = backups.filePath(
            QStringLiteral("Data before server %1.mdb")
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"))));
        // On failure, `made` stays behind and Config.ini still names the server; a later run
        // removes `made` first.
        if (!QFile::rename(dataPath, result.keptFile))
            throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                                QStringLiteral("\"%1\" cannot be moved into the Backup folder.")
                                    .arg(QDir::toNativeSeparators(dataPath)));
    }
    if (!QFile::rename(made, dataPath))
        throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                            QStringLiteral("\"%1\" cannot be put in place of Data.mdb.")
                                .arg(QDir::toNativeSeparators(made)));
    // Config.ini changes only after the new file is in place.
    ServerSettings::writeFileEngine(dir);
    return result;
}

} // namespace OfficeMove
