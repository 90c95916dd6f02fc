#include "Command.h"

#include "core/app/ServerSettings.h"
#include "core/app/Startup.h"
#include "core/clients/ClientCsvImport.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kConnection = QStringLiteral("quorvane-cli-import");

void report(const ClientCsvImport::Summary &s, bool dryRun, QTextStream &out)
{
    out << "read as " << s.encoding << ", " << s.clientLines << " client line(s)\n";
    out << (dryRun ? "would import " : "imported ") << s.imported << " client(s)";
    if (s.imported > 0)
        out << ", serial numbers " << s.firstSrNo << " to " << s.lastSrNo;
    out << '\n';
    out << (dryRun ? "would skip " : "skipped ") << s.skipped.size() << " line(s)\n";
    for (const QString &reason : ClientCsvImport::skippedByReason(s.skipped))
        out << "  " << reason << '\n';
    for (const ClientCsvImport::UnknownCode &code : s.unknownCodes)
        out << code.text() << '\n';
    if (dryRun)
        out << "nothing stored (--dry-run)\n";
}

} // namespace

const CommandSyntax importSyntax{
    "import",
    "DIR FILE [--dry-run]",
    "add the clients of a comma-separated file to the office; --dry-run only checks",
    "usage: quorvane-cli import DIR FILE [--dry-run]\n",
    {{"--dry-run", nullptr, "check the file and tell what would be imported; store nothing"}},
    "quorvane-cli import ~/Quorvane clients.csv --dry-run",
};

int runImport(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CommandLine line(importSyntax);
    if (!line.parse(args))
        return line.refuse(err, line.error());
    const QStringList &positional = line.plain();
    if (positional.size() != 2)
        return line.refuse(err, {});
    const bool dryRun = line.isSet("--dry-run");
    const QString csv = QFileInfo(positional.at(1)).absoluteFilePath();
    int status = 0;
    try {
        // A dry run only reads: opened read only, the file stays as it was,
        // journal mode included.
        // A damaged database is not written into (nor promised an import):
        // the same check as the program's start, which names the copy to
        // restore. An office on a server imports into the server.
        QSqlDatabase db = ServerSettings::openData(positional.at(0), kConnection,
                                                   dryRun ? Database::Access::ReadOnly : Database::Access::ReadWrite);
        const auto summary =
            ClientCsvImport(db).run(csv, dryRun ? ClientCsvImport::Mode::DryRun : ClientCsvImport::Mode::Store);
        report(summary, dryRun, out);
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli import: " << error.description() << "\nnothing was stored\n";
        status = 1;
    }
    Database::close(kConnection);
    return status;
}
