/*
 * Converts every Access database that JetMigration finds in one folder, printing each file's
 * tables and row counts as they are copied. Interrupted earlier conversions are recovered first,
 * then each file is migrated in turn and its kept copy is named. Any QuorvaneError ends the run
 * with exit code 1.
 */
#include "Command.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/migration/JetMigration.h"

#include <QDir>
#include <QFileInfo>

const CommandSyntax migrateSyntax{
    "migrate",
    "DIR",
    "convert the Access databases of an older office in DIR (kept as .jet)",
    "usage: quorvane-cli migrate DIR\n",
    {},
    "quorvane-cli migrate ~/OldOffice",
    true,
};

int runMigrate(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CommandLine line(migrateSyntax);
    if (!line.parse(args) || line.plain().size() != 1)
        return line.refuse(err, {});
    const QString dir = QDir(line.plain().first()).absolutePath();
    if (!QFileInfo(dir).isDir()) {
        err << "quorvane-cli migrate: the folder \"" << QDir::toNativeSeparators(dir)
            << "\" does not exist.\n";
        return 2;
    }
    QStringList files;
    try {
        // Recovery runs before jetFilesIn, so the list of files is taken from the folder as
        // recovery left it.
        for (const QString &line : JetMigration::recoverInterrupted(dir))
            out << line << '\n';
        files = JetMigration::jetFilesIn(dir);
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli migrate: " << error.description() << '\n';
        return 1;
    }
    if (files.isEmpty()) {
        // With nothing to convert, a folder without Data.mdb is an error (1), while a folder that
        // holds one but no Access file to convert is not (0).
        if (!QFileInfo::exists(QDir(dir).filePath(Database::DataFile))) {
            err << "quorvane-cli migrate: there is no Data.mdb in " << QDir::toNativeSeparators(dir) << ".\n";
            return 1;
        }
        out << "No Access database to convert in " << QDir::toNativeSeparators(dir) << ".\n";
        return 0;
    }
    for (const QString &path : files) {
        out << QFileInfo(path).fileName() << '\n';
        // Flushed so each file's name shows before its tables are copied.
        out.flush();
        try {
            JetMigration::migrate(path, [&](const JetMigration::TableCopied &t) {
                // The noun follows the count, so 1 prints "1 row" and 0 or 2 print "rows".
                out << "  " << t.table << ": " << t.rows << (t.rows == 1 ? " row" : " rows") << '\n';
                out.flush();
            });
        } catch (const QuorvaneError &error) {
            // A failure stops the whole run: files after this one are not tried.
            err << "quorvane-cli migrate: " << error.description() << '\n';
            return 1;
        }
        out << "  kept the Access file as " << QFileInfo(JetMigration::keptName(path)).fileName() << '\n';
    }
    out << "Now run: quorvane-cli upgrade \"" << QDir::toNativeSeparators(dir) << "\"\n";
    return 0;
}
