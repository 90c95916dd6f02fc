/*
 * Writes and formats the log of printed forms. write stores one row per name inside one
 * transaction through the Database helpers, with the time cut to the minute by toMinute. clockText
 * gives the 12-hour text that the record report shows.
 */
#include "core/printing/PrintLog.h"

#include "core/data/Database.h"
#include "core/data/SqlValues.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Print log");

} // namespace

namespace PrintLog {

QTime toMinute(const QTime &time)
{
    return QTime(time.hour(), time.minute());
}

QString clockText(const QTime &time)
{
    // Hours 0 and 12 both become 12. So 00:30 reads "12:30 AM", and 13:05 reads "01:05 PM".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

void write(const QSqlDatabase &db, const QStringList &names, const QDate &date, const QTime &time,
           const QString &issue)
{
    QSqlDatabase conn = db;
    Database::inTransaction(conn, kSource, [&] {
        QSqlQuery query = Database::prepare(
            conn, QStringLiteral("INSERT INTO tbl_Print (Name, Dt, Tm, Issue) VALUES (?, ?, ?, ?)"), kSource);
        // The date and the minute are converted once, before the loop, so every name of one run
        // gets the same Dt and Tm. That is what lets Qur_Print count those forms together.
        const QVariant day = SqlValues::fromDate(date);
        const QVariant minute = SqlValues::fromTime(toMinute(time));
        for (const QString &name : names) {
            query.bindValue(0, name);
            query.bindValue(1, day);
            query.bindValue(2, minute);
            query.bindValue(3, issue);
            Database::run(query, kSource);
        }
    });
}

} // namespace PrintLog
