/*
 * Copies an office's databases into its Backup folder before a schema upgrade. The main database
 * is copied through the caller's open connection, and the library through a read-only connection
 * of its own. Each copy is written under a ".part" name and renamed only when complete. Every
 * failure surfaces as one "Backup" refusal that says nothing has changed.
 */
#include "core/migration/UpgradeBackup.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/DatabaseCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

namespace {

const QString kSource = QStringLiteral("Backup");

[[noreturn]] void refuse(const QString &what)
{
    throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                        QStringLiteral("The database has not been upgraded: %1. Nothing has been changed; "
                                       "make room or give write access to the folder and start again.")
                            .arg(what));
}

// Copies the database open as `db` into `to`, under a passing name first, so
// a half-written copy never looks like a backup. SQLite writes the copy from
// what the connection reads, log included: the file itself is never opened.
void copyInto(const QSqlDatabase &db, const QString &to)
{
    // A ".part" file left by an earlier failed attempt is removed first, so writeTo starts from
    // nothing.
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    try {
        DatabaseCopy::writeTo(db, part);
    } catch (const QuorvaneError &error) {
        QFile::remove(part);
        refuse(QStringLiteral("the backup copy \"%1\" cannot be written (%2)")
                   .arg(QDir::toNativeSeparators(to), error.description()));
    }
    // The rename comes only after the copy is complete. The target name was chosen free by
    // write(), so nothing is replaced.
    if (!QFile::rename(part, to)) {
        QFile::remove(part);
        refuse(QStringLiteral("the backup copy \"%1\" cannot be moved into place")
                   .arg(QDir::toNativeSeparators(to)));
    }
}

} // namespace

namespace UpgradeBackup {

QStringList write(const QString &programDir, QSqlDatabase &mainDb, const QDateTime &when)
{
    const QDir dir(programDir);
    const QString backupDir = dir.filePath(QStringLiteral("Backup"));
    if (!QDir().mkpath(backupDir))
        refuse(QStringLiteral("the folder \"%1\" cannot be made").arg(QDir::toNativeSeparators(backupDir)));

    QStringList written;
    for (const QString &file : {Database::DataFile, Database::LibraryFile}) {
        const QString from = dir.filePath(file);
        // A library of another kind is no SQLite file the upgrade can change.
        if (file != Database::DataFile && Database::kindOf(from) != Database::FileKind::Sqlite)
            continue;
        const QFileInfo info(file);
        // The stamp has no colons, so the file name is valid on every platform, e.g. "Import
        // 2026-12-15 093000.mdb".
        const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
        QString to = QDir(backupDir).filePath(
            QStringLiteral("%1 %2.%3").arg(info.completeBaseName(), stamp, info.suffix()));
        // A taken name gets a counter starting at 2, e.g. "Data 2026-12-15 093000 (2).mdb", then
        // (3), until the name is free.
        for (int n = 2; QFileInfo::exists(to); ++n)
            to = QDir(backupDir).filePath(QStringLiteral("%1 %2 (%3).%4")
                                              .arg(info.completeBaseName(), stamp)
                                              .arg(n)
                                              .arg(info.suffix()));
        if (file == Database::DataFile) {
            copyInto(mainDb, to);
        } else {
            const QString name =
                QStringLiteral("upgrade-backup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
            try {
                {
                    const QSqlDatabase library = Database::open(from, name, Database::Access::ReadOnly);
                    copyInto(library, to);
                }
                Database::close(name);
            } catch (const QuorvaneError &error) {
                Database::close(name);
                // A refusal from copyInto already carries this source and its wording, so it
                // passes through unchanged. Other errors, such as a failed open, are wrapped to
                // name the library.
                if (error.source() == kSource)
                    throw;
                refuse(QStringLiteral("\"%1\" cannot be read for its backup copy (%2)")
                           .arg(QDir::toNativeSeparators(from), error.description()));
            }
        }
        written << to;
    }
    return written;
}

} // namespace UpgradeBackup
