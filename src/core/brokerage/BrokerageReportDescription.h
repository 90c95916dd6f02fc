#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The six brokerage reports. One screen design shows them all; what makes
// one different from another is held here, and the query's table and column
// names in SQL come only from here.
struct BrokerageReportDescription
{
    enum class Kind { IssueWise, BrokerWise, Receivable, ReceivableBroker, Payable, PayableBroker };

    Kind kind;
    QString screenName;  // frmRptIssueWise, ...
    QString caption;     // the window caption
    QString heading;     // the heading on the screen
    QString reportFile;  // beside the program
    QString query;       // Qur_IssueWise or Qur_Payable
    QString brokerType;  // the `Type` of the brokers listed: "Main" or "Sub"
    QStringList columns; // read from the query, in this order
    QStringList orderBy;
    bool brokersFirst = false; // the broker list stands on the left

    static const QList<BrokerageReportDescription> &all();
    static const BrokerageReportDescription &of(Kind kind);
    // By report file, with or without ".rpt", case-blind; nullptr for none.
    static const BrokerageReportDescription *byReportFile(const QString &name);
};
