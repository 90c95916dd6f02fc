#include "core/data/Backups.h"

#include "core/common/OfficeFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/common/WholeFile.h"
#include "core/data/Database.h"
#include "core/data/DatabaseCopy.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <atomic>

namespace {

const QString kSource = QStringLiteral("Backup");
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

QDir backupDir(const QString &path)
{
    return QDir(QFileInfo(path).dir().filePath(Database::BackupFolder));
}

} // namespace

namespace Backups {

QString dailyPath(const QString &path, const QDate &day)
{
    const QFileInfo info(path);
    return backupDir(path).filePath(
        QStringLiteral("%1-%2.%3").arg(info.completeBaseName(), day.toString(kDayFormat), info.suffix()));
}

QString takeDaily(const QSqlDatabase &db, const QDate &day, bool force)
{
    const QString path = db.databaseName();
    const QString target = dailyPath(path, day);
    if (QFileInfo::exists(target) && !force)
        return {};
    const QDir dir = backupDir(path);
    if (!dir.exists()) {
        if (!QDir().mkpath(dir.path()))
            throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                                QStringLiteral("The backup folder \"%1\" cannot be made.")
                                    .arg(QDir::toNativeSeparators(dir.path())));
        OfficeFiles::makePrivate(dir.path());
    }
    // A Backup folder linked back into the office would put the copy over
    // one of the office's own files.
    if (const QString refused = WholeFile::refusal(target, WholeFile::Target::OfficeBackup); !refused.isEmpty())
        throw QuorvaneError(ErrorNumber::FileNotFound, kSource, refused);
    // VACUUM INTO refuses an existing file; the copy takes its name only when
    // complete, so a kill never leaves a half copy under a backup's name.
    const QString temp = target + QStringLiteral(".new");
    QFile::remove(temp);
    try {
        DatabaseCopy::writeTo(db, temp);
    } catch (const QuorvaneError &error) {
        QFile::remove(temp);
        throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                            QStringLiteral("The backup \"%1\" cannot be written: %2")
                                .arg(QDir::toNativeSeparators(target), error.description()));
    }
    OfficeFiles::makePrivate(temp);
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                            QStringLiteral("The backup \"%1\" cannot be moved into place.")
                                .arg(QDir::toNativeSeparators(target)));
    }
    prune(path, day);
    return target;
}

QString takeDaily(const QString &path, const QDate &day, bool force)
{
    if (QFileInfo::exists(dailyPath(path, day)) && !force)
        return {};
    static std::atomic<int> next{0};
    const QString connection = QStringLiteral("backup-%1").arg(next++);
    try {
        QString taken;
        {
            const QSqlDatabase db = Database::open(path, connection, Database::Access::ReadOnly);
            taken = takeDaily(db, day, force);
        }
        Database::close(connection);
        return taken;
    } catch (const QuorvaneError &error) {
        Database::close(connection);
        if (error.source() == kSource)
            throw;
        throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                            QStringLiteral("The backup \"%1\" cannot be written: %2")
                                .arg(QDir::toNativeSeparators(dailyPath(path, day)), error.description()));
    }
}

QString dumpServer(const QSqlDatabase &db, const QString &officeDir, const QDate &day, bool force,
                   const QString &sslmode)
{
    // Named after Data.mdb, so the daily copies of a server's office are
    // kept and pruned by the same rule as a file's.
    const QString asFile = QDir(officeDir).filePath(QStringLiteral("Data.dump"));
    const QString target = dailyPath(asFile, day);
    if (QFileInfo::exists(target) && !force)
        return {};
    const QString pgDump = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (pgDump.isEmpty())
        throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                            QStringLiteral("The office's data lie on a PostgreSQL server, and pg_dump, which "
                                           "copies them, is not installed (Debian package postgresql-client). "
                                           "No backup was taken; the server's own backups keep the data."));
    const QDir dir = backupDir(asFile);
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                            QStringLiteral("The backup folder \"%1\" cannot be made.")
                                .arg(QDir::toNativeSeparators(dir.path())));
    OfficeFiles::makePrivate(dir.path());
    QProcess dump;
    // The server is named to pg_dump only through libpq's environment, never
    // on its command line: a command line is readable by every user of the
    // machine, a value there that starts with '-' would be taken as an
    // option, and a database name holding '=' as a connection string (with
    // whatever password it might carry). The password itself comes, as for
    // the program, from ~/.pgpass or PGPASSWORD.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto name = [&](const char *variable, const QString &value) {
        if (!value.isEmpty())
            environment.insert(QString::fromLatin1(variable), value);
    };
    name("PGDATABASE", db.databaseName());
    name("PGHOST", db.hostName());
    name("PGPORT", db.port() > 0 ? QString::number(db.port()) : QString());
    name("PGUSER", db.userName());
    name("PGSSLMODE", sslmode);
    dump.setProcessEnvironment(environment);
    const QStringList arguments{QStringLiteral("--format=custom"), QStringLiteral("--no-password")};
    dump.start(pgDump, arguments);
    // The copy comes on pg_dump's output and is written whole or not at all.
    const bool finished = dump.waitForFinished(-1);
    const QByteArray bytes = dump.readAllStandardOutput();
    if (!finished || dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0 || bytes.isEmpty())
        throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource,
                            QStringLiteral("The backup \"%1\" cannot be written: pg_dump says: %2")
                                .arg(QDir::toNativeSeparators(target),
                                     QString::fromLocal8Bit(dump.readAllStandardError()).trimmed()));
    WholeFile file(target, {WholeFile::Target::OfficeBackup, WholeFile::Existing::Replace, WholeFile::Mode::Private});
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                            QStringLiteral("The backup \"%1\" cannot be written: %2")
                                .arg(QDir::toNativeSeparators(target), file.errorString()));
    prune(asFile, day);
    return target;
}

QStringList prune(const QString &path, const QDate &day)
{
    const QFileInfo info(path);
    const QRegularExpression pattern(QStringLiteral("^%1-(\\d{4}-\\d{2}-\\d{2})\\.%2$")
                                         .arg(QRegularExpression::escape(info.completeBaseName()),
                                              QRegularExpression::escape(info.suffix())));
    QDir dir = backupDir(path);
    QMap<QDate, QString> copies; // by day, oldest first
    for (const QString &name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = pattern.match(name);
        const QDate copyDay = m.hasMatch() ? QDate::fromString(m.captured(1), kDayFormat) : QDate();
        if (copyDay.isValid() && copyDay <= day)
            copies.insert(copyDay, name);
    }
    const QList<QDate> days = copies.keys();
    QSet<QDate> kept;
    for (qsizetype i = days.size() - 1; i >= 0 && i >= days.size() - DailyKept; --i)
        kept.insert(days.at(i));
    // The first copy of each month stands for that month.
    QList<QDate> firstOfMonth;
    for (const QDate &d : days) {
        if (firstOfMonth.isEmpty() || firstOfMonth.last().year() != d.year() ||
            firstOfMonth.last().month() != d.month())
            firstOfMonth.append(d);
    }
    for (qsizetype i = firstOfMonth.size() - 1; i >= 0 && i >= firstOfMonth.size() - MonthlyKept; --i)
        kept.insert(firstOfMonth.at(i));

    QStringList deleted;
    for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
        if (!kept.contains(it.key()) && dir.remove(it.value()))
            deleted << it.value();
    }
    return deleted;
}

} // namespace Backups
