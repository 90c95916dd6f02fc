/*
 * Implements quorvane-cli init. It first recovers any interrupted Jet conversion, then lets
 * OfficeSetup::init lay down missing files while keeping existing ones, and prints what was
 * created, updated or kept. When a file is unfit it names each on err and returns 1. Otherwise it
 * says whether a kept Data.mdb still needs migrate and upgrade, needs only upgrade, or whether the
 * office is ready, returning 0 in each case.
 */
#include "Command.h"

#include "core/app/OfficeSetup.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/migration/JetMigration.h"
#include "core/migration/UpgradeChain.h"

#include <QDir>
#include <QUuid>

namespace {

// Whether the main database init kept is of an older version. Read only:
// init never changes a database it did not make.
bool keptDatabaseIsOlder(const QString &dir)
{
    // A fresh uuid-based name, so this open cannot clash with any other connection the process
    // holds.
    const QString connection = QStringLiteral("init-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool older = false;
    {
        QSqlDatabase db =
            Database::open(QDir(dir).filePath(Database::DataFile), connection, Database::Access::ReadOnly);
        older = UpgradeChain::isDue(db, dir);
    }
    Database::close(connection);
    return older;
}

} // namespace

const CommandSyntax initSyntax{
    "init",
    "DIR",
    "set up a new office in DIR (existing files are never touched)",
    "usage: quorvane-cli init DIR\n",
    {},
    "quorvane-cli init ~/Quorvane",
    true,
};

int runInit(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CommandLine line(initSyntax);
    if (!line.parse(args) || line.plain().size() != 1)
        return line.refuse(err, {});
    const QString dir = QDir(line.plain().first()).absolutePath();
    try {
        // A conversion stopped between its renames leaves no Data.mdb: init
        // must not take that for a new office and lay down an empty one.
        for (const QString &line : JetMigration::recoverInterrupted(dir))
            out << line << '\n';
        // Runs only after recovery, so a Data.mdb restored by it is kept rather than replaced by
        // an empty one.
        const OfficeSetup::Result result = OfficeSetup::init(dir);
        for (const QString &name : result.created)
            out << "created  " << name << '\n';
        for (const QString &name : result.updated)
            out << "updated  " << name << " (as shipped before: replaced by this version's copy)\n";
        for (const QString &name : result.kept)
            out << "kept     " << name << " (already there)\n";
        const QString shown = QDir::toNativeSeparators(dir);
        // When not ready, every unfit file is named on err and status 1 is returned before any
        // version check.
        if (!result.ready()) {
            for (const OfficeSetup::Unfit &file : result.unfit)
                err << "unusable " << file.name << ": " << file.why << '\n';
            err << "The office in " << shown << " is not ready. init never replaces a file: "
                << "move the files named above aside (a database that held data: restore it from "
                << "the newest copy in the Backup folder instead) and run quorvane-cli init \"" << shown
                << "\" again to lay them down anew.\n";
            return 1;
        }
        // A kept Jet file stops here with status 0 and advice to migrate, then upgrade;
        // keptDatabaseIsOlder is never called on it.
        if (result.kept.contains(Database::DataFile) && Database::kindOf(QDir(dir).filePath(Database::DataFile)) ==
                                                            Database::FileKind::Jet) {
            out << Database::DataFile << " is a Microsoft Access (Jet) database of the older program: run "
                << "quorvane-cli migrate \"" << shown << "\", then quorvane-cli upgrade \"" << shown << "\".\n";
            return 0;
        }
        // Reached only for a kept, non-Jet Data.mdb; a newly created one skips the version check
        // and is reported ready.
        if (result.kept.contains(Database::DataFile) && keptDatabaseIsOlder(dir)) {
            out << Database::DataFile << " is of an older version. The office in " << shown
                << " is ready once it is upgraded: run quorvane-cli upgrade \"" << shown
                << "\" (starting Quorvane there does the same).\n";
            return 0;
        }
        out << "The office in " << shown << " is ready.\n";
        return 0;
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli init: " << error.description() << '\n';
        return 1;
    }
}
