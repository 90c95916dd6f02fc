#pragma once

#include "core/data/Server.h"

#include <QString>

#include <optional>

// Which engine keeps an office's data, as Config.ini's section [Server] says:
//
//   [Server]
//   Engine=PostgreSQL
//   Host=db.office.lan
//   Port=5432
//   Database=quorvane
//   User=clerk
//   sslmode=require
//
// Without the section, or with Engine=SQLite, the office is its Data.mdb.
// No password is ever read from or written to the file.
namespace ServerSettings {

inline const QString Section = QStringLiteral("Server");
inline const QString EngineKey = QStringLiteral("Engine");
inline const QString HostKey = QStringLiteral("Host");
inline const QString PortKey = QStringLiteral("Port");
inline const QString DatabaseKey = QStringLiteral("Database");
inline const QString UserKey = QStringLiteral("User");
inline const QString SslModeKey = QStringLiteral("sslmode");
inline const QString PostgreSql = QStringLiteral("PostgreSQL");
inline const QString Sqlite = QStringLiteral("SQLite");

// The server of the office in `programDir`, or nothing when its data are its
// Data.mdb. Throws QuorvaneError naming Config.ini for an engine it does not
// know or a port that is no port.
std::optional<Server::Address> read(const QString &programDir);

// The office's data for a command that works on them alone: the server the
// office names, or its Data.mdb, under `connectionName`, checked as at start
// (every table read on a server, SQLite's quick check of a file). Throws
// QuorvaneError.
QSqlDatabase openData(const QString &programDir, const QString &connectionName, Database::Access access);

// Names the server in Config.ini (made when missing). Throws when the file
// cannot be written.
void write(const QString &programDir, const Server::Address &address);

// Turns the office back to its Data.mdb (Engine=SQLite), the server's
// address kept in the file for reference. Throws when it cannot be written.
void writeFileEngine(const QString &programDir);

} // namespace ServerSettings
