#include "Command.h"

#include "core/app/OfficeSetup.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/formats/FieldRow.h"
#include "core/migration/UpgradeChain.h"
#include "core/report/ShippedReports.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QUuid>

const CommandSyntax upgradeSyntax{
    "upgrade",
    "DIR",
    "bring the database in DIR to the current schema, as the program does at start",
    "usage: quorvane-cli upgrade DIR\n",
    {},
    "quorvane-cli upgrade ~/Quorvane",
    true,
};

int runUpgrade(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CommandLine line(upgradeSyntax);
    if (!line.parse(args) || line.plain().size() != 1)
        return line.refuse(err, {});
    const QString dir = QDir(line.plain().first()).absolutePath();
    const QString connection =
        QStringLiteral("upgrade-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool failed = false;
    try {
        QSqlDatabase db = Database::open(QDir(dir).filePath(Database::DataFile), connection);
        // The rows the steps make take the palette's button-text colour, as
        // on the screen.
        const QColor text = QGuiApplication::palette().color(QPalette::ButtonText);
        UpgradeChain::Options options;
        options.programDir = dir;
        options.textColour = FieldRow::colourOf(text.red(), text.green(), text.blue());
        options.report = [&](const UpgradeNotice &notice) {
            QString line = notice.text;
            line.replace(QStringLiteral("\r\n"), QStringLiteral(": "));
            if (notice.kind == UpgradeNotice::Kind::Error) {
                failed = true;
                out.flush();
                err << line << '\n';
                err.flush();
            } else {
                out << line << '\n';
            }
        };
        for (const QString &name : ShippedReports::refreshAll(dir))
            out << "updated  " << name << " (as shipped before: replaced by this version's copy)\n";
        const bool due = UpgradeChain::isDue(db, dir);
        UpgradeChain::Result result = UpgradeChain::run(db, options);
        // The program opens the second library at start; an office that
        // lost it (or never had it) gets an empty one, as a new office has.
        const QString second = QDir(dir).filePath(Database::SecondLibraryFile);
        if (!QFileInfo::exists(second)) {
            OfficeSetup::createDatabase(second, Schema::createPlainLibrary);
            result.created << second;
        }
        for (const QString &made : result.created)
            out << "created  " << QDir::toNativeSeparators(made) << '\n';
        if (!due) {
            out << "The database in " << QDir::toNativeSeparators(dir) << " is current.\n";
        } else {
            for (const QString &copy : result.backups)
                out << "backup   " << QDir::toNativeSeparators(copy) << '\n';
            failed = failed || result.failed;
        }
    } catch (const QuorvaneError &error) {
        Database::close(connection);
        out.flush();
        err << "quorvane-cli upgrade: " << error.description() << '\n';
        return 1;
    }
    Database::close(connection);
    return failed ? 1 : 0;
}
