/*
 * Tests AssignmentStore on a fresh seeded TestOffice per test. They cover the sub-broker and
 * family lists, assigning clients to a sub-broker and taking them back, and that a client is
 * assigned at most once. They also cover the family-wise list, and assignments whose client or
 * family row has been deleted.
 */
#include "core/brokerage/AssignmentStore.h"
#include "support/TestOffice.h"

#include <QTest>

namespace {

using Client = AssignmentStore::Client;

QList<int> serials(const QList<Client> &clients)
{
    QList<int> srNos;
    for (const Client &c : clients)
        srNos << c.srNo;
    return srNos;
}

// Two sub-brokers and a main broker; two families; four clients.
void seed(const TestOffice &office)
{
    office.exec("INSERT INTO tbl_MBMaster (MBCode, MBName, Type) VALUES (1, 'KOTAK', 'Main'), "
                "(2, 'RAMAN', 'Sub'), (3, 'DESAI', 'Sub')");
    office.exec("INSERT INTO tbl_FamilyMaster (FCode, FName) VALUES (1, 'SHAH'), (2, 'MEHTA')");
    office.exec("INSERT INTO tbl_Record (SrNo, FirstName1, FCode) VALUES (1, 'RITA', 1), (2, 'AMIT', 1), "
                "(3, 'KIRAN', 2), (4, 'BINA', 1)");
}

} // namespace

class TestAssignmentStore : public QObject
{
    Q_OBJECT

private slots:
    void brokersAndFamilies()
    {
        TestOffice office;
        seed(office);
        const AssignmentStore store(office.db());
        // Only brokers of type Sub are listed, so KOTAK is absent.
        QCOMPARE(store.subBrokerNames(), (QStringList{"RAMAN", "DESAI"}));
        QCOMPARE(store.brokerCode("DESAI"), std::optional(3));
        QCOMPARE(store.familyNames(), (QStringList{"SHAH", "MEHTA"}));
    }

    void assignAndTakeBackRoundTrip()
    {
        TestOffice office;
        seed(office);
        AssignmentStore store(office.db());
        QCOMPARE(serials(store.unassigned()), (QList<int>{2, 4, 3, 1})); // AMIT, BINA, KIRAN, RITA
        // A Client carries the serial, the first name and the family name.
        QCOMPARE(store.unassigned().first(), (Client{2, "AMIT", "SHAH"}));

        // assign returns how many clients it newly assigned.
        QCOMPARE(store.assign(2, {1, 3}), 2);
        QCOMPARE(serials(store.unassigned()), (QList<int>{2, 4}));
        QCOMPARE(serials(store.assignedTo(2)), (QList<int>{3, 1}));
        QVERIFY(store.assignedTo(3).isEmpty());

        store.takeBack({3});
        QCOMPARE(serials(store.assignedTo(2)), (QList<int>{1}));
        QCOMPARE(serials(store.unassigned()), (QList<int>{2, 4, 3}));
        // Taken back, the client may go to another broker.
        QCOMPARE(store.assign(3, {3}), 1);
        QCOMPARE(serials(store.assignedTo(3)), (QList<int>{3}));
    }

    void aClientIsAssignedOnceOnly()
    {
        TestOffice office;
        seed(office);
        AssignmentStore store(office.db());
        QCOMPARE(store.assign(2, {1}), 1);
        // A second broker, or the same one again, gets nothing.
        QCOMPARE(store.assign(3, {1, 2}), 1);
        // Assigning an already assigned client again returns 0.
        QCOMPARE(store.assign(2, {1}), 0);
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_AssignClient WHERE CSrNo = 1").toInt(), 1);
        QCOMPARE(office.scalar("SELECT Broker FROM tbl_AssignClient WHERE CSrNo = 1").toInt(), 2);
    }

    void takeBackDeletesEveryRowOfTheClient()
    {
        TestOffice office;
        seed(office);
        // Rows left by an older program may name a client twice.
        office.exec("INSERT INTO tbl_AssignClient (Broker, CSrNo) VALUES (2, 1), (3, 1), (3, 2)");
        AssignmentStore store(office.db());
        store.takeBack({1});
        // Only the (3, 2) row is left.
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_AssignClient").toInt(), 1);
        QCOMPARE(serials(store.assignedTo(3)), (QList<int>{2}));
    }

    void familyWiseAfterAssigningSome()
    {
        TestOffice office;
        seed(office);
        AssignmentStore store(office.db());
        // The family is matched regardless of case, and these rows come in serial order (RITA 1,
        // AMIT 2, BINA 4), not by name.
        QCOMPARE(serials(store.unassignedOfFamily("shah")), (QList<int>{1, 2, 4}));
        store.assign(2, {2});
        QCOMPARE(serials(store.unassignedOfFamily("SHAH")), (QList<int>{1, 4}));
        QCOMPARE(serials(store.unassignedOfFamily("MEHTA")), (QList<int>{3}));
    }

    void assignmentsWhoseClientOrFamilyIsGoneStillShow()
    {
        TestOffice office;
        seed(office);
        AssignmentStore store(office.db());
        store.assign(2, {1, 3});
        office.exec("DELETE FROM tbl_Record WHERE SrNo = 1");
        office.exec("DELETE FROM tbl_FamilyMaster WHERE FCode = 2");
        const QList<Client> assigned = store.assignedTo(2);
        QCOMPARE(assigned.size(), 2);
        // A deleted client reads back with null name and family; a deleted family leaves a null
        // family name.
        QVERIFY(assigned.contains(Client{1, QString(), QString()}));
        QVERIFY(assigned.contains(Client{3, "KIRAN", QString()}));
        // And can be taken back.
        store.takeBack({1});
        QCOMPARE(serials(store.assignedTo(2)), (QList<int>{3}));
    }
};

// A core application object is created without a GUI.
QTEST_GUILESS_MAIN(TestAssignmentStore)
#include "tst_assignmentstore.moc"
