#include "Command.h"

#include "core/clients/ClientCsvImport.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char *const kUsage = "usage: quorvane-cli import DIR FILE [--dry-run]\n";
const QString kConnection = QStringLiteral("quorvane-cli-import");

QString lineList(const QList<int> &lines)
{
    QStringList numbers;
    numbers.reserve(lines.size());
    for (int line : lines)
        numbers << QString::number(line);
    return numbers.join(QStringLiteral(", "));
}

void report(const ClientCsvImport::Summary &s, bool dryRun, QTextStream &out)
{
    out << "read as " << s.encoding << ", " << s.clientLines << " client line(s)\n";
    out << (dryRun ? "would import " : "imported ") << s.imported << " client(s)";
    if (s.imported > 0)
        out << ", serial numbers " << s.firstSrNo << " to " << s.lastSrNo;
    out << '\n';
    out << (dryRun ? "would skip " : "skipped ") << s.skipped.size() << " line(s)";
    if (!s.skipped.isEmpty())
        out << " missing a name, participant, account number, address or city: " << lineList(s.skipped);
    out << '\n';
    if (dryRun)
        out << "nothing stored (--dry-run)\n";
}

} // namespace

int runImport(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList positional;
    bool dryRun = false;
    for (const QString &a : args) {
        if (a == QLatin1String("--dry-run")) {
            dryRun = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            err << "quorvane-cli import: unknown option " << a << '\n' << kUsage;
            return 2;
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2) {
        err << kUsage;
        return 2;
    }
    const QString dataFile = QDir(positional.at(0)).filePath(Database::DataFile);
    const QString csv = QFileInfo(positional.at(1)).absoluteFilePath();
    int status = 0;
    try {
        const auto summary =
            ClientCsvImport(Database::open(dataFile, kConnection))
                .run(csv, dryRun ? ClientCsvImport::Mode::DryRun : ClientCsvImport::Mode::Store);
        report(summary, dryRun, out);
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli import: " << error.description() << "\nnothing was stored\n";
        status = 1;
    }
    Database::close(kConnection);
    return status;
}
