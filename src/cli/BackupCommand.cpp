/*
 * Implements the backup and check subcommands of quorvane-cli. Both take exactly one office folder
 * through officeFolder, then use ServerSettings to decide whether the office's data lie on a
 * server or in Data.mdb. backup writes one copy, either as a server dump or with
 * Backups::takeDaily on the file. check opens each database read only, lists its problems and
 * prints one verdict line per database, returning 1 if any is unsound. Every open uses the one
 * connection name kConnection and closes it afterwards, on errors too, so the next open can reuse
 * the name.
 */
#include "Command.h"

#include "core/app/ServerSettings.h"
#include "core/app/SettingsFiles.h"
#include "core/app/Startup.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Backups.h"
#include "core/data/Database.h"

#include <QDir>
#include <QFileInfo>

namespace {

// One connection name for every open in this file; each use is closed before the next open.
const QString kConnection = QStringLiteral("quorvane-cli.check");

// The three databases of the office in `dir`, the first library where
// Config.ini says it is.
QStringList officeDatabases(const QString &dir)
{
    // Starts from the default library file name; a nonempty location written in Config.ini's
    // import-database section replaces it before Startup::libraryPath combines it with dir.
    QString location = Database::LibraryFile;
    const QString config = SettingsFiles::pathIn(dir, SettingsFiles::ConfigIni);
    if (QFileInfo::exists(config)) {
        const QString written =
            Settings(config).readValue(SettingsFiles::ImportDatabaseSection, SettingsFiles::LocationKey);
        if (!written.isEmpty())
            location = written;
    }
    // The data file must come first: runCheck drops it with removeFirst when the office is on a
    // server.
    return {QDir(dir).filePath(Database::DataFile), Startup::libraryPath(dir, location),
            QDir(dir).filePath(Database::SecondLibraryFile)};
}

// The office folder, the one argument of `syntax`; refused (status 2)
// when there is not exactly one.
int officeFolder(const CommandSyntax &syntax, const QStringList &args, QString &dir, QTextStream &err)
{
    CommandLine line(syntax);
    // Unparseable arguments, or any count of plain arguments other than one, give refuse's status
    // 2 and the usage only, since no reason is passed.
    if (!line.parse(args) || line.plain().size() != 1)
        return line.refuse(err, {});
    // dir is set only on success; a nonzero return means the caller must not use it.
    dir = QDir(line.plain().first()).absolutePath();
    return 0;
}

} // namespace

const CommandSyntax backupSyntax{
    "backup",
    "DIR",
    "copy Data.mdb into DIR/Backup now (kept: 10 daily and 12 monthly copies)",
    "usage: quorvane-cli backup DIR\n",
    {},
    "quorvane-cli backup ~/Quorvane",
    true,
};

const CommandSyntax checkSyntax{
    "check",
    "DIR",
    "check the three databases of the office for damage, a verdict per file",
    "usage: quorvane-cli check DIR\n",
    {},
    "quorvane-cli check ~/Quorvane",
    true,
};

int runBackup(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString dir;
    if (const int refused = officeFolder(backupSyntax, args, dir, err))
        return refused;
    const QString path = QDir(dir).filePath(Database::DataFile);
    try {
        // A server setting means the dump is taken from the server and Data.mdb is not touched at
        // all.
        if (const auto server = ServerSettings::read(dir)) {
            QString copy;
            {
                const QSqlDatabase db = Server::open(*server, kConnection, Database::Access::ReadOnly);
                copy = Backups::dumpServer(db, dir, QDate::currentDate(), true, server->sslmode);
            }
            Database::close(kConnection);
            out << "backup written to " << QDir::toNativeSeparators(copy) << '\n';
            return 0;
        }
        // A mistyped folder gets no Backup folder made in it.
        if (Database::kindOf(path) == Database::FileKind::Missing)
            throw QuorvaneError(ErrorNumber::FileNotFound, QStringLiteral("backup"),
                                QStringLiteral("There is no office in %1: run quorvane-cli init first.")
                                    .arg(QDir::toNativeSeparators(dir)));
        // Runs on the file before takeDaily copies it, as runCheck also does before opening each
        // file.
        Database::finishInterruptedWrite(path);
        const QString copy = Backups::takeDaily(path, QDate::currentDate(), true);
        out << "backup written to " << QDir::toNativeSeparators(copy) << '\n';
        return 0;
    } catch (const QuorvaneError &error) {
        Database::close(kConnection);
        err << "quorvane-cli backup: " << error.description() << '\n';
        return 1;
    }
}

int runCheck(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString dir;
    if (const int refused = officeFolder(checkSyntax, args, dir, err))
        return refused;
    // Starts true; any server problem, database problem or thrown error turns it false, and the
    // exit status is 0 only if it stays true.
    bool allSound = true;
    QStringList files = officeDatabases(dir);
    try {
        if (const auto server = ServerSettings::read(dir)) {
            // The office's data lie on the server; its Data.mdb is no longer read.
            files.removeFirst();
            QStringList found;
            {
                const QSqlDatabase db = Server::open(*server, kConnection, Database::Access::ReadOnly);
                found = Database::problems(db, false);
            }
            Database::close(kConnection);
            out << Server::describe(*server) << ": "
                << (found.isEmpty() ? QStringLiteral("ok") : found.mid(0, 5).join(QStringLiteral("; "))) << '\n';
            allSound = found.isEmpty();
        }
    } catch (const QuorvaneError &error) {
        Database::close(kConnection);
        allSound = false;
        // A server error is printed to out as the server's verdict line, and the files are still
        // checked after it.
        out << "server: " << error.description() << '\n';
    }
    // Each file is checked on its own: an error in one is reported on that file's line and the
    // loop goes on with the next.
    for (const QString &path : std::as_const(files)) {
        const QString shown = QDir::toNativeSeparators(path);
        try {
            Database::finishInterruptedWrite(path);
            QStringList found;
            {
                const QSqlDatabase db = Database::open(path, kConnection, Database::Access::ReadOnly);
                found = Database::problems(db, false);
            }
            Database::close(kConnection);
            if (found.isEmpty()) {
                out << shown << ": ok\n";
            } else {
                allSound = false;
                // Database::damaged is given the path and the first five problems to form this
                // file's verdict text.
                out << shown << ": " << Database::damaged(path, found.mid(0, 5).join(QStringLiteral("; ")))
                    << '\n';
            }
        } catch (const QuorvaneError &error) {
            Database::close(kConnection);
            allSound = false;
            out << shown << ": " << error.description() << '\n';
        }
    }
    return allSound ? 0 : 1;
}
