#include "core/brokerage/BrokerageCalculation.h"

#include "core/brokerage/BrokerageRule.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"

#include <QSqlQuery>

namespace {

const QString Source = QStringLiteral("Brokerage calculation");

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = Database::prepare(db, sql, Source);
    for (const QVariant &v : values)
        query.addBindValue(v);
    Database::run(query, Source);
    return query;
}

struct StoredRule
{
    int issue = 0;
    int broker = 0;
    QString type;
    QString commType;
    double val = 0;
};

StoredRule storedRule(const QSqlDatabase &db, int ruleNo)
{
    QSqlQuery query = run(db,
                          QStringLiteral("SELECT Issue, Broker, Type, CommType, Val FROM tbl_Brokerage "
                                         "WHERE SrNo = ? ORDER BY rowid"),
                          {ruleNo});
    if (!query.next())
        throw QuorvaneError(ErrorNumber::InvalidArgument, Source,
                            QStringLiteral("The brokerage rule %1 no longer exists.").arg(ruleNo));
    return {query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString(),
            query.value(3).toString(), query.value(4).toDouble()};
}

void resetIssue(const QSqlDatabase &db, const QString &issueName)
{
    run(db,
        QStringLiteral("UPDATE tbl_Application SET AmtR = 0, AmtP = 0 "
                       "WHERE ISrNo IN (SELECT SrNo FROM tbl_Format WHERE %1 = ?)")
            .arg(Database::caseBlind(QStringLiteral("FName"))),
        {issueName});
}

// The rows a rule works on. A receivable rule is what its main broker pays
// the office, so it is earned on the applications made through that broker
// (`MBCode`) and on no other: two main brokers of one issue at 1 % and 2 %
// give their own rows 1 % and 2 %, never 3 % each. A payable rule takes the
// rows of the clients assigned to its sub-broker, whoever the main broker.
// The column names and the condition are fixed here; the values are bound.
struct Target
{
    QString condition;
    QVariantList values;
};

Target targetOf(const StoredRule &rule)
{
    if (rule.type == BrokerageRule::Payable)
        return {
            QStringLiteral("ISrNo = ? AND CSrNo IN (SELECT CSrNo FROM tbl_AssignClient WHERE Broker = ?)"),
            {rule.issue, rule.broker}};
    return {QStringLiteral("ISrNo = ? AND MBCode = ?"), {rule.issue, rule.broker}};
}

bool hasRows(const QSqlDatabase &db, const Target &target)
{
    QSqlQuery query = run(
        db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM tbl_Application WHERE %1)").arg(target.condition),
        target.values);
    return query.next() && query.value(0).toBool();
}

// One statement adds the rule to every row it affects. A null rate or amount
// counts as 0, so that it cannot wipe what earlier rules added.
void addRule(const QSqlDatabase &db, const StoredRule &rule, const Target &target)
{
    const bool payable = rule.type == BrokerageRule::Payable;
    const QString column = payable ? QStringLiteral("AmtP") : QStringLiteral("AmtR");
    QString amount;
    QString rows = target.condition;
    if (rule.commType == BrokerageRule::Percent) {
        amount = QStringLiteral("? * COALESCE(Rate, 0) * AllotedQty / 100.0");
        rows += QStringLiteral(" AND AllotedQty > 0");
    } else if (rule.commType == BrokerageRule::PerApplication) {
        amount = QStringLiteral("?");
    } else if (rule.commType == BrokerageRule::Sharing && payable) {
        amount = QStringLiteral("? * COALESCE(AmtR, 0) / 100.0");
        rows += QStringLiteral(" AND AllotedQty > 0");
    } else {
        // A receivable sharing rule has nothing to share: it adds nothing.
        return;
    }
    QString sql = QStringLiteral("UPDATE tbl_Application SET %1 = COALESCE(%1, 0) + %2").arg(column, amount);
    QVariantList values{rule.val};
    if (payable) {
        sql += QStringLiteral(", SubBroker = ?");
        values << rule.broker;
    }
    sql += QStringLiteral(" WHERE ") + rows;
    values << target.values;
    run(db, sql, values);
}

} // namespace

namespace BrokerageCalculation {

QString noRecordText(const QString &issueName)
{
    return QStringLiteral("No Record of ' ") + issueName + QStringLiteral(" ' For Calculation of Commission");
}

QString calculatedText(const QString &issueName, const QString &type)
{
    return QStringLiteral("Commision of ' ") + issueName + QStringLiteral(" - ") + type +
           QStringLiteral(" ' is Calculated");
}

QString summary(const QList<Row> &applied, const QList<Message> &said)
{
    QStringList lines;
    for (const Message &message : said) {
        QString broker;
        for (const Row &row : applied) {
            if (row.ruleNo == message.ruleNo) {
                broker = row.brokerName;
                break;
            }
        }
        lines << QStringLiteral("%1 (Sr.No %2, %3)").arg(message.text).arg(message.ruleNo).arg(broker);
    }
    return lines.join(QStringLiteral("\r\n"));
}

QList<Row> rows(const QSqlDatabase &db)
{
    QSqlQuery query = run(
        db,
        // Ordered outside the DISTINCT: a server sorts a distinct list only
        // by what it selects.
        QStringLiteral("SELECT FName, SrNo, Type, CommType, MBName FROM "
                       "(SELECT DISTINCT f.FName, b.SrNo, b.Type, b.CommType, m.MBName FROM (tbl_Brokerage b "
                       "INNER JOIN tbl_Format f ON f.SrNo = b.Issue) "
                       "INNER JOIN tbl_MBMaster m ON m.MBCode = b.Broker) AS rules "
                       "ORDER BY %1, Type DESC, SrNo")
            .arg(Database::caseBlind(QStringLiteral("FName"))),
        {});
    QList<Row> list;
    while (query.next())
        list.append({query.value(0).toString(), query.value(1).toInt(), query.value(2).toString(),
                     query.value(3).toString(), query.value(4).toString()});
    return list;
}

QList<Message> apply(QSqlDatabase &db, const QList<Row> &ticked)
{
    QList<Message> said;
    Database::inTransaction(db, Source, [&] {
        said.clear();
        const QString *previousIssue = nullptr;
        for (const Row &row : ticked) {
            if (!previousIssue || *previousIssue != row.issueName)
                resetIssue(db, row.issueName);
            previousIssue = &row.issueName;

            const StoredRule rule = storedRule(db, row.ruleNo);
            const Target target = targetOf(rule);
            if (!hasRows(db, target)) {
                said.append({Message::Kind::NoRecord, noRecordText(row.issueName), row.ruleNo});
                continue;
            }
            addRule(db, rule, target);
            run(db, QStringLiteral("UPDATE tbl_Brokerage SET Executed = ? WHERE SrNo = ?"),
                {BrokerageRule::Executed, row.ruleNo});
            said.append({Message::Kind::Calculated, calculatedText(row.issueName, rule.type), row.ruleNo});
        }
    });
    return said;
}

} // namespace BrokerageCalculation
