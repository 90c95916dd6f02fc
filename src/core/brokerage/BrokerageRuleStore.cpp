/*
 * Reads and writes the brokerage rules in tbl_Brokerage and looks up the issues and brokers a rule
 * names. Every statement goes through select, which prepares it, binds the values in order and
 * runs it under the Source name. add, update and remove each work inside Database::inTransaction.
 * They report a refusal as an Outcome rather than by throwing, and they check the stored Executed
 * flag and duplicates before writing. Rules are read by position through RuleColumns and readRule,
 * so those two must stay in step.
 */
#include "core/brokerage/BrokerageRuleStore.h"

#include "core/data/Database.h"
#include "core/data/RowGuard.h"
#include "core/data/SerialNumbers.h"
#include "core/data/SqlValues.h"

#include <QHash>
#include <QSqlQuery>

namespace {

const QString Source = QStringLiteral("tbl_Brokerage");

// Values bind by position, so their order must match the order of the "?" marks in sql.
QSqlQuery select(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = Database::prepare(db, sql, Source);
    for (const QVariant &v : values)
        query.addBindValue(v);
    Database::run(query, Source);
    return query;
}

// Runs a statement whose result is never read: the INSERT, UPDATE and DELETE below.
void change(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    select(db, sql, values);
}

// A NULL column becomes QString(), which compares equal to an empty string.
QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Columns of a rule in the order every select below reads them.
const char *const RuleColumns = "b.SrNo, b.Dt, b.Issue, b.Broker, b.Type, b.CommType, b.Val, b.Executed";

// Reads columns 0 to 7 in RuleColumns order; list reads the two names after them, at 8 and 9.
BrokerageRule readRule(const QSqlQuery &query)
{
    BrokerageRule rule;
    rule.srNo = query.value(0).toInt();
    rule.dt = SqlValues::toDate(query.value(1));
    rule.issue = query.value(2).toInt();
    rule.broker = query.value(3).toInt();
    rule.type = text(query.value(4));
    rule.commType = text(query.value(5));
    rule.val = query.value(6).toDouble();
    rule.executed = text(query.value(7));
    return rule;
}

// Gives the six stored fields from Dt to Val, in column order. add puts SrNo before them and
// Executed after. update appends Executed and then the SrNo for its WHERE.
QVariantList fieldValues(const BrokerageRule &rule)
{
    return {SqlValues::fromDate(rule.dt), rule.issue, rule.broker, rule.type, rule.commType, rule.val};
}

} // namespace

BrokerageRuleStore::BrokerageRuleStore(QSqlDatabase db)
    : m_db(std::move(db))
{}

int BrokerageRuleStore::nextNumber() const
{
    return SerialNumbers::next(m_db, SerialKey::Brokerage);
}

// The inner joins leave out any rule whose issue or broker row is gone.
QList<BrokerageRuleRow> BrokerageRuleStore::list() const
{
    // "Receivable" sorts after "Payable", so descending puts it first.
    QSqlQuery query =
        select(m_db, QStringLiteral("SELECT %1, f.FName, m.MBName FROM (tbl_Brokerage b "
                                    "INNER JOIN tbl_Format f ON f.SrNo = b.Issue) "
                                    "INNER JOIN tbl_MBMaster m ON m.MBCode = b.Broker "
                                    "ORDER BY %2, b.Type DESC, b.SrNo")
                         .arg(QLatin1String(RuleColumns), Database::caseBlind(QStringLiteral("f.FName"))));
    QList<BrokerageRuleRow> rows;
    while (query.next())
        rows.append({readRule(query), text(query.value(8)), text(query.value(9))});
    return rows;
}

std::optional<BrokerageRule> BrokerageRuleStore::find(int srNo) const
{
    QSqlQuery query = select(
        m_db,
        QStringLiteral("SELECT %1 FROM tbl_Brokerage b WHERE b.SrNo = ?").arg(QLatin1String(RuleColumns)),
        {srNo});
    // No row means no rule has that number; only the first row is read.
    if (!query.next())
        return std::nullopt;
    return readRule(query);
}

bool BrokerageRuleStore::isDuplicate(const BrokerageRule &rule) const
{
    // SrNo <> ? leaves the rule itself out, so saving an unchanged rule does not count it as its
    // own duplicate. A missing count row reads as false.
    QSqlQuery query =
        select(m_db,
               QStringLiteral("SELECT count(*) FROM tbl_Brokerage WHERE Issue = ? AND Broker = ? "
                              "AND Type = ? AND CommType = ? AND SrNo <> ?"),
               {rule.issue, rule.broker, rule.type, rule.commType, rule.srNo});
    return query.next() && query.value(0).toInt() > 0;
}

std::optional<QString> BrokerageRuleStore::storedExecuted(int srNo) const
{
    QSqlQuery query =
        select(m_db, QStringLiteral("SELECT Executed FROM tbl_Brokerage WHERE SrNo = ?"), {srNo});
    if (!query.next())
        return std::nullopt;
    return text(query.value(0));
}

BrokerageRuleStore::Outcome BrokerageRuleStore::add(BrokerageRule &rule)
{
    Outcome outcome = Outcome::Done;
    Database::inTransaction(m_db, Source, [&] {
        // A new rule has no number yet, so every stored rule counts.
        BrokerageRule probe = rule;
        probe.srNo = 0;
        if (isDuplicate(probe)) {
            outcome = Outcome::Duplicate;
            // On a duplicate, the lambda returns before any number is taken or any row is written.
            return;
        }
        // The number is taken inside the same transaction as the insert that uses it.
        const int srNo = nextNumber();
        QVariantList values{srNo};
        values << fieldValues(rule) << BrokerageRule::NotExecuted;
        change(m_db,
               QStringLiteral(
                   "INSERT INTO tbl_Brokerage (SrNo, Dt, Issue, Broker, Type, CommType, Val, Executed) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               values);
        // rule is set only after the insert has run, so a failure thrown by change leaves
        // rule.srNo as it came in.
        rule.srNo = srNo;
        rule.executed = BrokerageRule::NotExecuted;
    });
    return outcome;
}

BrokerageRuleStore::Outcome BrokerageRuleStore::update(const BrokerageRule &rule)
{
    return update(rule, std::nullopt);
}

BrokerageRuleStore::Outcome BrokerageRuleStore::update(const BrokerageRule &rule, const BrokerageRule &asRead)
{
    return update(rule, std::optional(asRead));
}

BrokerageRuleStore::Outcome BrokerageRuleStore::update(const BrokerageRule &rule,
                                                       const std::optional<BrokerageRule> &asRead)
{
    Outcome outcome = Outcome::Done;
    Database::inTransaction(m_db, Source, [&] {
        // Only the overload given asRead asks RowGuard to hold the row. Without asRead, the write
        // goes ahead on whatever is stored, subject to the checks below.
        if (asRead)
            RowGuard::holdUnchanged(m_db, QStringLiteral("tbl_Brokerage"), QStringLiteral("SrNo"), rule.srNo,
                                    Source, [&] {
                                        const std::optional<BrokerageRule> stored = find(rule.srNo);
                                        // A rule deleted or executed meanwhile is told
                                        // as before, below.
                                        return !stored || stored->isExecuted() || *stored == *asRead;
                                    });
        // Refusals come in this order: Missing, then Executed, then Duplicate. The first that
        // applies is returned and nothing is written.
        const std::optional<QString> executed = storedExecuted(rule.srNo);
        if (!executed) {
            outcome = Outcome::Missing;
            return;
        }
        if (*executed == BrokerageRule::Executed) {
            outcome = Outcome::Executed;
            return;
        }
        // An edit may not make the rule a twin of another: both would add
        // to the same rows.
        if (isDuplicate(rule)) {
            outcome = Outcome::Duplicate;
            return;
        }
        QVariantList values = fieldValues(rule);
        // Executed is written as "N" whatever the rule holds, which reopens the rule for
        // calculation; the SrNo fills the WHERE.
        values << BrokerageRule::NotExecuted << rule.srNo;
        change(
            m_db,
            QStringLiteral("UPDATE tbl_Brokerage SET Dt = ?, Issue = ?, Broker = ?, Type = ?, CommType = ?, "
                           "Val = ?, Executed = ? WHERE SrNo = ?"),
            values);
    });
    return outcome;
}

BrokerageRuleStore::Outcome BrokerageRuleStore::remove(int srNo)
{
    Outcome outcome = Outcome::Done;
    Database::inTransaction(m_db, Source, [&] {
        // These are the same Missing and Executed checks as in update, so an applied rule is never
        // deleted.
        const std::optional<QString> executed = storedExecuted(srNo);
        if (!executed) {
            outcome = Outcome::Missing;
            return;
        }
        if (*executed == BrokerageRule::Executed) {
            outcome = Outcome::Executed;
            return;
        }
        change(m_db, QStringLiteral("DELETE FROM tbl_Brokerage WHERE SrNo = ?"), {srNo});
    });
    return outcome;
}

QStringList BrokerageRuleStore::issueNames() const
{
    // Unlike BrokerageReportQuery::issueNames, this lists every named format, with or without
    // rules, sorted case-blind.
    QSqlQuery query =
        select(m_db, QStringLiteral("SELECT FName FROM tbl_Format WHERE FName IS NOT NULL ORDER BY %1")
                         .arg(Database::caseBlind(QStringLiteral("FName"))));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QString BrokerageRuleStore::brokerTypeFor(const QString &ruleType)
{
    // The match is exact and case-sensitive: "receivable" gives an empty type, and brokers then
    // returns an empty list.
    if (ruleType == BrokerageRule::Receivable)
        return QStringLiteral("Main");
    if (ruleType == BrokerageRule::Payable)
        return QStringLiteral("Sub");
    return {};
}

QStringList BrokerageRuleStore::brokerNames(const QString &ruleType) const
{
    QStringList names;
    for (const BrokerChoice &broker : brokers(ruleType))
        names << broker.name;
    return names;
}

QList<BrokerChoice> BrokerageRuleStore::brokers(const QString &ruleType) const
{
    const QString brokerType = brokerTypeFor(ruleType);
    if (brokerType.isEmpty())
        return {};
    // The broker type compares case-blind. Rows sort by name and then code, so brokers sharing a
    // name keep a fixed order.
    QSqlQuery query = select(
        m_db,
        QStringLiteral("SELECT MBCode, MBName FROM tbl_MBMaster WHERE %1 = ? "
                       "AND MBName IS NOT NULL ORDER BY %2, MBCode")
            .arg(Database::caseBlind(QStringLiteral("Type")), Database::caseBlind(QStringLiteral("MBName"))),
        {brokerType});
    QList<BrokerChoice> list;
    QHash<QString, int> uses;
    while (query.next()) {
        const std::optional<int> code = SqlValues::toKey(query.value(0));
        // A row whose code does not read as a key is left out of the list.
        if (!code)
            continue;
        const QString name = query.value(1).toString();
        list.append({*code, name, name});
        // Names are counted trimmed and upper-cased, so "Shah " and "SHAH" count as one name.
        ++uses[name.trimmed().toUpper()];
    }
    for (BrokerChoice &broker : list) {
        // "Shah " with code 4 and "SHAH" with code 9 become "Shah  (Sr. No 4)" and "SHAH (Sr. No
        // 9)"; a unique name keeps its plain label.
        if (uses.value(broker.name.trimmed().toUpper()) > 1)
            broker.label = QStringLiteral("%1 (Sr. No %2)").arg(broker.name).arg(broker.code);
    }
    return list;
}

std::optional<int> BrokerageRuleStore::issueKey(const QString &name) const
{
    QSqlQuery query = select(m_db,
                             QStringLiteral("SELECT SrNo FROM tbl_Format WHERE %1 = ? ORDER BY SrNo")
                                 .arg(Database::caseBlind(QStringLiteral("FName"))),
                             {name});
    // Where several formats share a name, ORDER BY SrNo makes the lowest SrNo win.
    if (!query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

std::optional<int> BrokerageRuleStore::brokerKey(const QString &name, const QString &ruleType) const
{
    // The rule type is mapped first, so a receivable rule looks only among "Main" brokers; where
    // names repeat, the lowest MBCode wins.
    QSqlQuery query = select(
        m_db,
        QStringLiteral("SELECT MBCode FROM tbl_MBMaster WHERE %1 = ? AND %2 = ? ORDER BY MBCode")
            .arg(Database::caseBlind(QStringLiteral("MBName")), Database::caseBlind(QStringLiteral("Type"))),
        {name, brokerTypeFor(ruleType)});
    if (!query.next())
        return std::nullopt;
    return query.value(0).toInt();
}
