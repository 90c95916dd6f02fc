/*
 * Tests the brokerage rule logic against a BrokerageOffice fixture. It covers the ordered save
 * checks and the leadingNumber parser, and the store's numbering and its refusal of duplicates on
 * add and update. It also covers the store's guards for rules that were executed, deleted or
 * changed on another desk meanwhile, and its pick lists and key lookups, as well as the model's
 * sorting and searching. Store outcomes are confirmed by direct SQL through office.exec and
 * office.scalar. Two rules count as duplicates when issue, broker, type and commission type all
 * match; value and date do not count.
 */
#include "brokerage/BrokerageOffice.h"

#include "core/brokerage/BrokerageRuleChecks.h"
#include "core/brokerage/BrokerageRuleModel.h"
#include "core/brokerage/BrokerageRuleStore.h"
#include "core/common/QuorvaneError.h"
#include "core/data/RowGuard.h"

#include <QTest>

// Registers BrokerageRuleField so it can be the "field" data column that QTEST compares against.
Q_DECLARE_METATYPE(BrokerageRuleField)

namespace {

// An entry that passes every check; each row of checksInOrder spoils one part of it.
BrokerageRuleEntry validEntry()
{
    return {"15/08/2024", 1, BrokerageRule::Receivable, 1, BrokerageRule::Percent, "1.5"};
}

} // namespace

// The rules of the brokerage screen: the save checks, the store's guards and
// numbering, and the rule list's order, sorting and search.
class TestBrokerageRules : public QObject
{
    Q_OBJECT

private slots:
    // When the message is empty the entry must pass, and the "field" column is not read.
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message"); // empty: the entry may be saved
        QTest::addColumn<BrokerageRuleField>("field");

        using F = BrokerageRuleField;
        QTest::newRow("valid") << "none"
                               << ""
                               << "" << F::Date;
        QTest::newRow("empty date") << "date"
                                    << "__/__/____"
                                    << "Invalid Date..." << F::Date;
        QTest::newRow("no such day") << "date"
                                     << "31/02/2024"
                                     << "Invalid Date..." << F::Date;
        // "date+issue" both blanks the date and clears the issue; the date's message is expected,
        // so the date is checked before the issue.
        QTest::newRow("date before issue") << "date+issue"
                                           << ""
                                           << "Invalid Date..." << F::Date;
        QTest::newRow("no issue") << "issue"
                                  << ""
                                  << "Issue Name is Required..." << F::Issue;
        QTest::newRow("no type") << "type"
                                 << ""
                                 << "Type is Required..." << F::Type;
        QTest::newRow("no broker") << "broker"
                                   << ""
                                   << "Broker is Required..." << F::Broker;
        QTest::newRow("no commission type") << "commType"
                                            << ""
                                            << "Commision Type is Required..." << F::CommType;
        QTest::newRow("blank value") << "value"
                                     << "   "
                                     << "Value is Required..." << F::Value;
        QTest::newRow("minus one") << "value"
                                   << "-1"
                                   << "Value is greater than 0 (zero)..." << F::Value;
        QTest::newRow("minus a half") << "value"
                                      << "-.5"
                                      << "Value is greater than 0 (zero)..." << F::Value;
        // Zero and non-numeric text both pass, because only a negative leading number is refused
        // and leadingNumber turns "ABC" into 0.
        QTest::newRow("zero") << "value"
                              << "0"
                              << "" << F::Date;
        QTest::newRow("not a number counts as zero") << "value"
                                                     << "ABC"
                                                     << "" << F::Date;
    }

    void checksInOrder()
    {
        QFETCH(QString, change);
        QFETCH(QString, value);
        QFETCH(QString, message);
        BrokerageRuleEntry e = validEntry();
        // contains() lets "date+issue" change both parts; the other changes need an exact match.
        if (change.contains("date"))
            e.date = value;
        if (change.contains("issue"))
            e.issue.reset();
        if (change == "type")
            e.type.clear();
        if (change == "broker")
            e.broker.reset();
        if (change == "commType")
            e.commType.clear();
        if (change == "value")
            e.value = value;
        const auto failure = BrokerageRuleChecks::check(e);
        if (message.isEmpty()) {
            QVERIFY(!failure);
            return;
        }
        QVERIFY(failure);
        QCOMPARE(failure->message, message);
        // QTEST reads the current row's "field" column directly, with no QFETCH.
        QTEST(failure->field, "field");
    }

    // Reads the numeric prefix after leading blanks: "12.5%" gives 12.5, a second point ends it so
    // "1.2.3" gives 1.2, and text with no digits, or a sign alone, gives 0.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("plain") << "1.5" << 1.5;
        QTest::newRow("blanks around") << "  25 " << 25.0;
        QTest::newRow("trailing text") << "12.5%" << 12.5;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("words") << "ABC" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
    }

    void leadingNumber()
    {
        QFETCH(QString, text);
        QTEST(BrokerageRuleChecks::leadingNumber(text), "number");
    }

    void storeNumbersAndRefusesDuplicates()
    {
        BrokerageOffice office;
        BrokerageRuleStore store(office.db());
        // The first number of an empty table is 1, and add writes the number it used back into the
        // rule's srNo.
        QCOMPARE(store.nextNumber(), 1);
        BrokerageRule first =
            BrokerageOffice::rule(1, 1, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5);
        QCOMPARE(store.add(first), BrokerageRuleStore::Outcome::Done);
        QCOMPARE(first.srNo, 1);

        // The same issue, broker, type and commission type with another value and date.
        BrokerageRule again =
            BrokerageOffice::rule(1, 1, BrokerageRule::Receivable, BrokerageRule::Percent, 3);
        again.dt = QDate(2025, 1, 1);
        // Refused as a duplicate although its value and date differ, and the count confirms
        // nothing was written.
        QCOMPARE(store.add(again), BrokerageRuleStore::Outcome::Duplicate);
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Brokerage").toInt(), 1);

        // Any one of the four differing makes another rule.
        BrokerageRule other =
            BrokerageOffice::rule(1, 1, BrokerageRule::Receivable, BrokerageRule::PerApplication, 3);
        QCOMPARE(store.add(other), BrokerageRuleStore::Outcome::Done);
        QCOMPARE(other.srNo, 2);

        // No 16-bit ceiling on rule numbers.
        office.exec("UPDATE tbl_Brokerage SET SrNo = 40000 WHERE SrNo = 2");
        BrokerageRule high =
            BrokerageOffice::rule(2, 1, BrokerageRule::Receivable, BrokerageRule::Percent, 1);
        QCOMPARE(store.add(high), BrokerageRuleStore::Outcome::Done);
        QCOMPARE(high.srNo, 40001);
        // The stored row keeps the date in yyyy-MM-dd form, the value 1 and Executed 'N'.
        QCOMPARE(office.scalar("SELECT Dt FROM tbl_Brokerage WHERE SrNo = 40001").toString(), QString("2024-08-15"));
        QCOMPARE(office.scalar("SELECT Val FROM tbl_Brokerage WHERE SrNo = 40001").toDouble(), 1.0);
        QCOMPARE(office.scalar("SELECT Executed FROM tbl_Brokerage WHERE SrNo = 40001").toString(), QString("N"));
    }

    // An edit that would make a rule the twin of another is refused as a new
    // one would be; the rule may still be saved with its own fields changed.
    void editsRefuseDuplicates_data()
    {
        QTest::addColumn<QString>("commType");
        QTest::addColumn<int>("broker");
        QTest::addColumn<bool>("refused");
        // Rule 1 is Percent with broker 1, so giving the edited rule those fields makes it a twin.
        // Left unchanged, it is not counted as a duplicate of itself.
        QTest::newRow("becomes the other rule") << BrokerageRule::Percent << 1 << true;
        QTest::newRow("another commission type") << BrokerageRule::Sharing << 1 << false;
        QTest::newRow("another broker") << BrokerageRule::Percent << 3 << false;
        QTest::newRow("itself unchanged") << BrokerageRule::PerApplication << 1 << false;
    }

    void editsRefuseDuplicates()
    {
        QFETCH(QString, commType);
        QFETCH(int, broker);
        QFETCH(bool, refused);
        BrokerageOffice office;
        BrokerageRuleStore store(office.db());
        office.addRule(1, 1, BrokerageRule::Payable, BrokerageRule::Percent, 1.5);
        const int edited = office.addRule(1, 1, BrokerageRule::Payable, BrokerageRule::PerApplication, 10);
        BrokerageRule rule = *store.find(edited);
        rule.commType = commType;
        rule.broker = broker;
        rule.val = 7;
        QCOMPARE(store.update(rule),
                 refused ? BrokerageRuleStore::Outcome::Duplicate : BrokerageRuleStore::Outcome::Done);
        // A refused update leaves the stored value at 10; an accepted one stores 7.
        QCOMPARE(store.find(edited)->val, refused ? 10.0 : 7.0);
    }

    // Two desks: a rule opened from the list on this desk and changed
    // meanwhile on another is not written over with the values this desk
    // read; one executed or deleted meanwhile is told as before.
    void updateOverAnotherDesksSave_data()
    {
        QTest::addColumn<QString>("otherDesk"); // what the other desk did meanwhile; empty: nothing
        QTest::addColumn<int>("outcome");       // -1: refused as changed on another desk
        QTest::addColumn<double>("valAfter");   // -1: no rule any more
        const int done = int(BrokerageRuleStore::Outcome::Done);
        QTest::newRow("nothing changed meanwhile") << "" << done << 7.0;
        // A changed value or date makes the update throw RowGuard::ChangedElsewhere, and the other
        // desk's values stay stored.
        QTest::newRow("the value changed") << "UPDATE tbl_Brokerage SET Val = 9" << -1 << 9.0;
        QTest::newRow("the date changed") << "UPDATE tbl_Brokerage SET Dt = '2025-01-01'" << -1 << 10.0;
        // An executed or deleted rule is reported through the returned outcome, not by throwing.
        QTest::newRow("executed") << "UPDATE tbl_Brokerage SET Executed = 'Y'"
                                  << int(BrokerageRuleStore::Outcome::Executed) << 10.0;
        QTest::newRow("deleted") << "DELETE FROM tbl_Brokerage" << int(BrokerageRuleStore::Outcome::Missing)
                                 << -1.0;
    }

    void updateOverAnotherDesksSave()
    {
        QFETCH(QString, otherDesk);
        QFETCH(int, outcome);
        QFETCH(double, valAfter);
        BrokerageOffice office;
        BrokerageRuleStore store(office.db());
        const int key = office.addRule(1, 1, BrokerageRule::Payable, BrokerageRule::PerApplication, 10);
        // As the screen reads it: from the list.
        const BrokerageRule asRead = store.list().front().rule;
        QCOMPARE(asRead, *store.find(key));
        if (!otherDesk.isEmpty())
            office.exec(otherDesk);
        BrokerageRule mine = asRead;
        mine.val = 7;
        try {
            // Passing the rule as read lets the store compare it with the stored row. The catch
            // accepts an exception only for rows that expect -1.
            QCOMPARE(int(store.update(mine, asRead)), outcome);
        } catch (const QuorvaneError &e) {
            QVERIFY2(outcome == -1, qPrintable(e.description()));
            QCOMPARE(e.description(), RowGuard::ChangedElsewhere);
        }
        const std::optional<BrokerageRule> after = store.find(key);
        QCOMPARE(after ? after->val : -1.0, valAfter);
        // No transaction is left open either way.
        const int stored = office.scalar("SELECT count(*) FROM tbl_Brokerage").toInt();
        // The count must rise by one at once.
        office.addRule(2, 1, BrokerageRule::Payable, BrokerageRule::PerApplication, 1);
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Brokerage").toInt(), stored + 1);
    }

    void executedRulesRefuseEditAndDelete()
    {
        BrokerageOffice office;
        BrokerageRuleStore store(office.db());
        const int open = office.addRule(1, 1, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5);
        const int done = office.addRule(1, 2, BrokerageRule::Payable, BrokerageRule::Sharing, 40);
        office.exec("UPDATE tbl_Brokerage SET Executed = 'Y' WHERE SrNo = ?", {done});

        BrokerageRule edited = *store.find(done);
        edited.val = 50;
        // Neither an edit nor a delete of an executed rule is applied, and its value stays 40.
        QCOMPARE(store.update(edited), BrokerageRuleStore::Outcome::Executed);
        QCOMPARE(store.remove(done), BrokerageRuleStore::Outcome::Executed);
        QCOMPARE(store.find(done)->val, 40.0);

        // An edit opens the rule for calculation again.
        office.exec("UPDATE tbl_Brokerage SET Executed = NULL WHERE SrNo = ?", {open});
        BrokerageRule reopened = *store.find(open);
        reopened.val = 2;
        reopened.commType = BrokerageRule::PerApplication;
        QCOMPARE(store.update(reopened), BrokerageRuleStore::Outcome::Done);
        QCOMPARE(store.find(open)->commType, BrokerageRule::PerApplication);
        QCOMPARE(store.find(open)->executed, BrokerageRule::NotExecuted);
        QCOMPARE(store.remove(open), BrokerageRuleStore::Outcome::Done);
        QVERIFY(!store.find(open));
        // Removing a rule that is already gone reports Missing.
        QCOMPARE(store.remove(open), BrokerageRuleStore::Outcome::Missing);
    }

    void listAndPickLists()
    {
        BrokerageOffice office;
        office.exec("INSERT INTO tbl_MBMaster VALUES (4, 'TWIN', 'Main'), (5, 'TWIN', 'Sub')");
        BrokerageRuleStore store(office.db());
        const int betaPay = office.addRule(2, 2, BrokerageRule::Payable, BrokerageRule::Percent, 1);
        const int alphaPay = office.addRule(1, 2, BrokerageRule::Payable, BrokerageRule::Percent, 1);
        const int alphaRec = office.addRule(1, 1, BrokerageRule::Receivable, BrokerageRule::Percent, 1);
        office.addRule(1, 3, BrokerageRule::Payable, BrokerageRule::Percent, 1);
        office.exec("DELETE FROM tbl_MBMaster WHERE MBCode = 3"); // its rule is no longer shown

        QList<int> order;
        for (const BrokerageRuleRow &row : store.list())
            order << row.rule.srNo;
        // ALPHA's two rules come before BETA's, with the receivable rule (broker 1) ahead of the
        // payable (broker 2). The rule whose broker was deleted is left out.
        QCOMPARE(order, (QList<int>{alphaRec, alphaPay, betaPay}));
        QCOMPARE(store.list().first().brokerName, QString("MAIN ONE"));

        QCOMPARE(store.issueNames(), (QStringList{"ALPHA", "BETA", "GAMMA"}));
        // Receivable choices list the Main brokers and payable choices the Sub brokers, so TWIN
        // appears under each type.
        QCOMPARE(store.brokerNames(BrokerageRule::Receivable), (QStringList{"MAIN ONE", "TWIN"}));
        QCOMPARE(store.brokerNames(BrokerageRule::Payable), (QStringList{"SUB TWO", "TWIN"}));
        // Lookups ignore case, and brokerKey resolves a name within the given type, so TWIN is 4
        // as receivable and 5 as payable. An unknown issue gives an empty optional.
        QCOMPARE(store.brokerKey("twin", BrokerageRule::Receivable), std::optional<int>(4));
        QCOMPARE(store.brokerKey("TWIN", BrokerageRule::Payable), std::optional<int>(5));
        QCOMPARE(store.issueKey("beta"), std::optional<int>(2));
        QVERIFY(!store.issueKey("DELTA"));
    }

    // Two brokers of one name, left from before the master refused them, are
    // both in the list, each under its own code.
    void brokersOfOneNameAreToldApart()
    {
        BrokerageOffice office;
        office.exec(
            "INSERT INTO tbl_MBMaster VALUES (4, 'TWIN', 'Main'), (6, 'twin', 'Main'), (5, 'TWIN', 'Sub')");
        BrokerageRuleStore store(office.db());
        // Names that match when case is ignored get "(Sr. No n)" in their label, while a unique
        // name is its own label. Among the Sub brokers TWIN is alone, so its label is bare.
        QCOMPARE(store.brokers(BrokerageRule::Receivable),
                 (QList<BrokerChoice>{{1, "MAIN ONE", "MAIN ONE"},
                                      {4, "TWIN", "TWIN (Sr. No 4)"},
                                      {6, "twin", "twin (Sr. No 6)"}}));
        QCOMPARE(store.brokers(BrokerageRule::Payable).last(), (BrokerChoice{5, "TWIN", "TWIN"}));
        // An empty type yields no choices.
        QVERIFY(store.brokers(QString()).isEmpty());
    }

    void modelSortsAndSearches()
    {
        BrokerageOffice office;
        office.exec("INSERT INTO tbl_MBMaster VALUES (10, 'AARDVARK', 'Sub')");
        office.addRule(1, 1, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5);
        office.addRule(2, 10, BrokerageRule::Payable, BrokerageRule::PerApplication, 25);
        office.addRule(3, 2, BrokerageRule::Payable, BrokerageRule::Sharing, 40);
        office.exec("UPDATE tbl_Brokerage SET Executed = 'Y' WHERE Issue = 3");
        BrokerageRuleModel model;
        model.setRows(BrokerageRuleStore(office.db()).list());
        // Reads column c of every row through cell, in the model's current order.
        auto column = [&](int c) {
            QStringList cells;
            for (int r = 0; r < model.rowCount(); ++r)
                cells << model.cell(r, c);
            return cells;
        };
        // Before any sort, the rows keep store.list()'s order.
        QCOMPARE(column(BrokerageRuleModel::IssueName), (QStringList{"ALPHA", "BETA", "GAMMA"}));
        QCOMPARE(column(BrokerageRuleModel::Value), (QStringList{"1.5", "25", "40"}));

        // "Broker" sorts by the hidden broker code (as text), not the name.
        model.sort(BrokerageRuleModel::BrokerName);
        // As text, "10" sorts before "2".
        QCOMPARE(column(BrokerageRuleModel::BrokerKey), (QStringList{"1", "10", "2"}));
        model.sort(BrokerageRuleModel::Type);
        QCOMPARE(column(BrokerageRuleModel::Type), (QStringList{"Payable", "Payable", "Receivable"}));
        // "Executed" does not sort.
        const QStringList before = column(BrokerageRuleModel::IssueName);
        model.sort(BrokerageRuleModel::Executed);
        QCOMPARE(column(BrokerageRuleModel::IssueName), before);

        model.sort(BrokerageRuleModel::IssueName);
        // Box 0 searches issue names ignoring case, so "be" finds BETA in row 1. Box 1 searches
        // broker names and commission types, so "sub t" finds row 2's SUB TWO.
        QCOMPARE(model.findRow(0, "be"), 1);
        QCOMPARE(model.findRow(0, "SUB"), -1);
        QCOMPARE(model.findRow(1, "sub t"), 2);  // broker name
        QCOMPARE(model.findRow(1, "per a"), 1);  // commission type
        QCOMPARE(model.findRow(1, "alpha"), -1); // the issue is the first box's
        // markExecuted takes a rule number, not a row index, and shows "Y" in that rule's row.
        model.markExecuted(model.rowAt(0).rule.srNo);
        QCOMPARE(model.cell(0, BrokerageRuleModel::Executed), QString("Y"));
    }
};

// These tests need no GUI, so a core application suffices.
QTEST_GUILESS_MAIN(TestBrokerageRules)
#include "tst_brokeragerules.moc"
