#include "Command.h"

#include "core/app/OfficeSetup.h"
#include "core/common/QuorvaneError.h"

#include <QDir>

int runInit(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1) {
        err << "usage: quorvane-cli init DIR\n";
        return 2;
    }
    const QString dir = QDir(args.first()).absolutePath();
    try {
        const OfficeSetup::Result result = OfficeSetup::init(dir);
        for (const QString &name : result.created)
            out << "created  " << name << '\n';
        for (const QString &name : result.kept)
            out << "kept     " << name << " (already there)\n";
        const QString shown = QDir::toNativeSeparators(dir);
        if (!result.ready()) {
            for (const OfficeSetup::Unfit &file : result.unfit)
                err << "unusable " << file.name << ": " << file.why << '\n';
            err << "The office in " << shown << " is not ready. init never replaces a file: "
                << "move the files named above aside (a database that held data: restore it from "
                << "the newest copy in the Backup folder instead) and run quorvane-cli init \"" << shown
                << "\" again to lay them down anew.\n";
            return 1;
        }
        out << "The office in " << shown << " is ready.\n";
        return 0;
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli init: " << error.description() << '\n';
        return 1;
    }
}
