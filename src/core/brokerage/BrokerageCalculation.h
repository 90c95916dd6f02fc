#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Applying brokerage rules to the application rows of their issues: a
// receivable rule adds to `AmtR` of the rows made through its main broker
// (`MBCode` = the rule's broker), a payable rule adds to `AmtP` of the rows of
// the clients assigned to its broker and records that broker in `SubBroker`.
// Each issue of a run is first reset to zero, so its amounts always come out
// of the rules applied in that run, in the order given.
//
// The calculation panel and `quorvane-cli brokerage` both run it:
//     const auto rows = BrokerageCalculation::rows(db);   // the panel's list
//     const auto said = BrokerageCalculation::apply(db, ticked);
namespace BrokerageCalculation {

// One row of the panel's list: one rule, with its issue's and its broker's
// names (two payable rules of one issue differ by their broker).
struct Row
{
    QString issueName;
    int ruleNo = 0;
    QString type;
    QString commType;
    QString brokerName = {};

    bool operator==(const Row &) const = default;
};

// What a run says about one rule, in the order it met them.
struct Message
{
    enum class Kind {
        NoRecord,   // no application rows for the rule: not applied, not marked
        Calculated, // applied and marked executed
    };
    Kind kind;
    QString text;
    int ruleNo = 0;

    bool operator==(const Message &) const = default;
};

// Every rule whose issue and broker exist, executed or not, by issue name;
// within an issue the receivable rules come before the payable ones (and
// then by rule number), so that a sharing rule listed after them sees the
// receivable amounts of the same run.
QList<Row> rows(const QSqlDatabase &db);

// Applies the rows in the order given as one transaction and returns the
// message of each rule. On a failure nothing has changed (no amount, no
// executed mark) and the QuorvaneError is passed on.
QList<Message> apply(QSqlDatabase &db, const QList<Row> &ticked);

// What a run said, one line per rule in the order applied, each with the
// rule's number and broker: "Commision of ' ALPHA - Payable ' is Calculated
// (Sr.No 3, SUB TWO)". Lines are joined by "\r\n".
QString summary(const QList<Row> &applied, const QList<Message> &said);

QString noRecordText(const QString &issueName);
QString calculatedText(const QString &issueName, const QString &type);

} // namespace BrokerageCalculation
