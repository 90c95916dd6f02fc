/*
 * Tests ApplicationStore on a fresh seeded TestOffice per test. They cover the screen's lookup
 * lists, adding and reading back rows, keys past 16 bits and blanks stored as NULL. They also
 * cover updates that keep the calculation's columns, and updates checked against the row as read,
 * which throw RowGuard::ChangedElsewhere when another desk changed it. Removal and the clients
 * offered for a new application come last.
 */
#include "core/brokerage/ApplicationStore.h"
#include "core/common/QuorvaneError.h"
#include "core/data/RowGuard.h"
#include "support/TestOffice.h"

#include <QTest>

namespace {

// Two issues, a main and a sub broker, three clients, two of them named alike.
void seed(const TestOffice &office)
{
    // XYZ LTD has a NULL rate, so issueRate gives no value for it.
    office.exec(
        "INSERT INTO tbl_Format (SrNo, FName, IRate) VALUES (1, 'ABC LTD', 125), (2, 'XYZ LTD', NULL)");
    office.exec("INSERT INTO tbl_MBMaster (MBCode, MBName, Type) VALUES (1, 'KOTAK', 'Main'), "
                "(2, 'RAMAN', 'Sub'), (3, 'ENAM', 'Main')");
    // Serials 7 and 9 share the name ANIL.
    office.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (4, 'SUNIL'), (7, 'ANIL'), (9, 'ANIL')");
}

// Every field is text as typed on the screen. The date is in dd/MM/yyyy form, while PDt is stored
// in ISO form.
ApplicationRow typed(const QString &cSrNo)
{
    ApplicationRow row;
    row.name = "ANIL";
    row.cSrNo = cSrNo;
    row.qty = "100";
    row.rate = "120";
    row.chequeNo = "445566";
    row.date = "15/08/2024";
    row.bank = "HDFC BANK";
    row.appFormNo = "A-17";
    row.allotedQty = "50";
    row.amount = "6000";
    return row;
}

QList<int> serials(const QList<ClientChoice> &choices)
{
    QList<int> out;
    for (const ClientChoice &c : choices)
        out << c.srNo;
    return out;
}

} // namespace

Q_DECLARE_METATYPE(ClientChoice)

class TestApplicationStore : public QObject
{
    Q_OBJECT

private slots:
    void listsOfTheScreen()
    {
        TestOffice office;
        seed(office);
        const ApplicationStore store(office.db());
        // mainBrokerNames leaves out the Sub broker RAMAN, and issueNumber matches "xyz ltd" to
        // XYZ LTD regardless of case.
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
        // On an empty table the first key is 1.
        QCOMPARE(key, 1);
        const std::vector<ApplicationRow> rows = store.rows(1, 1);
        QCOMPARE(rows.size(), size_t(1));
        ApplicationRow expected = typed("7");
        expected.key = 1;
        // Equality with the typed row, key added, shows every field round-trips through the table.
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
        // With 32767 already taken, the next key is 32768, one past the largest signed 16-bit
        // value.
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
        row.chequeNo = "";
        row.amount = "0";
        store.add(1, 1, row);
        QVERIFY(office.scalar("SELECT AllotedQty FROM tbl_Application").isNull());
        QVERIFY(office.scalar("SELECT PDt FROM tbl_Application").isNull());
        // A NULL allotment reads back as a null QString.
        QCOMPARE(store.rows(1, 1).front().allotedQty, QString());
    }

    // A cleared date or allotment is stored cleared, as the list shows it;
    // the calculation would otherwise go on earning on an old allotment.
    void updateStoresWhatTheListShows()
    {
        TestOffice office;
        seed(office);
        ApplicationStore store(office.db());
        const int key = store.add(1, 1, typed("7"));
        // Stands for what the calculation writes, so the test can check that update leaves these
        // columns alone.
        office.exec("UPDATE tbl_Application SET AmtR = 12.5, AmtP = 3, SubBroker = 2");

        ApplicationRow changed = typed("7");
        changed.qty = "200";
        changed.date = "";
        changed.allotedQty = "";
        QVERIFY(store.update(key, 1, 1, changed));
        const ApplicationRow read = store.rows(1, 1).front();
        QCOMPARE(read.qty, QStringLiteral("200"));
        QCOMPARE(read.date, QString());
        QCOMPARE(read.allotedQty, QString());
        QVERIFY(office.scalar("SELECT AllotedQty FROM tbl_Application").isNull());
        QVERIFY(office.scalar("SELECT PDt FROM tbl_Application").isNull());
        // The brokerage belongs to the calculation, not to this screen.
        QCOMPARE(office.scalar("SELECT AmtR FROM tbl_Application").toDouble(), 12.5);
        QCOMPARE(office.scalar("SELECT SubBroker FROM tbl_Application").toInt(), 2);

        // A key with no row makes update return false, and no row is added.
        QVERIFY(!store.update(key + 1, 1, 1, changed));
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Application").toInt(), 1);
    }

    // Two desks: a row of the list changed, moved or deleted meanwhile on
    // another desk is not written over with the values this list read.
    void updateOverAnotherDesksSave_data()
    {
        QTest::addColumn<QString>("otherDesk"); // what the other desk did meanwhile; empty: nothing
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("qtyAfter"); // empty: not in issue 1 under broker 1 any more
        QTest::newRow("nothing changed meanwhile") << "" << true << "200";
        QTest::newRow("the quantity changed") << "UPDATE tbl_Application SET Qty = 300" << false << "300";
        QTest::newRow("the allotment changed")
            << "UPDATE tbl_Application SET AllotedQty = 10" << false << "100";
        QTest::newRow("moved to another issue") << "UPDATE tbl_Application SET ISrNo = 2" << false << "";
        QTest::newRow("deleted") << "DELETE FROM tbl_Application" << false << "";
        // The name is the client's, shown beside the row, not the row's own.
        QTest::newRow("the client renamed")
            << "UPDATE tbl_Record SET FirstName1 = 'ANILKUMAR' WHERE SrNo = 7" << true << "200";
        QTest::newRow("the calculation's amounts")
            << "UPDATE tbl_Application SET AmtR = 12.5" << true << "200";
    }

    // Given the row as read, update either saves or throws QuorvaneError with
    // RowGuard::ChangedElsewhere. Each case says which one is due, and both paths are checked.
    void updateOverAnotherDesksSave()
    {
        QFETCH(QString, otherDesk);
        QFETCH(bool, saved);
        QFETCH(QString, qtyAfter);
        TestOffice office;
        seed(office);
        ApplicationStore store(office.db());
        const int key = store.add(1, 1, typed("7"));
        const ApplicationRow asRead = store.rows(1, 1).front();
        if (!otherDesk.isEmpty())
            office.exec(otherDesk);
        ApplicationRow mine = asRead;
        mine.qty = "200";
        try {
            QVERIFY(store.update(key, 1, 1, mine, asRead));
            QVERIFY2(saved, "a row changed on another desk was written over");
        } catch (const QuorvaneError &e) {
            QVERIFY2(!saved, qPrintable(e.description()));
            QCOMPARE(e.description(), RowGuard::ChangedElsewhere);
        }
        const std::vector<ApplicationRow> after = store.rows(1, 1);
        // An empty qtyAfter means the row is no longer listed under issue 1 and broker 1.
        QCOMPARE(after.empty() ? QString() : after.front().qty, qtyAfter);
        // No transaction is left open either way.
        const int stored = office.scalar("SELECT count(*) FROM tbl_Application").toInt();
        // The count rising by one shows this add really took effect after the update or the throw.
        store.add(1, 1, typed("4"));
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Application").toInt(), stored + 1);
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
        // Clients come by name, the two ANILs by serial, then SUNIL.
        QCOMPARE(serials(store.clientsToOffer(1)), (QList<int>{7, 9, 4}));
        // SUNIL applied through another main broker: still not offered.
        store.add(1, 3, typed("4"));
        QCOMPARE(serials(store.clientsToOffer(1)), (QList<int>{7, 9}));
        // Other issues are not affected.
        QCOMPARE(store.clientsToOffer(2).size(), 3);
    }

    // Two clients named alike are both offered, each under its own serial
    // number and told apart by family and PAN; once one of them has applied,
    // the other is still offered.
    void clientsNamedAlikeAreOfferedByTheirSerials()
    {
        TestOffice office;
        seed(office);
        office.exec("INSERT INTO tbl_FamilyMaster (FCode, FName) VALUES (1, 'SHAH')");
        office.exec("UPDATE tbl_Record SET FCode = 1, PanNo = 'ABCDE1234F' WHERE SrNo = 9");
        ApplicationStore store(office.db());
        const QList<ClientChoice> offered = store.clientsToOffer(1);
        QCOMPARE(offered.size(), 3);
        // When family and PAN are blank, the label adds only the serial.
        QCOMPARE(offered[0], (ClientChoice{7, "ANIL", "", "", "ANIL (Sr. No 7)"}));
        QCOMPARE(offered[1],
                 (ClientChoice{9, "ANIL", "SHAH", "ABCDE1234F", "ANIL (SHAH, PAN ABCDE1234F, Sr. No 9)"}));
        QCOMPARE(offered[2].label, QStringLiteral("SUNIL"));

        store.add(1, 1, typed("9"));
        const QList<ClientChoice> left = store.clientsToOffer(1);
        QCOMPARE(serials(left), (QList<int>{7, 4}));
        QCOMPARE(left[0].label, QStringLiteral("ANIL")); // no longer shared
        QCOMPARE(office.scalar("SELECT CSrNo FROM tbl_Application").toInt(), 9);
    }

    void labelsTellSharedNamesApart_data()
    {
        QTest::addColumn<QList<ClientChoice>>("choices");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("names of their own")
            << QList<ClientChoice>{{1, "ANIL", "SHAH", "P1", {}}, {2, "SUNIL", "", "", {}}}
            << QStringList{"ANIL", "SUNIL"};
        // Names are compared regardless of case and a trailing blank, yet each label keeps the
        // name as stored.
        QTest::newRow("shared ignoring case and blanks")
            << QList<ClientChoice>{{1, "ANIL", "", "", {}}, {2, "anil ", "", "", {}}}
            << QStringList{"ANIL (Sr. No 1)", "anil  (Sr. No 2)"};
        QTest::newRow("same family and PAN: the serial still differs")
            << QList<ClientChoice>{{3, "RITA", "DAS", "P9", {}}, {8, "RITA", "DAS", "P9", {}}}
            << QStringList{"RITA (DAS, PAN P9, Sr. No 3)", "RITA (DAS, PAN P9, Sr. No 8)"};
    }

    void labelsTellSharedNamesApart()
    {
        QFETCH(QList<ClientChoice>, choices);
        // labelAll fills the label of each choice in the list in place.
        ClientChoice::labelAll(choices);
        QStringList labels;
        for (const ClientChoice &c : std::as_const(choices))
            labels << c.label;
        // QTEST compares against the "labels" column of the current data row.
        QTEST(labels, "labels");
    }
};

// A core application object is created without a GUI.
QTEST_GUILESS_MAIN(TestApplicationStore)
#include "tst_applicationstore.moc"
