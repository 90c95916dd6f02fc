#include "core/data/DatabaseCopy.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Dialect.h"

#include <QDir>
#include <QFileInfo>

namespace DatabaseCopy {

void writeTo(const QSqlDatabase &db, const QString &path)
{
    const QString source = QStringLiteral("Database copy");
    const QFileInfo target(path);
    // A server's database is no file to copy into another: its copies are
    // pg_dump's, taken by the daily backup and by quorvane-cli backup.
    if (Dialect::onServer(db)) {
        throw QuorvaneError(
            ErrorNumber::InvalidArgument, source,
            QStringLiteral("The file \"%1\" was not written: the database is on a PostgreSQL server, "
                           "whose copies pg_dump takes (quorvane-cli backup).")
                .arg(QDir::toNativeSeparators(target.absoluteFilePath())));
    }
    if (target.exists()) {
        throw QuorvaneError(ErrorNumber::InvalidArgument, source,
                            QStringLiteral("The file \"%1\" already exists; it has been left untouched.")
                                .arg(QDir::toNativeSeparators(target.absoluteFilePath())));
    }
    if (!QDir().mkpath(target.absolutePath())) {
        throw QuorvaneError(ErrorNumber::FileNotFound, source,
                            QStringLiteral("The folder \"%1\" cannot be made.")
                                .arg(QDir::toNativeSeparators(target.absolutePath())));
    }
    // SQLite's own copy: it reads through the connection, so a write-ahead
    // log not yet checkpointed is in the copy, which a file copy would miss.
    QSqlQuery copy = Database::prepare(db, QStringLiteral("VACUUM INTO ?"), source);
    copy.addBindValue(target.absoluteFilePath());
    Database::run(copy, source);
}

} // namespace DatabaseCopy
