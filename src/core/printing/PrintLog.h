#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <QTime>

// The log of printed forms, `tbl_Print`: one row per client per print, read
// back by the report of printed forms through `Qur_Print`, which counts the
// forms printed within one minute together.
namespace PrintLog {

// The time as the log keeps it: to the minute, seconds dropped.
QTime toMinute(const QTime &time);
// The time as the office reads it: "HH:MM AM" on the 12-hour clock.
QString clockText(const QTime &time);

// One row per name, in order, as one transaction: `Dt` the run's date, `Tm`
// `time` to the minute, `Issue` the format's name. Throws QuorvaneError,
// writing nothing, on failure.
void write(const QSqlDatabase &db, const QStringList &names, const QDate &date, const QTime &time,
           const QString &issue);

} // namespace PrintLog
