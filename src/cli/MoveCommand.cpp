/*
 * Runs the two commands that move an office's data between its Data.mdb and a PostgreSQL server.
 * Each checks its arguments, hands the absolute folder to OfficeMove, then prints the per-table
 * figures of the returned Result. A QuorvaneError becomes its description on err and exit code 1.
 */
#include "Command.h"

#include "core/app/OfficeMove.h"
#include "core/app/ServerSettings.h"
#include "core/common/QuorvaneError.h"

#include <QDir>

namespace {

void printFigures(const OfficeMove::Result &result, QTextStream &out)
{
    // Each table's row count, and its sum with two decimals, so a sum of 1234.5 prints as
    // "1234.50".
    for (const TableCopy::TableFigures &t : result.tables)
        out << "  " << t.table << ": " << t.rows << " rows, sum " << QString::number(t.sum, 'f', 2) << '\n';
}

} // namespace

const CommandSyntax moveToServerSyntax{
    "move-to-server",
    "DIR --host HOST --database NAME --user USER [--port PORT] [--sslmode MODE]",
    "copy the office's data into an empty PostgreSQL database that several desks share",
    "usage: quorvane-cli move-to-server DIR --host HOST --database NAME --user USER [--port PORT] "
    "[--sslmode MODE]\n"
    "The password, if the server asks for one, is read from ~/.pgpass or PGPASSWORD.\n",
    {
        {"--host", "HOST", "the server's name or address, or the folder of its socket"},
        {"--port", "PORT", "the server's port (5432 when not given)"},
        {"--database", "NAME", "an empty database on the server, made with createdb"},
        {"--user", "USER", "the server's user the desks log in as"},
        {"--sslmode", "MODE", "libpq's sslmode: disable, require, verify-full, ..."},
    },
    "quorvane-cli move-to-server ~/Quorvane --host db.office.lan --database quorvane --user clerk",
};

const CommandSyntax moveToFileSyntax{
    "move-to-file",
    "DIR",
    "copy the office's data back from its PostgreSQL server into its Data.mdb",
    "usage: quorvane-cli move-to-file DIR\n",
    {},
    "quorvane-cli move-to-file ~/Quorvane",
    true,
};

// A refusal from line.refuse returns before the office folder is touched.
int runMoveToServer(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CommandLine line(moveToServerSyntax);
    if (!line.parse(args) || line.plain().size() != 1)
        return line.refuse(err, {});
    Server::Address address;
    address.host = line.value("--host");
    address.database = line.value("--database");
    address.user = line.value("--user");
    address.sslmode = line.value("--sslmode");
    // Host, database and user are checked before the port, so when both are wrong the missing
    // option is the one reported.
    if (address.host.isEmpty() || address.database.isEmpty() || address.user.isEmpty())
        return line.refuse(err, QStringLiteral("--host, --database and --user are needed"));
    // Without --port, address.port is left as Server::Address sets it.
    if (line.isSet("--port")) {
        bool ok = false;
        // toInt clears ok for text such as "54x2", and a parsed 0 or 70000 is out of range; either
        // is refused.
        address.port = line.value("--port").toInt(&ok);
        if (!ok || address.port < 1 || address.port > 65535)
            return line.refuse(err, QStringLiteral("--port needs a port number (1 to 65535)"));
    }
    // A relative DIR is made absolute against the current directory before OfficeMove sees it.
    const QString dir = QDir(line.plain().first()).absolutePath();
    try {
        const OfficeMove::Result result = OfficeMove::toServer(dir, address);
        out << "moved to the " << Server::describe(address) << "; every table copied whole:\n";
        printFigures(result, out);
        out << "Config.ini names the server now; Data.mdb is kept as it was.\n";
        return 0;
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli move-to-server: " << error.description() << '\n';
        return 1;
    }
}

int runMoveToFile(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CommandLine line(moveToFileSyntax);
    if (!line.parse(args) || line.plain().size() != 1)
        return line.refuse(err, {});
    const QString dir = QDir(line.plain().first()).absolutePath();
    try {
        const OfficeMove::Result result = OfficeMove::toFile(dir);
        // The path shown is DIR joined with Data.mdb, written with the platform's separators.
        out << "moved back into " << QDir::toNativeSeparators(QDir(dir).filePath(QStringLiteral("Data.mdb")))
            << "; every table copied whole:\n";
        printFigures(result, out);
        // The kept-file line is printed only when the Result names one.
        if (!result.keptFile.isEmpty())
            out << "the former Data.mdb is kept as " << QDir::toNativeSeparators(result.keptFile) << '\n';
        return 0;
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli move-to-file: " << error.description() << '\n';
        return 1;
    }
}
