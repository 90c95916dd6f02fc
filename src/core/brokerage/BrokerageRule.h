#pragma once

#include <QDate>
#include <QString>

// One brokerage rule, a row of `tbl_Brokerage`: for one issue (`SrNo` of
// `tbl_Format`) and one broker (`MBCode` of `tbl_MBMaster`), what the office
// receives from a main broker or pays a sub-broker on each application.
struct BrokerageRule
{
    int srNo = 0;
    QDate dt;
    int issue = 0;
    int broker = 0;
    QString type;     // BrokerageRule::Receivable or ::Payable
    QString commType; // ::Percent, ::PerApplication or ::Sharing
    double val = 0;
    QString executed = NotExecuted;

    static inline const QString Receivable = QStringLiteral("Receivable");
    static inline const QString Payable = QStringLiteral("Payable");
    static inline const QString Percent = QStringLiteral("Percent");
    static inline const QString PerApplication = QStringLiteral("Per Application");
    static inline const QString Sharing = QStringLiteral("Sharing");
    static inline const QString Executed = QStringLiteral("Y");
    static inline const QString NotExecuted = QStringLiteral("N");

    bool isExecuted() const { return executed == Executed; }
    bool operator==(const BrokerageRule &) const = default;
};

// A rule as the rule list shows it: with the names of its issue and broker.
struct BrokerageRuleRow
{
    BrokerageRule rule;
    QString issueName;
    QString brokerName;
};
