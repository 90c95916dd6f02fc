/*
 * Decides from Config.ini's [Server] section whether an office keeps its data on a server or in
 * its Data.mdb, and writes that choice back. read parses and validates the section; openData
 * relies on it to pick the server or the file, then checks the opened data. write and
 * writeFileEngine change the section through put, which turns a refused write into a QuorvaneError
 * naming the file.
 */
#include "core/app/ServerSettings.h"

#include "core/app/SettingsFiles.h"
#include "core/app/Startup.h"
#include "core/common/QuorvaneError.h"

#include <QDir>
#include <QFileInfo>

namespace ServerSettings {

namespace {

const QString kSource = QStringLiteral("Config.ini");

// WriteVal gives false when the file cannot be written, and this turns that into a thrown error. A
// value holding a line break makes WriteVal throw on its own before anything is written.
void put(const Settings &config, const QString &key, const QString &value)
{
    if (!config.WriteVal(Section, key, value))
        throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                            QStringLiteral("\"%1\" cannot be written.").arg(QDir::toNativeSeparators(config.iniFile())));
}

} // namespace

std::optional<Server::Address> read(const QString &programDir)
{
    const QString path = SettingsFiles::pathIn(programDir, SettingsFiles::ConfigIni);
    // With no Config.ini the office runs on its file, so a missing file is not an error.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const Settings config(path);
    const QString engine = config.ReadVal(Section, EngineKey).trimmed();
    // The engine name is matched without regard to case, so "sqlite" or an empty Engine= both mean
    // Data.mdb.
    if (engine.isEmpty() || engine.compare(Sqlite, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // Any other engine stops start-up. Only the first 40 characters are echoed, which keeps a
    // damaged line from flooding the message.
    if (engine.compare(PostgreSql, Qt::CaseInsensitive) != 0)
        throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                            QStringLiteral("Config.ini names the engine \"%1\" in its section [Server]; Quorvane "
                                           "knows Engine=PostgreSQL and Engine=SQLite.")
                                .arg(engine.left(40)));
    Server::Address address;
    address.host = config.ReadVal(Section, HostKey).trimmed();
    address.database = config.ReadVal(Section, DatabaseKey).trimmed();
    address.user = config.ReadVal(Section, UserKey).trimmed();
    address.sslmode = config.ReadVal(Section, SslModeKey).trimmed();
    // Port may be left out, and then address.port keeps the value Server::Address starts with. A
    // given port must parse whole and lie between 1 and 65535: "5432" passes, while "0", "70000"
    // or "5432x" throw.
    if (const QString port = config.ReadVal(Section, PortKey).trimmed(); !port.isEmpty()) {
        bool ok = false;
        address.port = port.toInt(&ok);
        if (!ok || address.port < 1 || address.port > 65535)
            throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                                QStringLiteral("Config.ini gives the port \"%1\" in its section [Server], which is "
                                               "not a port number (1 to 65535).")
                                    .arg(port.left(40)));
    }
    if (address.database.isEmpty())
        throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                            QStringLiteral("Config.ini names no Database in its section [Server]."));
    return address;
}

QSqlDatabase openData(const QString &programDir, const QString &connectionName, Database::Access access)
{
    // Only a server section that read() accepted takes this branch; a nullopt falls through to the
    // file.
    if (const std::optional<Server::Address> server = read(programDir)) {
        QSqlDatabase db = Server::open(*server, connectionName, access);
        // At most the first three problems are quoted, joined by "; ".
        if (const QStringList found = Database::problems(db, true); !found.isEmpty())
            throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                                QStringLiteral("The office's %1 cannot be used: %2")
                                    .arg(Server::describe(*server), found.mid(0, 3).join(QStringLiteral("; "))));
        return db;
    }
    const QString dataFile = QDir(programDir).filePath(Database::DataFile);
    QSqlDatabase db = Database::open(dataFile, connectionName, access);
    Startup::quickCheck(db, dataFile);
    return db;
}

void write(const QString &programDir, const Server::Address &address)
{
    // A missing Config.ini is created here with only its [Server] section and an Engine key.
    const Settings config = SettingsFiles::open(programDir, SettingsFiles::ConfigIni, Section, EngineKey, PostgreSql);
    put(config, HostKey, address.host);
    put(config, PortKey, QString::number(address.port));
    put(config, DatabaseKey, address.database);
    put(config, UserKey, address.user);
    put(config, SslModeKey, address.sslmode);
    // The engine last: a file cut short by a failure still names the file engine.
    put(config, EngineKey, PostgreSql);
}

void writeFileEngine(const QString &programDir)
{
    // Only Engine is rewritten, so Host, Port and the other keys stay as they were.
    const Settings config = SettingsFiles::open(programDir, SettingsFiles::ConfigIni, Section, EngineKey, Sqlite);
    put(config, EngineKey, Sqlite);
}

} // namespace ServerSettings
