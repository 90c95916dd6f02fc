/*
 * Drives BrokerageCalculation::apply against the small office that BrokerageOffice builds. Each
 * case adds brokerage rules with addRule and turns a chosen order of them into Row values. It then
 * runs apply on the office's connection and reads back the amounts, sub-brokers and Executed marks
 * as comma-joined text. The data-driven cases trace which rows each rule type reaches, how amounts
 * of one issue add up in the order rules are applied, and that a run restarts each issue it works
 * on from zero. Other cases check the rule list's order, the message and summary texts, one write
 * per row on servers, and that a failed run is undone whole.
 */
#include "brokerage/BrokerageOffice.h"

#include "core/brokerage/BrokerageCalculation.h"
#include "core/brokerage/BrokerageRuleStore.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Dialect.h"

#include <QSqlQuery>
#include <QTest>

namespace {

using BrokerageCalculation::Message;
using BrokerageCalculation::Row;

// Shorthands for the two rule types, used both in RuleSpec.type and in the Row built from it, so a
// case's Row always carries the same type as its stored rule.
const QString R = BrokerageRule::Receivable;
const QString P = BrokerageRule::Payable;

// One rule to store with BrokerageOffice::addRule: issue number, broker code, rule type,
// commission type and value. The tests keep the number addRule returns in a parallel list, by the
// same index.
struct RuleSpec
{
    int issue;
    int broker;
    QString type;
    QString commType;
    double val;
};

// Maps an issue number 1, 2 or 3 to the name a Row carries, as the cases use ALPHA, BETA and
// GAMMA. Larger numbers are out of range for at(), so RuleSpec.issue must stay within 1..3 in
// every data table.
QString issueName(int issue)
{
    return QStringList{"", "ALPHA", "BETA", "GAMMA"}.at(issue);
}

// Joins the message texts with '|' so a whole run's messages compare as one string; two calculated
// messages become "A|B", in the order apply returned them.
QString texts(const QList<Message> &said)
{
    QStringList list;
    for (const Message &m : said)
        list << m.text;
    return list.join(QLatin1Char('|'));
}

} // namespace

// Lets QList<RuleSpec> be a QTest data column; addColumn and QFETCH need the type known to
// QMetaType.
Q_DECLARE_METATYPE(QList<RuleSpec>)

// The calculation on the small office of BrokerageOffice: which rows each kind
// of rule reaches, how rules of one issue add up, and that a run is all or
// nothing.
class TestBrokerageCalculation : public QObject
{
    Q_OBJECT

private slots:
    // Amounts trace as value × rate × allotment / 100 for a percent rule. For example, 1.5 %
    // giving 90 on client 11 means that row's rate × allotment is 6000, so a 2 % payable rule
    // there gives 120 and a 40 % sharing of 90 gives 36.
    void appliesTheTickedRules_data()
    {
        QTest::addColumn<QList<RuleSpec>>("rules");
        QTest::addColumn<QList<int>>("ticked"); // indexes into `rules`, in the order applied
        QTest::addColumn<QString>("amtR");      // ALPHA's rows for clients 11, 12, 13
        QTest::addColumn<QString>("amtP");
        QTest::addColumn<QString>("subBroker");
        QTest::addColumn<QString>("executed"); // by rule number
        QTest::addColumn<QString>("messages");

        const QString alphaR = BrokerageCalculation::calculatedText("ALPHA", R);
        const QString alphaP = BrokerageCalculation::calculatedText("ALPHA", P);
        const QString noAlpha = BrokerageCalculation::noRecordText("ALPHA");
        const int Main = BrokerageOffice::MainOne;
        const int Sub = BrokerageOffice::SubTwo;

        // Clients 12 and 13 end at 0 although ALPHA's AmtR starts at 5: they have no allotment, so
        // the percent rule skips them, and the run has cleared the issue first.
        QTest::newRow("percent: only allotted rows, from zero")
            << QList<RuleSpec>{{1, Main, R, "Percent", 1.5}} << QList<int>{0} << "90,0,0"
            << "0,0,0"
            << "null,null,null"
            << "Y" << alphaR;
        // A per-application rule adds its flat 25 to each of ALPHA's three rows, allotted or not.
        QTest::newRow("per application: every row")
            << QList<RuleSpec>{{1, Main, R, "Per Application", 25}} << QList<int>{0} << "25,25,25"
            << "0,0,0"
            << "null,null,null"
            << "Y" << alphaR;
        // Client 11 gets 90 + 25 = 115, while the two unallotted rows get the 25 alone.
        QTest::newRow("two receivable rules add up")
            << QList<RuleSpec>{{1, Main, R, "Percent", 1.5}, {1, Main, R, "Per Application", 25}}
            << QList<int>{0, 1} << "115,25,25"
            << "0,0,0"
            << "null,null,null"
            << "Y,Y" << alphaR + "|" + alphaR;
        // Sharing pays SUB TWO 40 % of the AmtR already on the row, so 40 % of 90 is 36, and that
        // row's SubBroker becomes 2.
        QTest::newRow("sharing after the receivable rule")
            << QList<RuleSpec>{{1, Main, R, "Percent", 1.5}, {1, Sub, P, "Sharing", 40}} << QList<int>{0, 1}
            << "90,0,0"
            << "36,0,0"
            << "2,null,null"
            << "Y,Y" << alphaR + "|" + alphaP;
        // The same rules ticked the other way round: sharing runs while AmtR is still the cleared
        // 0, so it adds 0, yet it still sets SubBroker and is marked Y.
        QTest::newRow("sharing before the receivable rule sees zero")
            << QList<RuleSpec>{{1, Main, R, "Percent", 1.5}, {1, Sub, P, "Sharing", 40}} << QList<int>{1, 0}
            << "90,0,0"
            << "0,0,0"
            << "2,null,null"
            << "Y,Y" << alphaP + "|" + alphaR;
        // The receivable rule is not run, so its mark stays N. ALPHA's AmtR still drops from 5 to
        // 0 because the run clears the issue it works on.
        QTest::newRow("only the payable rule ticked: AmtR cleared")
            << QList<RuleSpec>{{1, Main, R, "Percent", 1.5}, {1, Sub, P, "Sharing", 40}} << QList<int>{1}
            << "0,0,0"
            << "0,0,0"
            << "2,null,null"
            << "N,Y" << alphaP;
        // 2 % of the 6000 on client 11 gives 120. Client 12 is assigned to SUB TWO but has no
        // allotment, so a percent rule leaves it at 0 with no sub-broker.
        QTest::newRow("payable percent: assigned and allotted rows")
            << QList<RuleSpec>{{1, Sub, P, "Percent", 2}} << QList<int>{0} << "0,0,0"
            << "120,0,0"
            << "2,null,null"
            << "Y" << alphaP;
        // Reaches clients 11 and 12, the ones assigned to SUB TWO, allotted or not. Client 13
        // stays 0 with no sub-broker.
        QTest::newRow("payable per application: every assigned row")
            << QList<RuleSpec>{{1, Sub, P, "Per Application", 10}} << QList<int>{0} << "0,0,0"
            << "10,10,0"
            << "2,2,null"
            << "Y" << alphaP;
        // SUB THREE has no assigned client here, so the run finds no row: its mark stays N and the
        // message is the no-record text. ALPHA's amounts are still cleared to 0.
        QTest::newRow("broker without assigned clients")
            << QList<RuleSpec>{{1, BrokerageOffice::SubThree, P, "Percent", 2}} << QList<int>{0} << "0,0,0"
            << "0,0,0"
            << "null,null,null"
            << "N" << noAlpha;
        // GAMMA has no application, so nothing of ALPHA is cleared: it keeps its starting 5 and 3,
        // and GAMMA's name appears in the no-record message.
        QTest::newRow("issue without applications")
            << QList<RuleSpec>{{3, Main, R, "Per Application", 25}} << QList<int>{0} << "5,5,5"
            << "3,3,3"
            << "null,null,null"
            << "N" << BrokerageCalculation::noRecordText("GAMMA");
        // Ticking one rule twice applies it twice (25 + 25), although the first pass has already
        // marked it executed.
        QTest::newRow("executed rule applied again")
            << QList<RuleSpec>{{1, Main, R, "Per Application", 25}} << QList<int>{0, 0} << "50,50,50"
            << "0,0,0"
            << "null,null,null"
            << "Y" << alphaR + "|" + alphaR;
    }

    void appliesTheTickedRules()
    {
        QFETCH(QList<RuleSpec>, rules);
        QFETCH(QList<int>, ticked);
        BrokerageOffice office;
        QList<Row> rows;
        QList<int> numbers;
        for (const RuleSpec &r : rules)
            numbers << office.addRule(r.issue, r.broker, r.type, r.commType, r.val);
        // Rows follow the ticked order and reuse the number addRule returned, so a repeated index
        // applies the very same stored rule again.
        for (int i : ticked)
            rows << Row{issueName(rules[i].issue), numbers[i], rules[i].type, rules[i].commType};

        QSqlDatabase db = office.db();
        const QList<Message> said = BrokerageCalculation::apply(db, rows);

        // ALPHA's three rows are read back for clients 11, 12 and 13 in that order, with a null
        // SubBroker shown as null.
        QTEST(office.alphaColumn("AmtR"), "amtR");
        QTEST(office.alphaColumn("AmtP"), "amtP");
        QTEST(office.alphaColumn("SubBroker"), "subBroker");
        QTEST(office.executedMarks(), "executed");
        QTEST(texts(said), "messages");
        // Another issue's amounts are never touched.
        QCOMPARE(office.scalar("SELECT AmtR FROM tbl_Application WHERE ISrNo = 2").toDouble(), 7.0);
        QCOMPARE(office.scalar("SELECT AmtP FROM tbl_Application WHERE ISrNo = 2").toDouble(), 7.0);
    }

    // Rules that reach the same row, issues ticked more than once, and what a
    // run leaves on rows no rule reaches. ALPHA's row of client 11 gets rate 1
    // and allotment 1 where a case needs a percent rule to add 1.1 exactly;
    // amounts are added in the order the rules are applied, so three of
    // them on one row show that order in the last digit.
    void overlappingRulesAndRestartedIssues_data()
    {
        // SQL run before any rule is added: giving client 11 rate 1 and allotment 1, assigning it
        // to SUB THREE too, or seeding sub-brokers and null amounts.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QList<RuleSpec>>("rules");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("names"); // the ticked rows' issue names, when not the rules' own
        QTest::addColumn<QString>("amtR");      // ALPHA's rows for clients 11, 12, 13
        QTest::addColumn<QString>("amtP");
        QTest::addColumn<QString>("subBroker");
        QTest::addColumn<QString>("beta"); // BETA's row: AmtR/AmtP
        QTest::addColumn<QString>("executed");

        const int Main = BrokerageOffice::MainOne;
        const int Two = BrokerageOffice::SubTwo;
        const int Three = BrokerageOffice::SubThree;
        const QString rateOne =
            "UPDATE tbl_Application SET Rate = 1, AllotedQty = 1 WHERE ISrNo = 1 AND CSrNo = 11";
        // Makes client 11 a client of SUB THREE as well as of SUB TWO.
        const QString alsoThree = "INSERT INTO tbl_AssignClient (Broker, CSrNo) VALUES (3, 11)";

        // ALPHA's 25 per application is thrown away when ALPHA comes back after BETA, and only the
        // later 1.5 % (90) remains. BETA goes from 7/7 to 1/0, as its own restart cleared AmtP
        // too.
        QTest::newRow("an issue ticked again after another starts from zero again")
            << QStringList{}
            << QList<RuleSpec>{{1, Main, R, "Per Application", 25},
                               {2, Main, R, "Per Application", 1},
                               {1, Main, R, "Percent", 1.5}}
            << QList<int>{0, 1, 2} << QStringList{} << "90,0,0"
            << "0,0,0"
            << "null,null,null"
            << "1/0"
            << "Y,Y,Y";
        // SUB TWO's per-application payable set SubBroker 2 on clients 11 and 12. Restarting ALPHA
        // clears their AmtP back to 0 but leaves those SubBroker values.
        QTest::newRow("a restarted issue loses its amounts, not the sub-broker set before")
            << QStringList{}
            << QList<RuleSpec>{{1, Two, P, "Per Application", 10},
                               {2, Main, R, "Per Application", 1},
                               {1, Main, R, "Per Application", 25}}
            << QList<int>{0, 1, 2} << QStringList{} << "25,25,25"
            << "0,0,0"
            << "2,2,null"
            << "1/0"
            << "Y,Y,Y";
        // Order 0, 1, 0 on client 11 adds 0.1, then 110 % of 1 × 1 = 1.1, then 0.1 again, summing
        // to 1.3000000000000003 in that order. Clients 12 and 13 have no allotment and get 0.1
        // twice, which is 0.2.
        QTest::newRow("three receivable amounts on a row, in the order applied")
            << QStringList{rateOne}
            << QList<RuleSpec>{{1, Main, R, "Per Application", 0.1}, {1, Main, R, "Percent", 110}}
            << QList<int>{0, 1, 0} << QStringList{} << "1.3000000000000003,0.2,0.2"
            << "0,0,0"
            << "null,null,null"
            << "7/7"
            << "Y,Y";
        // Client 11 belongs to both sub-brokers, so 0.1 + 1.1 gives 1.2000000000000002, and SUB
        // THREE, applied last, leaves SubBroker 3. Client 12 belongs to SUB TWO only.
        QTest::newRow("a client of two sub-brokers: both pay, the last sets the sub-broker")
            << QStringList{rateOne, alsoThree}
            << QList<RuleSpec>{{1, Two, P, "Per Application", 0.1}, {1, Three, P, "Percent", 110}}
            << QList<int>{0, 1} << QStringList{} << "0,0,0"
            << "1.2000000000000002,0.1,0"
            << "3,2,null"
            << "7/7"
            << "Y,Y";
        // Order 1, 0, 0 adds 1.1 and then 0.1 twice on client 11, giving 1.3000000000000003. SUB
        // TWO, applied last, leaves SubBroker 2, and client 12 gets 0.1 twice.
        QTest::newRow("three payable amounts on a row, in the order applied")
            << QStringList{rateOne, alsoThree}
            << QList<RuleSpec>{{1, Two, P, "Per Application", 0.1}, {1, Three, P, "Percent", 110}}
            << QList<int>{1, 0, 0} << QStringList{} << "0,0,0"
            << "1.3000000000000003,0.2,0"
            << "2,2,null"
            << "7/7"
            << "Y,Y";
        // Order 0, 2, 1, 2: the first sharing takes 50 % of 0.1 (0.05), then AmtR grows to
        // 1.2000000000000002. The second sharing then adds 0.6000000000000001, giving
        // 0.6500000000000001 on client 11 only.
        QTest::newRow("sharing twice sees the receivable amounts as they stood each time")
            << QStringList{rateOne}
            << QList<RuleSpec>{{1, Main, R, "Per Application", 0.1},
                               {1, Main, R, "Percent", 110},
                               {1, Two, P, "Sharing", 50}}
            << QList<int>{0, 2, 1, 2} << QStringList{} << "1.2000000000000002,0.1,0.1"
            << "0.6500000000000001,0,0"
            << "2,null,null"
            << "7/7"
            << "Y,Y,Y";
        // A sharing rule typed receivable changes no amount, yet the rule is still marked Y.
        QTest::newRow("a receivable sharing rule adds nothing yet counts as calculated")
            << QStringList{} << QList<RuleSpec>{{1, Main, R, "Sharing", 40}} << QList<int>{0} << QStringList{}
            << "0,0,0"
            << "0,0,0"
            << "null,null,null"
            << "7/7"
            << "Y";
        // The setup gives every ALPHA row SubBroker 3 and null amounts. Only client 11 is reached
        // (120, SubBroker 2); clients 12 and 13 read back 0 and keep SubBroker 3.
        QTest::newRow("rows a payable rule does not reach keep their sub-broker; null amounts become 0")
            << QStringList{"UPDATE tbl_Application SET SubBroker = 3, AmtR = NULL, AmtP = NULL WHERE ISrNo = "
                           "1"}
            << QList<RuleSpec>{{1, Two, P, "Percent", 2}} << QList<int>{0} << QStringList{} << "0,0,0"
            << "120,0,0"
            << "2,3,3"
            << "7/7"
            << "Y";
        // The Row names ALPHA but the rule is stored on issue 2. ALPHA is cleared to 0 as the
        // named issue, while BETA is not restarted, keeps its 7 and gains 25, reading 32/7.
        QTest::newRow("a rule moved to another issue since the list was read adds to that issue as it stands")
            << QStringList{} << QList<RuleSpec>{{2, Main, R, "Per Application", 25}} << QList<int>{0}
            << QStringList{"ALPHA"} << "0,0,0"
            << "0,0,0"
            << "null,null,null"
            << "32/7"
            << "Y";
    }

    void overlappingRulesAndRestartedIssues()
    {
        QFETCH(QStringList, setup);
        QFETCH(QList<RuleSpec>, rules);
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, names);
        BrokerageOffice office;
        for (const QString &sql : setup)
            office.exec(sql);
        QList<int> numbers;
        for (const RuleSpec &r : rules)
            numbers << office.addRule(r.issue, r.broker, r.type, r.commType, r.val);
        QList<Row> rows;
        // Ticked indexes may repeat, so names is indexed by position in the ticked list, not by
        // rule.
        for (qsizetype n = 0; n < ticked.size(); ++n) {
            const RuleSpec &r = rules[ticked[n]];
            rows << Row{names.isEmpty() ? issueName(r.issue) : names[n], numbers[ticked[n]], r.type,
                        r.commType};
        }

        QSqlDatabase db = office.db();
        BrokerageCalculation::apply(db, rows);

        QTEST(office.alphaColumn("AmtR"), "amtR");
        QTEST(office.alphaColumn("AmtP"), "amtP");
        QTEST(office.alphaColumn("SubBroker"), "subBroker");
        // BETA's values are compared as text, so an untouched row reads 7/7.
        QTEST(office.scalar("SELECT AmtR FROM tbl_Application WHERE ISrNo = 2").toString() + "/" +
                  office.scalar("SELECT AmtP FROM tbl_Application WHERE ISrNo = 2").toString(),
              "beta");
        QTEST(office.executedMarks(), "executed");
    }

    // On the server every write of a row is a new version of it, so a run
    // there writes each application row at most once, and not at all when
    // its amounts and sub-broker come out as they were. ALPHA's rows start at
    // AmtR 5 and AmtP 3, which none of these runs gives.
    void writesEachRowAtMostOnce_data()
    {
        // Each case leaves ALPHA's rows different from the starting 5/3, so any second write of a
        // row meets the first trigger below.
        QTest::addColumn<QList<RuleSpec>>("rules");
        QTest::addColumn<QList<int>>("ticked");
        const int Main = BrokerageOffice::MainOne;
        const int Two = BrokerageOffice::SubTwo;
        QTest::newRow("receivable and sharing") << QList<RuleSpec>{{1, Main, R, "Percent", 1.5},
                                                                   {1, Main, R, "Per Application", 25},
                                                                   {1, Two, P, "Sharing", 40}}
                                                << QList<int>{0, 1, 2};
        QTest::newRow("three amounts on a row")
            << QList<RuleSpec>{{1, Main, R, "Per Application", 0.1}, {1, Main, R, "Percent", 110}}
            << QList<int>{0, 1, 0};
        QTest::newRow("an issue ticked again") << QList<RuleSpec>{{1, Two, P, "Per Application", 10},
                                                                  {2, Main, R, "Per Application", 1},
                                                                  {1, Main, R, "Per Application", 25}}
                                               << QList<int>{0, 1, 2};
    }

    void writesEachRowAtMostOnce()
    {
        QFETCH(QList<RuleSpec>, rules);
        QFETCH(QList<int>, ticked);
        BrokerageOffice office;
        // The check runs only where the dialect does not update rows in place.
        if (Dialect::updatesInPlace(office.db()))
            QSKIP("SQLite rewrites rows in place; the run goes rule by rule there");
        // Gives client 11 rate 1 and allotment 1, so the 110 % rule of the second case yields 1.1
        // there.
        office.exec("UPDATE tbl_Application SET Rate = 1, AllotedQty = 1 WHERE ISrNo = 1 AND CSrNo = 11");
        QList<int> numbers;
        for (const RuleSpec &r : rules)
            numbers << office.addRule(r.issue, r.broker, r.type, r.commType, r.val);
        QList<Row> rows;
        for (int i : ticked)
            rows << Row{issueName(rules[i].issue), numbers[i], rules[i].type, rules[i].commType};
        // Both triggers below fire on any update that touches one of the three columns the run
        // writes.
        const QString event = "BEFORE UPDATE OF AmtR, AmtP, SubBroker ON tbl_Application";
        QSqlDatabase db = office.db();
        // Runs the calculation and returns the refusal's description, or an empty string when
        // apply threw no QuorvaneError.
        const auto refusal = [&] {
            try {
                BrokerageCalculation::apply(db, rows);
                return QString();
            } catch (const QuorvaneError &error) {
                return error.description();
            }
        };

        // First run: any update of an ALPHA row that no longer holds 5 and 3 can only be a second
        // write of that row, and is refused.
        office.refuse("twice", event, "OLD.ISrNo = 1 AND (OLD.AmtR <> 5 OR OLD.AmtP <> 3)", "written twice");
        QCOMPARE(refusal(), QString());
        const QString first = office.alphaColumn("AmtR") + "/" + office.alphaColumn("AmtP") + "/" +
                              office.alphaColumn("SubBroker");
        // Proves the run did write something, so the trigger was really exercised; on failure the
        // message shows the three columns.
        QVERIFY2(office.alphaColumn("AmtR") != "5,5,5", qPrintable(first));
        // The first trigger has to go, because the second run starts from rows that no longer hold
        // 5 and 3.
        office.dropRefusal("twice", "tbl_Application");

        // The second run over the same rows gives the same result, so every write would leave the
        // three columns unchanged. This trigger refuses exactly such writes, and the run passes
        // only by skipping them all.
        office.refuse("unchanged", event,
                      "NEW.AmtR IS NOT DISTINCT FROM OLD.AmtR AND NEW.AmtP IS NOT DISTINCT FROM OLD.AmtP AND "
                      "NEW.SubBroker IS NOT DISTINCT FROM OLD.SubBroker",
                      "written unchanged");
        QCOMPARE(refusal(), QString());
        // The skipped writes still leave the first run's values in place.
        QCOMPARE(office.alphaColumn("AmtR") + "/" + office.alphaColumn("AmtP") + "/" +
                     office.alphaColumn("SubBroker"),
                 first);
    }

    // Two main brokers on one issue: each receivable rule is earned on the
    // applications made through its own broker only. ALPHA gets a second
    // main broker, MAIN FOUR, with client 14 allotted 10 at rate 100 (and a
    // client 15 with no allotment); MAIN ONE's row of client 11 is allotted
    // 10 too, so 1 % there is 10 and 2 % here 20.
    void receivableRulesEarnOnTheirOwnBrokersRows_data()
    {
        QTest::addColumn<QList<RuleSpec>>("rules");
        // Clients 14 and 15 are the two rows added through MAIN FOUR.
        QTest::addColumn<QString>("amtR"); // ALPHA's rows for clients 11, 12, 13, 14, 15
        QTest::addColumn<QString>("executed");
        QTest::addColumn<QString>("byBroker"); // the broker-wise totals of the issue
        const int One = BrokerageOffice::MainOne;
        // Code 4 is the MAIN FOUR that the test itself inserts into tbl_MBMaster, not one of
        // BrokerageOffice's constants.
        const int Four = 4;
        // Each rule stays on its own broker's allotted rows: 10 on client 11, 20 on client 14.
        // Totals are ordered by MBName, so MAIN FOUR precedes MAIN ONE.
        QTest::newRow("1 % and 2 %") << QList<RuleSpec>{{1, One, R, "Percent", 1}, {1, Four, R, "Percent", 2}}
                                     << "10,0,0,20,0"
                                     << "Y,Y"
                                     << "MAIN FOUR=20,MAIN ONE=10";
        // MAIN FOUR's per-application rule reaches clients 14 and 15, allotted or not, giving 50,
        // while MAIN ONE's three rows stay 0.
        QTest::newRow("per application on one broker's rows only")
            << QList<RuleSpec>{{1, Four, R, "Per Application", 25}} << "0,0,0,25,25"
            << "Y"
            << "MAIN FOUR=50,MAIN ONE=0";
        // MAIN ONE's 5 on each of its three rows totals 15. MAIN FOUR's 2 % reaches only its
        // allotted client 14.
        QTest::newRow("percent and per application of different brokers")
            << QList<RuleSpec>{{1, One, R, "Per Application", 5}, {1, Four, R, "Percent", 2}} << "5,5,5,20,0"
            << "Y,Y"
            << "MAIN FOUR=20,MAIN ONE=15";
    }

    void receivableRulesEarnOnTheirOwnBrokersRows()
    {
        QFETCH(QList<RuleSpec>, rules);
        BrokerageOffice office;
        office.exec("INSERT INTO tbl_MBMaster VALUES (4, 'MAIN FOUR', 'Main')");
        office.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (11, 'C11'), (12, 'C12'), (13, 'C13'), "
                    "(14, 'C14'), (15, 'C15')");
        office.exec("UPDATE tbl_Application SET AllotedQty = 10 WHERE ISrNo = 1 AND CSrNo = 11");
        // Rows 5 and 6 belong to ALPHA through MAIN FOUR and start at 5/3 like the office's own
        // rows. Client 15 has no allotment, so only per-application rules reach it.
        office.exec(
            "INSERT INTO tbl_Application (SrNo, ISrNo, MBCode, CSrNo, Rate, Qty, AllotedQty, AmtR, AmtP) "
            "VALUES (5, 1, 4, 14, 100, 10, 10, 5, 3), (6, 1, 4, 15, 100, 10, NULL, 5, 3)");
        QList<Row> rows;
        for (const RuleSpec &r : rules)
            rows << Row{"ALPHA", office.addRule(r.issue, r.broker, r.type, r.commType, r.val), r.type,
                        r.commType};

        QSqlDatabase db = office.db();
        BrokerageCalculation::apply(db, rows);

        QTEST(office.alphaColumn("AmtR"), "amtR");
        QTEST(office.executedMarks(), "executed");
        QSqlQuery totals(office.db());
        // Sums AmtR per main broker through Qur_IssueWise; QString::number prints 20.0 as 20,
        // matching the expected text.
        QVERIFY(totals.exec("SELECT MBName, sum(AmtR) FROM Qur_IssueWise WHERE FName = 'ALPHA' "
                            "GROUP BY MBName ORDER BY MBName"));
        QStringList byBroker;
        while (totals.next())
            byBroker << totals.value(0).toString() + "=" + QString::number(totals.value(1).toDouble());
        QTEST(byBroker.join(QLatin1Char(',')), "byBroker");
    }

    // A receivable rule of a main broker with no application in the issue
    // finds nothing to work on, even though the issue has applications.
    void aMainBrokerWithoutApplicationsGetsNothing()
    {
        BrokerageOffice office;
        office.exec("INSERT INTO tbl_MBMaster VALUES (4, 'MAIN FOUR', 'Main')");
        const int rule = office.addRule(1, 4, R, "Per Application", 25);
        QSqlDatabase db = office.db();
        // The Row is given inline as issue name, rule number, type and commission type.
        const QList<Message> said = BrokerageCalculation::apply(db, {{"ALPHA", rule, R, "Per Application"}});
        QCOMPARE(texts(said), BrokerageCalculation::noRecordText("ALPHA"));
        // ALPHA is still cleared from 5 to 0, although no row was reached.
        QCOMPARE(office.alphaColumn("AmtR"), QString("0,0,0"));
        QCOMPARE(office.executedMarks(), QString("N"));
    }

    void messagesSayWhichRuleDidWhat()
    {
        BrokerageOffice office;
        const int rule = office.addRule(1, BrokerageOffice::SubThree, P, "Percent", 2);
        QSqlDatabase db = office.db();
        const QList<Message> said = BrokerageCalculation::apply(db, {{"ALPHA", rule, P, "Percent"}});
        // SUB THREE has no assigned client, so the only message is of kind NoRecord.
        QCOMPARE(said.size(), 1);
        QCOMPARE(said[0].kind, Message::Kind::NoRecord);
        // The texts are compared literally, spacing and spelling included.
        QCOMPARE(said[0].text, QString("No Record of ' ALPHA ' For Calculation of Commission"));
        QCOMPARE(BrokerageCalculation::calculatedText("ALPHA", P),
                 QString("Commision of ' ALPHA - Payable ' is Calculated"));
    }

    // The run's one summary: a line per rule applied, in order, with the
    // rule's number and broker, so that two payable rules of one issue can
    // be told apart.
    void summaryNamesEachRuleAndItsBroker()
    {
        BrokerageOffice office;
        const int two = office.addRule(1, BrokerageOffice::SubTwo, P, "Per Application", 10);
        const int three = office.addRule(1, BrokerageOffice::SubThree, P, "Per Application", 10);
        // rows() reads the rule list from the database; its Row values also carry the broker's
        // name, which summary prints.
        const QList<Row> rows = BrokerageCalculation::rows(office.db());
        QSqlDatabase db = office.db();
        const QList<Message> said = BrokerageCalculation::apply(db, rows);
        // summary joins one line per message with CRLF and pairs each message with the rule at the
        // same place in rows. So both ALPHA lines show their own Sr.No and broker.
        QCOMPARE(BrokerageCalculation::summary(rows, said),
                 QString("Commision of ' ALPHA - Payable ' is Calculated (Sr.No %1, SUB TWO)\r\n"
                         "No Record of ' ALPHA ' For Calculation of Commission (Sr.No %2, SUB THREE)")
                     .arg(two)
                     .arg(three));
    }

    void amountsKeepFullPrecision()
    {
        BrokerageOffice office;
        office.exec(
            "UPDATE tbl_Application SET Rate = 123.45, AllotedQty = 7 WHERE CSrNo = 11 AND ISrNo = 1");
        const int rule = office.addRule(1, BrokerageOffice::MainOne, R, "Percent", 0.37);
        QSqlDatabase db = office.db();
        BrokerageCalculation::apply(db, {{"ALPHA", rule, R, "Percent"}});
        const double stored =
            office.scalar("SELECT AmtR FROM tbl_Application WHERE ISrNo = 1 AND CSrNo = 11").toDouble();
        // Compared exactly against the same double expression, value × rate × allotment / 100, so
        // no rounding may happen on the way.
        QCOMPARE(stored, 0.37 * 123.45 * 7 / 100);
    }

    // A row without a rate earns nothing from a percent rule, and keeps what
    // the other rules of the run added to it.
    void aRowWithoutRateKeepsWhatOtherRulesAdded()
    {
        BrokerageOffice office;
        // Client 13 gets an allotment but no rate.
        office.exec("UPDATE tbl_Application SET Rate = NULL, AllotedQty = 10 WHERE ISrNo = 1 AND CSrNo = 13");
        const int perApplication = office.addRule(1, BrokerageOffice::MainOne, R, "Per Application", 25);
        const int percent = office.addRule(1, BrokerageOffice::MainOne, R, "Percent", 1.5);
        QSqlDatabase db = office.db();
        BrokerageCalculation::apply(
            db, {{"ALPHA", perApplication, R, "Per Application"}, {"ALPHA", percent, R, "Percent"}});
        // Client 13 keeps the 25 from the per-application rule, as the percent rule adds nothing
        // on a null rate.
        QCOMPARE(office.alphaColumn("AmtR"), QString("115,25,25"));
    }

    // The panel lists an issue's receivable rules before its payable ones
    // whatever their numbers, so ticking everything lets a sharing rule
    // share the receivable amounts of the same run.
    void listsReceivableRulesFirstSoSharingSeesThem()
    {
        BrokerageOffice office;
        const int sharing = office.addRule(1, BrokerageOffice::SubTwo, P, "Sharing", 40);
        const int percent = office.addRule(1, BrokerageOffice::MainOne, R, "Percent", 1.5);
        const int beta = office.addRule(2, BrokerageOffice::MainOne, R, "Per Application", 1);
        office.exec("INSERT INTO tbl_Brokerage (SrNo, Issue, Broker, Type, CommType, Val, Executed) "
                    "VALUES (9, 1, 99, 'Receivable', 'Percent', 1, 'N')"); // its broker is gone

        // The broker-less rule 9 is left out, ALPHA's percent rule comes before the lower-numbered
        // sharing rule, and each Row ends with the broker's name.
        const QList<Row> rows = BrokerageCalculation::rows(office.db());
        const QList<Row> expected{{"ALPHA", percent, R, "Percent", "MAIN ONE"},
                                  {"ALPHA", sharing, P, "Sharing", "SUB TWO"},
                                  {"BETA", beta, R, "Per Application", "MAIN ONE"}};
        QCOMPARE(rows, expected);

        QSqlDatabase db = office.db();
        BrokerageCalculation::apply(db, rows);
        // Sharing saw the 90 added earlier in the same run, and 40 % of it is 36.
        QCOMPARE(office.alphaColumn("AmtP"), QString("36,0,0"));
    }

    // A failure part-way through a run (here a trigger refusing to mark the
    // second rule) leaves every amount and every mark as it was.
    void aFailedRunChangesNothing()
    {
        BrokerageOffice office;
        const int first = office.addRule(1, BrokerageOffice::MainOne, R, "Percent", 1.5);
        const int second = office.addRule(1, BrokerageOffice::SubTwo, P, "Sharing", 40);
        const int beta = office.addRule(2, BrokerageOffice::MainOne, R, "Per Application", 1);
        // The trigger refuses only the Executed mark of the sharing rule, which the run reaches
        // after BETA and ALPHA's percent rule are applied.
        office.refuse("refuse", "BEFORE UPDATE OF Executed ON tbl_Brokerage", QString("NEW.SrNo = %1").arg(second),
                      "injected failure");
        const QString before = office.alphaColumn("AmtR") + "/" + office.alphaColumn("AmtP") + "/" +
                               office.alphaColumn("SubBroker");

        QSqlDatabase db = office.db();
        bool failed = false;
        try {
            // BETA goes first, so its amount is already written when the failure comes.
            BrokerageCalculation::apply(db, {{"BETA", beta, R, "Per Application"},
                                             {"ALPHA", first, R, "Percent"},
                                             {"ALPHA", second, P, "Sharing"}});
        } catch (const QuorvaneError &error) {
            failed = true;
            QVERIFY2(error.description().contains("injected failure"), qPrintable(error.description()));
        }
        QVERIFY(failed);
        QCOMPARE(office.alphaColumn("AmtR") + "/" + office.alphaColumn("AmtP") + "/" +
                     office.alphaColumn("SubBroker"),
                 before);
        // BETA's 7 is back as well, so the work done before the failure was undone too.
        QCOMPARE(office.scalar("SELECT AmtR FROM tbl_Application WHERE ISrNo = 2").toDouble(), 7.0);
        QCOMPARE(office.executedMarks(), QString("N,N,N"));
        // The connection is usable again afterwards.
        office.dropRefusal("refuse", "tbl_Brokerage");
        // With the trigger dropped, the same connection runs again: one message, and 90 on client
        // 11.
        QCOMPARE(BrokerageCalculation::apply(db, {{"ALPHA", first, R, "Percent"}}).size(), 1);
        QCOMPARE(office.alphaColumn("AmtR"), QString("90,0,0"));
    }
};

QTEST_GUILESS_MAIN(TestBrokerageCalculation)
#include "tst_brokeragecalculation.moc"
