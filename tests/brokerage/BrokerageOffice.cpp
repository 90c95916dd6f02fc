/*
 * Builds the shared fixture for the brokerage tests on top of TestOffice. The constructor seeds
 * formats, brokers, applications and assignments. rule makes an unsaved BrokerageRule with a fixed
 * date, and addRule stores one through BrokerageRuleStore. alphaColumn and executedMarks read
 * columns back as comma-joined text, so a test can check a whole column against one string.
 */
#include "brokerage/BrokerageOffice.h"

#include "core/brokerage/BrokerageRuleStore.h"

#include <QSqlQuery>
#include <QTest>

BrokerageOffice::BrokerageOffice()
{
    // Each pair becomes one format row through bound parameters; the C string is turned into a
    // QString so it binds as text.
    for (const auto &[srNo, name] : {std::pair{1, "ALPHA"}, {2, "BETA"}, {3, "GAMMA"}})
        exec("INSERT INTO tbl_Format (SrNo, FName) VALUES (?, ?)", {srNo, QString::fromLatin1(name)});
    // No column list is given, so the three values per row rely on the table's own column order.
    exec("INSERT INTO tbl_MBMaster VALUES (1, 'MAIN ONE', 'Main'), (2, 'SUB TWO', 'Sub'), (3, 'SUB THREE', "
         "'Sub')");
    // Row 3 keeps AllotedQty NULL to cover the no-allotment case. AmtR and AmtP start non-zero, so
    // a test can tell whether a calculation wrote over them.
    exec("INSERT INTO tbl_Application (SrNo, ISrNo, MBCode, CSrNo, Rate, Qty, AllotedQty, AmtR, AmtP) VALUES "
         "(1, 1, 1, 11, 100, 100, 60, 5, 3), (2, 1, 1, 12, 100, 100, 0, 5, 3), "
         "(3, 1, 1, 13, 100, 100, NULL, 5, 3), (4, 2, 1, 11, 50, 10, 10, 7, 7)");
    // Only clients 11 and 12 get a sub-broker; client 13 stays unassigned.
    exec("INSERT INTO tbl_AssignClient (Broker, CSrNo) VALUES (2, 11), (2, 12)");
}

BrokerageRule BrokerageOffice::rule(int issue, int broker, const QString &type, const QString &commType,
                                    double val)
{
    BrokerageRule r;
    r.dt = QDate(2024, 8, 15);
    r.issue = issue;
    r.broker = broker;
    r.type = type;
    r.commType = commType;
    r.val = val;
    return r;
}

int BrokerageOffice::addRule(int issue, int broker, const QString &type, const QString &commType,
                             double val) const
{
    BrokerageRule rule = BrokerageOffice::rule(issue, broker, type, commType, val);
    BrokerageRuleStore store(db());
    // qFatal ends the whole run rather than one test, so no test goes on with a rule that was not
    // stored.
    if (store.add(rule) != BrokerageRuleStore::Outcome::Done)
        qFatal("rule not stored");
    // The number is read from the rule after add has been given it.
    return rule.srNo;
}

namespace {

// Returns the first column of every result row in query order, joined by commas, with SQL NULL
// written as "null". An empty result gives an empty string, and a query that fails ends the run
// with the SQL as its message.
QString joined(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        qFatal("%s", qPrintable(sql));
    QStringList values;
    while (query.next())
        values << (query.value(0).isNull() ? QStringLiteral("null") : query.value(0).toString());
    return values.join(QLatin1Char(','));
}

} // namespace

QString BrokerageOffice::alphaColumn(const QString &column) const
{
    // The column name is spliced into the SQL text, not bound, and only issue 1's rows are read,
    // ordered by client serial.
    return joined(
        db(), QStringLiteral("SELECT %1 FROM tbl_Application WHERE ISrNo = 1 ORDER BY CSrNo").arg(column));
}

QString BrokerageOffice::executedMarks() const
{
    // One mark per rule, in rule-number order.
    return joined(db(), QStringLiteral("SELECT Executed FROM tbl_Brokerage ORDER BY SrNo"));
}
