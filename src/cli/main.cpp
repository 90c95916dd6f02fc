#include "Command.h"
#include "Version.h"

#include "core/app/Startup.h"
#include "core/common/Allocator.h"
#include "core/common/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <array>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace {

constexpr std::array kCommands = {
    Command{"init", "DIR", "set up a new office in DIR (existing files are never touched)", runInit},
    Command{"words", "VALUE", "print an amount in words, between quotes so trailing blanks show", runWords},
    Command{"print", "DIR --pdf FILE [--clients all|N,N,...] [--date dd/mm/yyyy] [--paper NAME] [--profile PRINTER]",
            "print the forms of the current format for those clients into a PDF", runPrint},
    Command{"brokerage", "DIR --calculate ISSUE[,ISSUE...] [--issue ISSUE]...",
            "apply every brokerage rule of the named issues, as the calculation panel does", runBrokerage},
    Command{"backup", "DIR", "copy Data.mdb into DIR/Backup now (kept: 10 daily and 12 monthly copies)", runBackup},
    Command{"check", "DIR", "check the three databases of the office for damage, a verdict per file", runCheck},
    Command{"migrate", "DIR", "convert the Access databases of an older office in DIR (kept as .jet)",
            runMigrate},
    Command{"upgrade", "DIR", "bring the database in DIR to the current schema, as the program does at start",
            runUpgrade},
    Command{"import", "DIR FILE [--dry-run]",
            "add the clients of a comma-separated file to the office; --dry-run only checks", runImport},
    Command{"export-clients", "DIR FILE",
            "write every client into a comma-separated file laid out as import reads it", runExportClients},
    Command{"report",
            "DIR NAME --pdf FILE [--csv FILE] [--issues A,B] [--issue A]... [--brokers X,Y] [--broker X]...",
            "write a brokerage report (or PrintRecord, the printed forms) as a PDF and its rows as CSV",
            runReport},
    Command{"calibrate", "DIR --printer NAME (--landed1 X,Y --landed2 X,Y | --sheet FILE [--paper A4|Letter])",
            "keep a printer's offset and scale from where the calibration sheet's crosses landed (inches, or "
            "ending in mm), or write that sheet as a PDF",
            runCalibrate},
};

void printHelp(QTextStream &to)
{
    to << "quorvane-cli " << quorvane::version::major << '.' << quorvane::version::minor << '.'
       << quorvane::version::revision << ": office tasks for Quorvane\n\nusage:\n";
    for (const Command &c : kCommands)
        to << "  quorvane-cli " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    // The office's files hold clients' PAN, bank and address details: what
    // the program creates (an office, a backup, a PDF of forms) is for its
    // user alone.
    ::umask(S_IRWXG | S_IRWXO);
    Allocator::keepLargeBlocks();
    // Laying out forms and reports needs fonts, so `print` and `report` run a
    // GUI application; off screen unless told otherwise, as it shows no
    // window. `upgrade` needs the palette's text colour for the field rows it
    // makes.
    const bool needsFonts = argc > 1 && (qstrcmp(argv[1], "print") == 0 || qstrcmp(argv[1], "report") == 0 ||
                                         qstrcmp(argv[1], "upgrade") == 0 || qstrcmp(argv[1], "calibrate") == 0);
    if (needsFonts && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = needsFonts ? std::make_unique<QGuiApplication>(argc, argv)
                                                       : std::make_unique<QCoreApplication>(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printHelp(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out << "quorvane-cli " << quorvane::version::major << '.' << quorvane::version::minor << '.'
            << quorvane::version::revision << '\n';
        return 0;
    }
    const QString name = args.takeFirst();
    // Whatever a command writes (a PDF, a CSV, a backup), it is never a file
    // of the office it works on.
    if (name != QLatin1String("words") && !args.isEmpty() && !args.first().startsWith(QLatin1String("--")))
        WholeFile::protectOffice(args.first());
    for (const Command &c : kCommands) {
        if (name != QLatin1String(c.name))
            continue;
        const int status = c.run(args, out, err);
        // As the program warns at start; told after the command, since
        // init, migrate and upgrade make what they write private.
        if (name != QLatin1String("words") && !args.isEmpty()) {
            const QString warning = Startup::privacyWarning(QDir(args.first()).absolutePath());
            if (!warning.isEmpty()) {
                out.flush();
                err << "warning: " << warning << '\n';
            }
        }
        return status;
    }
    err << "quorvane-cli: unknown command \"" << name << "\"\n\n";
    printHelp(err);
    return 2;
}
