#include "core/brokerage/BrokerageCalculation.h"

#include "core/brokerage/BrokerageRule.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Dialect.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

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

QString placeholders(qsizetype count)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QStringLiteral(", "));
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

// The issues a restart of the run sets to zero: those of the ticked row's
// issue name, the name bound as a parameter.
QList<int> issuesNamed(const QSqlDatabase &db, const QString &issueName)
{
    QSqlQuery query =
        run(db,
            QStringLiteral("SELECT DISTINCT SrNo FROM tbl_Format WHERE %1 = ? AND SrNo IS NOT NULL")
                .arg(Database::caseBlind(QStringLiteral("FName"))),
            {issueName});
    QList<int> issues;
    while (query.next())
        issues << query.value(0).toInt();
    return issues;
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

// What a rule adds to each row it reaches. A receivable sharing rule has
// nothing to share: it adds nothing, so it is no step of the run.
enum class Kind { Percent = 0, PerApplication = 1, Sharing = 2 };

std::optional<Kind> kindOf(const StoredRule &rule)
{
    if (rule.commType == BrokerageRule::Percent)
        return Kind::Percent;
    if (rule.commType == BrokerageRule::PerApplication)
        return Kind::PerApplication;
    if (rule.commType == BrokerageRule::Sharing && rule.type == BrokerageRule::Payable)
        return Kind::Sharing;
    return std::nullopt;
}

// A run as the rows see it: each time the ticked list moves to another issue
// name, the issues of that name start again from zero (a restart); each
// applied rule then adds to the rows it reaches (a step), in list order.
struct Restart
{
    QString issueName;
    QList<int> issues;
};

struct Step
{
    StoredRule rule;
    Kind kind = Kind::Percent;
    qsizetype restart = 0; // the restart it follows
};

struct Run
{
    QList<Restart> restarts;
    QList<Step> steps;
};

// One step on `table`, as one statement. A null rate or amount counts as 0,
// so that it cannot wipe what earlier rules added.
void addStep(const QSqlDatabase &db, const QString &table, const Step &step)
{
    const bool payable = step.rule.type == BrokerageRule::Payable;
    const QString column = payable ? QStringLiteral("AmtP") : QStringLiteral("AmtR");
    const Target target = targetOf(step.rule);
    QString amount;
    QString rows = target.condition;
    switch (step.kind) {
    case Kind::Percent:
        amount = QStringLiteral("? * COALESCE(Rate, 0) * AllotedQty / 100.0");
        rows += QStringLiteral(" AND AllotedQty > 0");
        break;
    case Kind::PerApplication: amount = QStringLiteral("?"); break;
    case Kind::Sharing:
        amount = QStringLiteral("? * COALESCE(AmtR, 0) / 100.0");
        rows += QStringLiteral(" AND AllotedQty > 0");
        break;
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + %3").arg(table, column, amount);
    QVariantList values{step.rule.val};
    if (payable) {
        sql += QStringLiteral(", SubBroker = ?");
        values << step.rule.broker;
    }
    sql += QStringLiteral(" WHERE ") + rows;
    values << target.values;
    run(db, sql, values);
}

// The run on `table` as the list reads: each restart, then its steps.
void replaySteps(const QSqlDatabase &db, const QString &table, const Run &calculation)
{
    qsizetype next = 0;
    for (qsizetype r = 0; r < calculation.restarts.size(); ++r) {
        run(db,
            QStringLiteral("UPDATE %1 SET AmtR = 0, AmtP = 0 "
                           "WHERE ISrNo IN (SELECT SrNo FROM tbl_Format WHERE %2 = ?)")
                .arg(table, Database::caseBlind(QStringLiteral("FName"))),
            {calculation.restarts[r].issueName});
        for (; next < calculation.steps.size() && calculation.steps[next].restart == r; ++next)
            addStep(db, table, calculation.steps[next]);
    }
}

QList<int> issuesOf(const Run &calculation)
{
    QList<int> issues;
    for (const Restart &restart : calculation.restarts)
        issues << restart.issues;
    for (const Step &step : calculation.steps)
        issues << step.rule.issue;
    std::sort(issues.begin(), issues.end());
    issues.erase(std::unique(issues.begin(), issues.end()), issues.end());
    return issues;
}

// The run replayed restart by restart and step by step, as the list reads,
// on a working copy of the rows it can reach; then each row of
// tbl_Application whose values changed is written once. It holds for a run
// of any shape: a rule moved to another issue since the list was read, or
// more amounts on one row than `writeAtOnce` adds exactly.
void replay(QSqlDatabase &db, const Run &calculation)
{
    const QList<int> issues = issuesOf(calculation);
    if (issues.isEmpty())
        return;
    const QString id = Dialect::rowIdentity(db);
    // Made and dropped inside the run's transaction, so a failed run leaves
    // no working copy behind on either engine.
    Database::exec(db,
                   QStringLiteral("CREATE TEMP TABLE brokerage_work AS SELECT %1 AS k, ISrNo, MBCode, CSrNo, "
                                  "Rate, AllotedQty, AmtR, AmtP, SubBroker FROM tbl_Application WHERE 0 = 1")
                       .arg(id),
                   Source);
    Database::exec(db, QStringLiteral("CREATE INDEX brokerage_work_issue ON brokerage_work (ISrNo)"), Source);
    QVariantList values;
    for (int issue : issues)
        values << issue;
    run(db,
        QStringLiteral(
            "INSERT INTO brokerage_work SELECT %1, ISrNo, MBCode, CSrNo, Rate, AllotedQty, AmtR, AmtP, "
            "SubBroker FROM tbl_Application WHERE ISrNo IN (%2)")
            .arg(id, placeholders(issues.size())),
        values);

    replaySteps(db, QStringLiteral("brokerage_work"), calculation);

    run(db,
        QStringLiteral(
            "UPDATE tbl_Application SET AmtR = w.AmtR, AmtP = w.AmtP, SubBroker = w.SubBroker "
            "FROM brokerage_work w WHERE tbl_Application.%1 = w.k AND "
            "(tbl_Application.AmtR IS DISTINCT FROM w.AmtR OR tbl_Application.AmtP IS DISTINCT FROM "
            "w.AmtP OR tbl_Application.SubBroker IS DISTINCT FROM w.SubBroker)")
            .arg(id),
        {});
    Database::exec(db, QStringLiteral("DROP TABLE brokerage_work"), Source);
}

// Whether `writeAtOnce` gives each row exactly what `replay` would. It adds
// a row's amounts with SUM, whose order neither engine promises; two
// amounts add up alike in either order, three need not in the last digit.
// So every step must work on an issue its restart set to zero, and no row
// may get more than two amounts in one column from the steps that count
// (those after the last restart of their issue).
bool addsExactly(const QSqlDatabase &db, const Run &calculation, const QList<bool> &counts)
{
    for (const Step &step : calculation.steps) {
        if (!calculation.restarts[step.restart].issues.contains(step.rule.issue))
            return false;
    }
    QHash<std::pair<int, int>, int> earned; // receivable steps by issue and main broker
    QHash<std::pair<int, int>, int> paid;   // payable steps by issue and sub-broker
    QHash<int, int> paidInIssue;
    for (qsizetype n = 0; n < calculation.steps.size(); ++n) {
        if (!counts[n])
            continue;
        const StoredRule &rule = calculation.steps[n].rule;
        if (rule.type == BrokerageRule::Payable) {
            ++paid[{rule.issue, rule.broker}];
            ++paidInIssue[rule.issue];
        } else if (++earned[{rule.issue, rule.broker}] > 2) {
            return false;
        }
    }
    // A client assigned to several sub-brokers gets the amounts of all of
    // them; only an issue with more than two payable steps needs looking.
    QSet<int> brokers;
    for (auto it = paid.cbegin(); it != paid.cend(); ++it) {
        if (paidInIssue.value(it.key().first) > 2)
            brokers.insert(it.key().second);
    }
    if (brokers.isEmpty())
        return true;
    QVariantList values(brokers.cbegin(), brokers.cend());
    QSqlQuery query = run(db,
                          QStringLiteral("SELECT DISTINCT CSrNo, Broker FROM tbl_AssignClient "
                                         "WHERE CSrNo IS NOT NULL AND Broker IN (%1)")
                              .arg(placeholders(values.size())),
                          values);
    QHash<int, QList<int>> brokersOfClient;
    while (query.next())
        brokersOfClient[query.value(0).toInt()] << query.value(1).toInt();
    for (auto issue = paidInIssue.cbegin(); issue != paidInIssue.cend(); ++issue) {
        if (issue.value() <= 2)
            continue;
        for (const QList<int> &ofClient : std::as_const(brokersOfClient)) {
            int amounts = 0;
            for (int broker : ofClient)
                amounts += paid.value({issue.key(), broker});
            if (amounts > 2)
                return false;
        }
    }
    return true;
}

// The whole run in one statement: each row of the restarted issues gets the
// sum of the amounts of the steps that count for it, receivable and payable,
// a sharing step sharing the receivable amounts of the steps before it; its
// sub-broker is that of the last payable step that reached it (a step whose
// amounts a later restart wiped still set it, as the rule by rule run
// does). Rows whose values stay as they are are not written.
void writeAtOnce(QSqlDatabase &db, const Run &calculation, const QList<bool> &counts)
{
    QList<int> issues;
    for (const Restart &restart : calculation.restarts)
        issues << restart.issues;
    if (issues.isEmpty())
        return;
    QStringList steps;
    QVariantList values;
    const QString step = QStringLiteral(
        "(CAST(? AS BIGINT), CAST(? AS BIGINT), CAST(? AS BIGINT), CAST(? AS INTEGER), CAST(? AS INTEGER), "
        "CAST(? AS DOUBLE PRECISION), CAST(? AS INTEGER))");
    for (qsizetype n = 0; n < calculation.steps.size(); ++n) {
        const Step &s = calculation.steps[n];
        steps << step;
        values << qlonglong(n) << s.rule.issue << s.rule.broker
               << (s.rule.type == BrokerageRule::Payable ? 1 : 0) << int(s.kind) << s.rule.val
               << (counts[n] ? 1 : 0);
    }
    // A step that reaches no row keeps the list from being empty.
    steps << step;
    values << QVariant() << QVariant() << QVariant() << QVariant() << QVariant() << QVariant() << QVariant();
    for (int issue : issues)
        values << issue;

    const QString id = Dialect::rowIdentity(db);
    // The amounts are gathered in one pass over the rows the steps reach,
    // plus one row for each row of the restarted issues so that those no
    // step reaches come out at zero, then summed per row; no large set is
    // joined to another by row, which the server would do row by row.
    run(db,
        QStringLiteral(
            "WITH steps (ord, issue, broker, payable, kind, val, counts) AS (VALUES %1), "
            "amounts AS ("
            "SELECT a.%2 AS k, 0 AS payable, s.ord AS ord, "
            "CASE WHEN s.kind = 1 THEN s.val ELSE s.val * COALESCE(a.Rate, 0) * a.AllotedQty / 100.0 END "
            "AS amount "
            "FROM tbl_Application a INNER JOIN steps s ON s.issue = a.ISrNo AND s.broker = a.MBCode "
            "WHERE s.payable = 0 AND s.counts = 1 AND (s.kind = 1 OR a.AllotedQty > 0) "
            "UNION ALL "
            "SELECT a.%2, 1, s.ord, "
            "CASE WHEN s.counts = 0 THEN NULL WHEN s.kind = 1 THEN s.val "
            "WHEN s.kind = 2 THEN s.val * (0 + COALESCE((SELECT SUM(CASE WHEN t.kind = 1 THEN t.val "
            "ELSE t.val * COALESCE(a.Rate, 0) * a.AllotedQty / 100.0 END) FROM steps t "
            "WHERE t.payable = 0 AND t.counts = 1 AND t.issue = a.ISrNo AND t.broker = a.MBCode "
            "AND t.ord < s.ord AND (t.kind = 1 OR a.AllotedQty > 0)), 0)) / 100.0 "
            "ELSE s.val * COALESCE(a.Rate, 0) * a.AllotedQty / 100.0 END "
            "FROM (tbl_Application a INNER JOIN steps s ON s.issue = a.ISrNo) "
            "INNER JOIN (SELECT DISTINCT CSrNo, Broker FROM tbl_AssignClient) c "
            "ON c.CSrNo = a.CSrNo AND c.Broker = s.broker "
            "WHERE s.payable = 1 AND (s.kind = 1 OR a.AllotedQty > 0) "
            "UNION ALL "
            "SELECT a.%2, NULL, NULL, NULL FROM tbl_Application a WHERE a.ISrNo IN (%3)), "
            "totals AS (SELECT k, 0 + COALESCE(SUM(CASE WHEN payable = 0 THEN amount END), 0) AS amtR, "
            "0 + COALESCE(SUM(CASE WHEN payable = 1 THEN amount END), 0) AS amtP, "
            "MAX(CASE WHEN payable = 1 THEN ord END) AS lastOrd FROM amounts GROUP BY k), "
            "calc AS (SELECT t.k AS k, t.amtR AS amtR, t.amtP AS amtP, s.broker AS broker "
            "FROM totals t LEFT JOIN steps s ON s.ord = t.lastOrd) "
            "UPDATE tbl_Application SET AmtR = calc.amtR, AmtP = calc.amtP, "
            "SubBroker = COALESCE(calc.broker, tbl_Application.SubBroker) "
            "FROM calc WHERE tbl_Application.%2 = calc.k "
            "AND (tbl_Application.AmtR IS DISTINCT FROM calc.amtR "
            "OR tbl_Application.AmtP IS DISTINCT FROM calc.amtP "
            "OR tbl_Application.SubBroker IS DISTINCT FROM COALESCE(calc.broker, tbl_Application.SubBroker))")
            .arg(steps.join(QStringLiteral(", ")), id, placeholders(issues.size())),
        values);
}

// The run's amounts. On the server every write of a row is a new version of
// it, and rule by rule each row of an issue would be written once for the
// restart and again for every rule reaching it, so there each row is written
// at most once. SQLite rewrites a row in place, and rule by rule costs it
// less than gathering the amounts first.
void write(QSqlDatabase &db, const Run &calculation)
{
    if (calculation.restarts.isEmpty())
        return;
    if (Dialect::updatesInPlace(db)) {
        replaySteps(db, QStringLiteral("tbl_Application"), calculation);
        return;
    }
    // A step counts for the amounts when no later restart sets its issue to
    // zero again.
    QHash<int, qsizetype> lastRestart;
    for (qsizetype r = 0; r < calculation.restarts.size(); ++r) {
        for (int issue : calculation.restarts[r].issues)
            lastRestart[issue] = r;
    }
    QList<bool> counts;
    for (const Step &step : calculation.steps)
        counts << (lastRestart.value(step.rule.issue, -1) == step.restart);
    // A statement takes a bounded number of values; a larger run is replayed.
    qsizetype bound = (calculation.steps.size() + 1) * 7;
    for (const Restart &restart : calculation.restarts)
        bound += restart.issues.size();
    const bool fits = bound <= 32766;
    if (fits && addsExactly(db, calculation, counts))
        writeAtOnce(db, calculation, counts);
    else
        replay(db, calculation);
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
        // Rows are written by their identity (Dialect::rowIdentity), which a
        // row another desk saves meanwhile would lose. Held from the start,
        // two desks calculating at once take turns, as on SQLite, rather
        // than each waiting for rules or rows the other has written.
        if (const QString hold = Dialect::holdForWriting(db, QStringLiteral("tbl_Application"));
            !hold.isEmpty())
            Database::exec(db, hold, Source);
        Run calculation;
        const QString *previousIssue = nullptr;
        for (const Row &row : ticked) {
            if (!previousIssue || *previousIssue != row.issueName)
                calculation.restarts.append({row.issueName, issuesNamed(db, row.issueName)});
            previousIssue = &row.issueName;

            const StoredRule rule = storedRule(db, row.ruleNo);
            if (!hasRows(db, targetOf(rule))) {
                said.append({Message::Kind::NoRecord, noRecordText(row.issueName), row.ruleNo});
                continue;
            }
            if (const std::optional<Kind> kind = kindOf(rule))
                calculation.steps.append({rule, *kind, calculation.restarts.size() - 1});
            run(db, QStringLiteral("UPDATE tbl_Brokerage SET Executed = ? WHERE SrNo = ?"),
                {BrokerageRule::Executed, row.ruleNo});
            said.append({Message::Kind::Calculated, calculatedText(row.issueName, rule.type), row.ruleNo});
        }
        write(db, calculation);
    });
    return said;
}

} // namespace BrokerageCalculation
