/*
 * Reads the log of printed forms for the record report. issues lists the distinct non-null issue
 * names for the screen to choose from. rows reads the counted log from Qur_Print for a date range
 * and an optional issue, and turns each time into clock text. prepare checks that the layout file
 * is present, then hands those rows to OfficeReport.
 */
#include "core/printing/PrintRecordQuery.h"

#include "core/data/Database.h"
#include "core/data/SqlValues.h"
#include "core/printing/PrintLog.h"
#include "core/report/OfficeReport.h"

#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Record of printed forms");

} // namespace

PrintRecordQuery::PrintRecordQuery(QSqlDatabase db)
    : m_db(std::move(db))
{}

QStringList PrintRecordQuery::issues() const
{
    QSqlQuery query = Database::prepare(
        m_db,
        QStringLiteral(
            "SELECT DISTINCT \"Issue\" FROM \"tbl_Print\" WHERE \"Issue\" IS NOT NULL ORDER BY \"Issue\""),
        kSource);
    Database::run(query, kSource);
    QStringList out;
    while (query.next())
        out << query.value(0).toString();
    return out;
}

ReportData PrintRecordQuery::rows(const QDate &from, const QDate &to,
                                  const std::optional<QString> &issue) const
{
    // Dates are kept as ISO text, which sorts as the dates do, so the days
    // compare as dates whatever the screen shows.
    QString sql =
        QStringLiteral("SELECT \"Name\", \"Dt\", \"Tm\", \"Issue\", \"NoOfTimes\" FROM \"Qur_Print\" "
                       "WHERE \"Dt\" BETWEEN ? AND ?");
    // The issue clause here and its bound value below are added under the same test, so
    // placeholders and values stay in step: three with an issue, two without.
    if (issue)
        sql += QStringLiteral(" AND \"Issue\" = ?");
    sql += QStringLiteral(" ORDER BY \"Dt\", \"Tm\", \"Issue\", \"Name\"");
    QSqlQuery query = Database::prepare(m_db, sql, kSource);
    query.addBindValue(SqlValues::fromDate(from));
    query.addBindValue(SqlValues::fromDate(to));
    if (issue)
        query.addBindValue(*issue);
    Database::run(query, kSource);

    ReportData data({QStringLiteral("Name"), QStringLiteral("Dt"), QStringLiteral("Tm"),
                     QStringLiteral("Issue"), QStringLiteral("NoOfTimes")});
    while (query.next()) {
        // A stored time that does not read as a valid QTime gives a null Tm, rather than a clock
        // text such as "02:05 PM".
        const QTime time = SqlValues::toTime(query.value(2));
        data.addRow({query.value(0), SqlValues::toDate(query.value(1)),
                     time.isValid() ? QVariant(PrintLog::clockText(time)) : QVariant(), query.value(3),
                     query.value(4)});
    }
    return data;
}

Report PrintRecordQuery::prepare(const QString &programDir, const QDate &from, const QDate &to,
                                 const std::optional<QString> &issue, const QString &firmName,
                                 const QString &secondLine) const
{
    // The file check comes first, so a missing layout fails before any query runs.
    OfficeReport::require(programDir, ReportFile);
    return OfficeReport::prepare(programDir, ReportFile, firmName, secondLine, rows(from, to, issue));
}
