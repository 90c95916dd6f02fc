/*
 * Chooses a free backup path in the Backup folder beside a format library file, then has
 * DatabaseCopy write the open library there; pathFor only picks the name and copy does the
 * writing.
 */
#include "core/formats/LibraryBackup.h"

#include "core/data/DatabaseCopy.h"

#include <QDir>
#include <QFileInfo>

namespace LibraryBackup {

QString pathFor(const QString &libraryFile, const QDateTime &now)
{
    const QFileInfo library(libraryFile);
    const QDir folder(library.absoluteDir().filePath(QStringLiteral("Backup")));
    const QString stem =
        library.completeBaseName() + QLatin1Char('-') + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder.filePath(stem + QStringLiteral(".mdb"));
    // Counting up from 2 until no file has the name keeps a backup taken earlier in the same
    // second from being overwritten.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(stem + QStringLiteral("-%1.mdb").arg(n));
    return path;
}

QString copy(const QSqlDatabase &library, const QDateTime &now)
{
    const QString path = pathFor(library.databaseName(), now);
    DatabaseCopy::writeTo(library, path);
    return path;
}

} // namespace LibraryBackup
