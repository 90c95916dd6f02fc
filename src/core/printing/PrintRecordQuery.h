#pragma once

#include "core/report/Report.h"
#include "core/report/ReportData.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The report "Record of Printed New Issue Form": the log of printed forms
// (`Qur_Print`, which counts the forms of one client, date, minute and
// issue as `NoOfTimes`) between two dates, for one issue or all.
class PrintRecordQuery
{
public:
    static inline const QString ReportFile = QStringLiteral("PrintRecord.rpt");

    explicit PrintRecordQuery(QSqlDatabase db);

    // Every issue the log holds, sorted.
    QStringList issues() const;

    // Columns `Name`, `Dt` (a date), `Tm` (the time as the office reads it,
    // "02:05 PM"), `Issue` and `NoOfTimes`, of the days `from` to `to`, both
    // included, for `issue` or, without one, for all; by date, time, issue
    // and name.
    ReportData rows(const QDate &from, const QDate &to, const std::optional<QString> &issue) const;

    // PrintRecord.rpt filled with those rows, headed with the firm's two
    // lines. Throws QuorvaneError ("File Not Found") when the file is not in
    // `programDir`, before anything is read; any other failure as it comes.
    Report prepare(const QString &programDir, const QDate &from, const QDate &to,
                   const std::optional<QString> &issue, const QString &firmName,
                   const QString &secondLine) const;

private:
    QSqlDatabase m_db;
};
