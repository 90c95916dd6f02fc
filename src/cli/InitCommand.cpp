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
        out << "The office in " << QDir::toNativeSeparators(dir) << " is ready.\n";
        return 0;
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli init: " << error.description() << '\n';
        return 1;
    }
}
