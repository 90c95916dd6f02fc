/*
 * Builds and runs the SQL behind the brokerage report screens. The two name lists come from fixed
 * queries. A report's statement is put together by selectText from the table, column and order
 * names in a BrokerageReportDescription, with every ticked name left as a "?" placeholder. rows
 * binds the names in placeholder order and copies each result row into ReportData, and prepare
 * checks the report file before passing those rows to OfficeReport.
 */
#include "core/brokerage/BrokerageReportQuery.h"

#include "core/data/Database.h"
#include "core/report/OfficeReport.h"

#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Brokerage report");

// Double quotes make the name an SQL identifier rather than a string literal; every name quoted
// here comes from the report description.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString quotedList(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << quoted(n);
    return out.join(QStringLiteral(", "));
}

// For ("FName", 3) this gives "FName" IN (?,?,?). selectText calls it only with a count above
// zero.
QString inList(const QString &column, qsizetype count)
{
    return quoted(column) + QStringLiteral(" IN (") +
           QStringList(count, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
}

// Reads column 0 of every remaining row, in the order the query returns them.
QStringList firstColumn(QSqlQuery &query)
{
    QStringList out;
    while (query.next())
        out << query.value(0).toString();
    return out;
}

} // namespace

BrokerageReportQuery::BrokerageReportQuery(QSqlDatabase db)
    : m_db(std::move(db))
{}

QStringList BrokerageReportQuery::issueNames() const
{
    // DISTINCT is needed because one issue can have rules for several brokers. The join to
    // tbl_MBMaster keeps only issues with a rule whose broker still exists.
    QSqlQuery query = Database::prepare(
        m_db,
        QStringLiteral(
            "SELECT DISTINCT f.\"FName\" FROM (\"tbl_Format\" f INNER JOIN \"tbl_Brokerage\" b "
            "ON f.\"SrNo\" = b.\"Issue\") INNER JOIN \"tbl_MBMaster\" m ON m.\"MBCode\" = b.\"Broker\" "
            "ORDER BY f.\"FName\""),
        kSource);
    Database::run(query, kSource);
    return firstColumn(query);
}

QStringList BrokerageReportQuery::brokerNames(const QString &type) const
{
    QSqlQuery query = Database::prepare(
        m_db,
        QStringLiteral("SELECT \"MBName\" FROM \"tbl_MBMaster\" WHERE \"Type\" = ? ORDER BY \"MBCode\""),
        kSource);
    query.addBindValue(type);
    Database::run(query, kSource);
    return firstColumn(query);
}

QString BrokerageReportQuery::selectText(const BrokerageReportDescription &report, qsizetype issues,
                                         qsizetype brokers)
{
    // Two issues and no brokers give ... WHERE "FName" IN (?,?) ORDER BY ..., with no condition on
    // brokers at all.
    QStringList where;
    if (issues > 0)
        where << inList(QStringLiteral("FName"), issues);
    if (brokers > 0)
        where << inList(QStringLiteral("MBName"), brokers);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(quotedList(report.columns), quoted(report.query));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY ") + quotedList(report.orderBy);
}

ReportData BrokerageReportQuery::rows(const BrokerageReportDescription &report, const QStringList &issues,
                                      const QStringList &brokers) const
{
    // A season's applications are some 100,000 rows to sort.
    const Database::LargerCache cache(m_db, 64 * 1024);
    // The placeholders stand issues first, then brokers, so binding issues + brokers in that order
    // matches them one to one.
    QSqlQuery query = Database::prepare(m_db, selectText(report, issues.size(), brokers.size()), kSource);
    for (const QString &name : issues + brokers)
        query.addBindValue(name);
    Database::run(query, kSource);
    ReportData data(report.columns);
    // Values are read by position in the description's column order, which is also the header
    // order handed to ReportData.
    const int width = int(report.columns.size());
    while (query.next()) {
        QVariantList row;
        row.reserve(width);
        for (int c = 0; c < width; ++c)
            row.append(query.value(c));
        data.addRow(std::move(row));
    }
    return data;
}

Report BrokerageReportQuery::prepare(const QString &programDir, const BrokerageReportDescription &report,
                                     const QStringList &issues, const QStringList &brokers,
                                     const QString &firmName, const QString &secondLine) const
{
    // This check comes first, so a missing report file fails before any query runs.
    OfficeReport::require(programDir, report.reportFile);
    return OfficeReport::prepare(programDir, report.reportFile, firmName, secondLine,
                                 rows(report, issues, brokers));
}
