#include "core/brokerage/ApplicationStore.h"
#include "support/TestOffice.h"

#include <QTest>

namespace {

// Two issues, a main and a sub broker, three clients, two of them named alike.
void seed(const TestOffice &office)
{
    office.exec(
        "INSERT INTO tbl_Format (SrNo, FName, IRate) VALUES (1, 'ABC LTD', 125), (2, 'XYZ LTD', NULL)");
    office.exec("INSERT INTO tbl_MBMaster (MBCode, MBName, Type) VALUES (1, 'KOTAK', 'Main'), "
                "(2, 'RAMAN', 'Sub'), (3, 'ENAM', 'Main')");
    office.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (4, 'SUNIL'), (7, 'ANIL'), (9, 'ANIL')");
}

ApplicationRow typed(const QString &cSrNo)
{
    ApplicationRow row;
    row.name = "ANIL";
    row.cSrNo = cSrNo;
    row.qty = "100";
    row.rate = "120";
    row.chNo = "445566";
    row.date = "15/08/2024";
    row.bank = "HDFC BANK";
    row.appFormNo = "A-17";
    row.allotedQty = "50";
    row.amount = "6000";
    return row;
}

} // namespace

class TestApplicationStore : public QObject
{
    Q_OBJECT

private slots:
    void listsOfTheScreen()
    {
        TestOffice office;
        seed(office);
        const ApplicationStore store(office.db());
        QCOMPARE(store.issueNames(), (QStringList{"ABC LTD", "XYZ LTD"}));
        QCOMPARE(store.mainBrokerNames(), (QStringList{"KOTAK", "ENAM"}));
        QCOMPARE(store.issueNumber("xyz ltd"), std::optional(2));
        QCOMPARE(store.issueNumber("NONE"), std::nullopt);
        QCOMPARE(store.brokerCode("ENAM"), std::optional(3));
        QCOMPARE(store.issueRate("ABC LTD"), std::optional(125.0));
        QCOMPARE(store.issueRate("XYZ LTD"), std::nullopt);
    }

    void addStoresEveryColumnAndReadsBack()
    {
        TestOffice office;
        seed(office);
        ApplicationStore store(office.db());
        const int key = store.add(1, 1, typed("7"));
        QCOMPARE(key, 1);
        const std::vector<ApplicationRow> rows = store.rows(1, 1);
        QCOMPARE(rows.size(), size_t(1));
        ApplicationRow expected = typed("7");
        expected.key = 1;
        QCOMPARE(rows.front(), expected);
        QCOMPARE(office.scalar("SELECT PDt FROM tbl_Application").toString(), QStringLiteral("2024-08-15"));
        // Another issue or broker sees nothing of it.
        QVERIFY(store.rows(2, 1).empty());
        QVERIFY(store.rows(1, 3).empty());
    }

    void serialNumbersGoPast16Bits()
    {
        TestOffice office;
        seed(office);
        office.exec("INSERT INTO tbl_Application (SrNo, ISrNo, MBCode, CSrNo) VALUES (32767, 2, 1, 4)");
        ApplicationStore store(office.db());
        QCOMPARE(store.add(1, 1, typed("7")), 32768);
    }

    void emptyAllotmentAndDateStoreNull()
    {
        TestOffice office;
        seed(office);
        ApplicationStore store(office.db());
        ApplicationRow row = typed("7");
        row.allotedQty = "";
        row.date = "";
        row.chNo = "";
        row.amount = "0";
        store.add(1, 1, row);
        QVERIFY(office.scalar("SELECT AllotedQty FROM tbl_Application").isNull());
        QVERIFY(office.scalar("SELECT PDt FROM tbl_Application").isNull());
        QCOMPARE(store.rows(1, 1).front().allotedQty, QString());
    }

    void updateKeepsWhatIsNotGiven()
    {
        TestOffice office;
        seed(office);
        ApplicationStore store(office.db());
        const int key = store.add(1, 1, typed("7"));
        office.exec("UPDATE tbl_Application SET AmtR = 12.5, AmtP = 3, SubBroker = 2");

        ApplicationRow changed = typed("7");
        changed.qty = "200";
        changed.date = "";
        changed.allotedQty = "";
        QVERIFY(store.update(key, 1, 1, changed));
        const ApplicationRow read = store.rows(1, 1).front();
        QCOMPARE(read.qty, QStringLiteral("200"));
        QCOMPARE(read.date, QStringLiteral("15/08/2024"));
        QCOMPARE(read.allotedQty, QStringLiteral("50"));
        // The brokerage belongs to the calculation, not to this screen.
        QCOMPARE(office.scalar("SELECT AmtR FROM tbl_Application").toDouble(), 12.5);
        QCOMPARE(office.scalar("SELECT SubBroker FROM tbl_Application").toInt(), 2);

        QVERIFY(!store.update(key + 1, 1, 1, changed));
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Application").toInt(), 1);
    }

    void removeByKey()
    {
        TestOffice office;
        seed(office);
        ApplicationStore store(office.db());
        const int first = store.add(1, 1, typed("7"));
        store.add(1, 1, typed("4"));
        store.remove(first);
        const std::vector<ApplicationRow> rows = store.rows(1, 1);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front().cSrNo, QStringLiteral("4"));
    }

    void addOffersOnlyClientsWithoutAnApplicationInTheIssue()
    {
        TestOffice office;
        seed(office);
        ApplicationStore store(office.db());
        QCOMPARE(store.clientsToOffer(1), (QStringList{"ANIL", "ANIL", "SUNIL"}));
        // SUNIL applied through another main broker: still not offered.
        store.add(1, 3, typed("4"));
        QCOMPARE(store.clientsToOffer(1), (QStringList{"ANIL", "ANIL"}));
        // Other issues are not affected.
        QCOMPARE(store.clientsToOffer(2).size(), 3);
    }

    void aNameSharedByTwoClientsGivesTheFirst()
    {
        TestOffice office;
        seed(office);
        const ApplicationStore store(office.db());
        QCOMPARE(store.clientForName("ANIL"), std::optional(7));
        QCOMPARE(store.clientForName("SUNIL"), std::optional(4));
        QCOMPARE(store.clientForName("NOBODY"), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestApplicationStore)
#include "tst_applicationstore.moc"
