/*
 * Implements quorvane-cli export-clients. It takes an office folder and a target file, stops with
 * status 1 when refusal objects to the target, reads every client through ServerSettings::openData
 * read only, formats them with ClientCsvExport and writes the text to the file in one piece. The
 * connection is closed once at the end on every path.
 */
#include "Command.h"

#include "core/app/ServerSettings.h"
#include "core/app/Startup.h"
#include "core/clients/ClientCsvExport.h"
#include "core/common/OfficeFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The one connection name used here, closed at the end of runExportClients whatever happened.
const QString kConnection = QStringLiteral("quorvane-cli-export-clients");

// The file must be a new one or a comma-separated file: never a file of the
// office (its databases, settings and layouts lie in DIR), never a link.
QString refusal(const QString &office, const QString &target)
{
    const QFileInfo file(target);
    if (file.isSymLink())
        return QStringLiteral("The file %1 is a link; name the file itself.").arg(QDir::toNativeSeparators(target));
    if (file.isDir())
        return QStringLiteral("%1 is a folder; name a file.").arg(QDir::toNativeSeparators(target));
    // canonicalFilePath is empty for a folder that does not exist and resolves links, so a folder
    // reached through a link still compares equal to the office.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QStringLiteral("The folder of %1 does not exist.").arg(QDir::toNativeSeparators(target));
    // Inside the office only a name ending in .csv passes, without regard to case: "Data.mdb"
    // there is refused, "Clients.CSV" is allowed.
    const bool inOffice = folder == QFileInfo(office).canonicalFilePath();
    if (inOffice && file.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0) {
        return QStringLiteral("The file %1 belongs to the office in %2; choose another name (ending in .csv).")
            .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(office));
    }
    return {};
}

} // namespace

const CommandSyntax exportClientsSyntax{
    "export-clients",
    "DIR FILE",
    "write every client into a comma-separated file laid out as import reads it",
    "usage: quorvane-cli export-clients DIR FILE\n",
    {},
    "quorvane-cli export-clients ~/Quorvane clients.csv",
};

int runExportClients(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CommandLine line(exportClientsSyntax);
    if (!line.parse(args) || line.plain().size() != 2)
        return line.refuse(err, {});
    const QString office = QDir(line.plain().at(0)).absolutePath();
    const QString target = QFileInfo(line.plain().at(1)).absoluteFilePath();
    if (const QString refused = refusal(office, target); !refused.isEmpty()) {
        err << "quorvane-cli export-clients: " << refused << '\n';
        return 1;
    }
    int status = 0;
    try {
        ClientCsvExport::Result result;
        {
            const QSqlDatabase db = ServerSettings::openData(office, kConnection, Database::Access::ReadOnly);
            result = ClientCsvExport::write(db);
        }
        // An empty string means the file was written; anything else is the reason it was not, and
        // sets status 1.
        if (const QString failed = OfficeFiles::writeWhole(target, result.text, true); !failed.isEmpty()) {
            err << "quorvane-cli export-clients: " << QDir::toNativeSeparators(target)
                << " was not written: " << failed << '\n';
            status = 1;
        } else {
            out << "wrote " << result.clients << " client(s) to " << QDir::toNativeSeparators(target) << '\n';
        }
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli export-clients: " << error.description() << '\n';
        status = 1;
    }
    // Runs after success and after a thrown error alike, so a failed open still releases the name.
    Database::close(kConnection);
    return status;
}
