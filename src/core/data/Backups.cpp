#include "core/data/Backups.h"

#include "core/common/OfficeFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/common/WholeFile.h"
#include "core/data/Database.h"
#include "core/data/DatabaseCopy.h"

#include <QDir>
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
