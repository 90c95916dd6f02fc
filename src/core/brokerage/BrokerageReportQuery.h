#pragma once

#include "core/brokerage/BrokerageReportDescription.h"
#include "core/report/Report.h"
#include "core/report/ReportData.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What the brokerage report screens read: the names of their two lists and
// the rows of a report for the ticked names. The screen and `quorvane-cli
// report` share it, so both print the same rows.
class BrokerageReportQuery
{
public:
    explicit BrokerageReportQuery(QSqlDatabase db);

    // The issues that have a brokerage rule whose broker is in the broker
    // master, sorted by name.
    QStringList issueNames() const;
    // The brokers of the master with that `Type` ("Main" or "Sub"), in the
    // order they were entered.
    QStringList brokerNames(const QString &type) const;

    // The statement for that many ticked issues and brokers: no names ticked
    // in a list means no condition on it. Every name is a bound parameter,
    // issues first.
    static QString selectText(const BrokerageReportDescription &report, qsizetype issues, qsizetype brokers);

    // The report's rows, with the report's columns, in its order.
    ReportData rows(const BrokerageReportDescription &report, const QStringList &issues,
                    const QStringList &brokers) const;

    // The report file filled with those rows and headed with the firm's two
    // lines. Throws QuorvaneError ("File Not Found") when the file is not in
    // `programDir`, before anything is read; any other failure as it comes.
    Report prepare(const QString &programDir, const BrokerageReportDescription &report,
                   const QStringList &issues, const QStringList &brokers, const QString &firmName,
                   const QString &secondLine) const;

private:
    QSqlDatabase m_db;
};
