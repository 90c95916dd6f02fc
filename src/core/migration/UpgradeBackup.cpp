#include "core/migration/UpgradeBackup.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"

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

// Writes the committed pages of a write-ahead log into the database file.
void checkpoint(QSqlDatabase &db, const QString &file)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !query.next() ||
        query.value(0).toInt() != 0)
        refuse(QStringLiteral("\"%1\" could not be made ready for its backup copy").arg(file));
}

void checkpointFile(const QString &path)
{
    if (Database::kindOf(path) != Database::FileKind::Sqlite)
        return;
    const QString name =
        QStringLiteral("upgrade-backup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = Database::open(path, name);
        checkpoint(db, QFileInfo(path).fileName());
    }
    Database::close(name);
}

} // namespace

namespace UpgradeBackup {

QStringList write(const QString &programDir, QSqlDatabase &mainDb, const QDateTime &when)
{
    const QDir dir(programDir);
    const QString backupDir = dir.filePath(QStringLiteral("Backup"));
    if (!QDir().mkpath(backupDir))
        refuse(QStringLiteral("the folder \"%1\" cannot be made").arg(QDir::toNativeSeparators(backupDir)));

    checkpoint(mainDb, Database::DataFile);
    const QString library = dir.filePath(Database::LibraryFile);
    if (QFileInfo::exists(library))
        checkpointFile(library);

    QStringList written;
    for (const QString &file : {Database::DataFile, Database::LibraryFile}) {
        const QString from = dir.filePath(file);
        if (file != Database::DataFile && !QFileInfo::exists(from))
            continue;
        const QFileInfo info(file);
        const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
        QString to = QDir(backupDir).filePath(
            QStringLiteral("%1 %2.%3").arg(info.completeBaseName(), stamp, info.suffix()));
        for (int n = 2; QFileInfo::exists(to); ++n)
            to = QDir(backupDir).filePath(QStringLiteral("%1 %2 (%3).%4")
                                              .arg(info.completeBaseName(), stamp)
                                              .arg(n)
                                              .arg(info.suffix()));
        // Copied under a passing name first, so a half-written copy never
        // looks like a backup.
        const QString part = to + QStringLiteral(".part");
        QFile::remove(part);
        QFile source(from);
        if (!source.copy(part) || !QFile::rename(part, to)) {
            const QString why = source.errorString();
            QFile::remove(part);
            refuse(QStringLiteral("the backup copy \"%1\" cannot be written (%2)")
                       .arg(QDir::toNativeSeparators(to), why));
        }
        written << to;
    }
    return written;
}

} // namespace UpgradeBackup
