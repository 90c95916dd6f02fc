#include "Command.h"
#include "Version.h"

#include <QCoreApplication>

#include <array>
#include <cstdio>

namespace {

constexpr std::array kCommands = {
    Command{"init", "DIR", "set up a new office in DIR (existing files are never touched)", runInit},
    Command{"words", "VALUE", "print an amount in words, between quotes so trailing blanks show", runWords},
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
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printHelp(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const Command &c : kCommands) {
        if (name == QLatin1String(c.name))
            return c.run(args, out, err);
    }
    err << "quorvane-cli: unknown command \"" << name << "\"\n\n";
    printHelp(err);
    return 2;
}
