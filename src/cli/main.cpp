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

const std::array kCommands = {
    Command{initSyntax, runInit},
    Command{wordsSyntax, runWords},
    Command{printSyntax, runPrint},
    Command{brokerageSyntax, runBrokerage},
    Command{backupSyntax, runBackup},
    Command{checkSyntax, runCheck},
    Command{migrateSyntax, runMigrate},
    Command{upgradeSyntax, runUpgrade},
    Command{importSyntax, runImport},
    Command{exportClientsSyntax, runExportClients},
    Command{reportSyntax, runReport},
    Command{calibrateSyntax, runCalibrate},
    Command{moveToServerSyntax, runMoveToServer},
    Command{moveToFileSyntax, runMoveToFile},
};

void printHelp(QTextStream &to)
{
    to << "quorvane-cli " << quorvane::version::major << '.' << quorvane::version::minor << '.'
       << quorvane::version::revision << ": office tasks for Quorvane\n\nusage:\n";
    for (const Command &c : kCommands)
        to << "  quorvane-cli " << c.syntax.name << ' ' << c.syntax.arguments << "\n      " << c.syntax.summary
           << '\n';
    to << "  quorvane-cli help COMMAND\n      show a command's options, with an example\n";
}

const Command *command(const QString &name)
{
    for (const Command &c : kCommands) {
        if (name == QLatin1String(c.syntax.name))
            return &c;
    }
    return nullptr;
}

int unknownCommand(const QString &name, QTextStream &err)
{
    err << "quorvane-cli: unknown command \"" << name << "\"\n\n";
    printHelp(err);
    return 2;
}

// `help` alone is the overall help; `help COMMAND` that command's.
int help(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty()) {
        printHelp(out);
        return 0;
    }
    if (args.size() > 1) {
        err << "usage: quorvane-cli help [COMMAND]\n";
        return 2;
    }
    const Command *c = command(args.first());
    if (!c)
        return unknownCommand(args.first(), err);
    CommandLine::printHelp(c->syntax, out);
    return 0;
}

// Run outside a desktop session (cron, ssh, a service account) Qt's font
// setup warns that XDG_RUNTIME_DIR is unset and goes on with a folder of its
// own. That says nothing about the command, and a script reading the error
// output must see only what the command has to say.
QtMessageHandler g_nextHandler = nullptr;

void dropRuntimeFolderNotice(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    g_nextHandler(type, context, message);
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
    g_nextHandler = qInstallMessageHandler(dropRuntimeFolderNotice);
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
    if (name == QLatin1String("help"))
        return help(args, out, err);
    const Command *c = command(name);
    if (!c)
        return unknownCommand(name, err);
    // Whatever a command writes (a PDF, a CSV, a backup), it is never a file
    // of the office it works on.
    if (name != QLatin1String("words") && !args.isEmpty() && !args.first().startsWith(QLatin1String("--")))
        WholeFile::protectOffice(args.first());
    const int status = c->run(args, out, err);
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
