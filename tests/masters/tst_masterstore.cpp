/*
 * Checks MasterStore over a fresh TestOffice database for each of the four master kinds. It covers
 * the grid, key proposal, add, find, update and remove, name lookup, and the checks that refuse a
 * delete, a broker type change or a name already taken. It also checks MasterDescription's order
 * of required fields, MasterSearch's first-match lookup and QuickAdd's hand-over of a newly saved
 * entry between screens. Each test seeds rows with plain SQL through the office and builds its
 * store with storeOf(), so no test depends on rows left by another; QuickAdd is the exception,
 * since it keeps its state between calls.
 */
#include "core/common/QuorvaneError.h"
#include "core/data/RowGuard.h"
#include "core/masters/MasterSearch.h"
#include "core/masters/MasterStore.h"
#include "core/masters/QuickAdd.h"
#include "support/TestOffice.h"

#include <QTest>

#include <tuple>

namespace {

MasterStore storeOf(const TestOffice &office, MasterKind kind)
{
    // Builds a store for one master from its description and the test office's database.
    return MasterStore(MasterDescription::of(kind), office.db());
}

} // namespace

class TestMasterStore : public QObject
{
    Q_OBJECT

private slots:
    void emptyMaster_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("columns");
        // The grid's columns for each master; an empty master proposes key 1.
        QTest::newRow("sub-broker") << int(MasterKind::SubBroker) << QStringList{"SBName", "SrNo"};
        QTest::newRow("broker code") << int(MasterKind::SubBrokerCode)
                                     << QStringList{"SBName", "SB_SrNo", "DesName", "BCode", "SrNo"};
        QTest::newRow("family") << int(MasterKind::Family) << QStringList{"FName", "FCode"};
        QTest::newRow("broker") << int(MasterKind::Broker) << QStringList{"MBName", "SrNo", "Type"};
    }

    void emptyMaster()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, columns);
        TestOffice office;
        const MasterStore store = storeOf(office, MasterKind(kind));
        QCOMPARE(store.proposeKey(), 1);
        const MasterStore::Grid grid = store.grid();
        QCOMPARE(grid.columns, columns);
        QVERIFY(grid.rows.isEmpty());
    }

    void addAllocatesTheKeyAtSaveAndRoundTrips()
    {
        TestOffice office;
        MasterStore store = storeOf(office, MasterKind::Broker);
        // proposeKey() only proposes: a key taken by another save before this one is skipped when
        // add() picks the key.
        QCOMPARE(store.proposeKey(), 1);
        // Another screen saves first: the key proposed earlier is taken.
        office.exec("INSERT INTO tbl_MBMaster (MBCode, MBName, Type) VALUES (1, 'FIRST', 'Main')");
        // The MBCode of "1" in the values is not used, and add() stores and returns 2, the first
        // key after the one already taken.
        const int key = store.add({{"MBCode", "1"}, {"MBName", "KOTAK"}, {"Type", "Sub"}});
        QCOMPARE(key, 2);
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_MBMaster").toInt(), 2);

        std::optional<MasterValues> found = store.find(2);
        QVERIFY(found);
        QCOMPARE(found->value("MBCode").toInt(), 2);
        QCOMPARE(found->value("MBName").toString(), QStringLiteral("KOTAK"));
        QCOMPARE(found->value("Type").toString(), QStringLiteral("Sub"));

        // update() without the values as read writes over the entry and touches only entry 2.
        store.update(2, {{"MBCode", "2"}, {"MBName", "KOTAK SEC"}, {"Type", "Main"}});
        QCOMPARE(store.find(2)->value("MBName").toString(), QStringLiteral("KOTAK SEC"));
        QCOMPARE(store.find(1)->value("MBName").toString(), QStringLiteral("FIRST"));

        store.remove(2);
        QVERIFY(!store.find(2));
        // With entry 2 gone, the highest key is 1 again, so 2 is proposed once more.
        QCOMPARE(store.proposeKey(), 2);
    }

    // Two desks: an entry opened on this desk and saved or deleted meanwhile
    // on another is not written over with the values this desk read.
    void updateOverAnotherDesksSave_data()
    {
        QTest::addColumn<QString>("otherDesk"); // what the other desk did meanwhile; empty: nothing
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("nameAfter"); // empty: no entry 2
        QTest::newRow("nothing changed meanwhile") << "" << true << "KOTAK SEC";
        // A change to any column of the entry, name or type, makes update() refuse and leaves the
        // other desk's values in place.
        QTest::newRow("the name changed")
            << "UPDATE tbl_MBMaster SET MBName = 'KOTAK LTD' WHERE MBCode = 2" << false << "KOTAK LTD";
        QTest::newRow("the type changed")
            << "UPDATE tbl_MBMaster SET Type = 'Main' WHERE MBCode = 2" << false << "KOTAK";
        // An entry deleted meanwhile is refused as well and stays deleted.
        QTest::newRow("deleted") << "DELETE FROM tbl_MBMaster WHERE MBCode = 2" << false << "";
        // Only the entry being saved is compared, so a change to entry 1 does not stop the save.
        QTest::newRow("another entry changed")
            << "UPDATE tbl_MBMaster SET MBName = 'X' WHERE MBCode = 1" << true << "KOTAK SEC";
    }

    void updateOverAnotherDesksSave()
    {
        QFETCH(QString, otherDesk);
        QFETCH(bool, saved);
        QFETCH(QString, nameAfter);
        TestOffice office;
        MasterStore store = storeOf(office, MasterKind::Broker);
        office.exec("INSERT INTO tbl_MBMaster (MBCode, MBName, Type) VALUES (1, 'FIRST', 'Main'), "
                    "(2, 'KOTAK', 'Sub')");
        // The values as this desk read them; update() compares the stored entry against them
        // before writing.
        const MasterValues asRead = *store.find(2);
        if (!otherDesk.isEmpty())
            office.exec(otherDesk);
        const MasterValues mine{{"MBCode", "2"}, {"MBName", "KOTAK SEC"}, {"Type", "Sub"}};
        try {
            store.update(2, mine, asRead);
            QVERIFY2(saved, "an entry changed on another desk was written over");
        } catch (const QuorvaneError &e) {
            QVERIFY2(!saved, qPrintable(e.description()));
            // The refusal's description is exactly RowGuard::ChangedElsewhere.
            QCOMPARE(e.description(), RowGuard::ChangedElsewhere);
        }
        const std::optional<MasterValues> after = store.find(2);
        QCOMPARE(after ? after->value("MBName").toString() : QString(), nameAfter);
        // No transaction is left open either way.
        const int stored = office.scalar("SELECT count(*) FROM tbl_MBMaster").toInt();
        // A new add() after either outcome must store exactly one more entry.
        store.add({{"MBName", "NEXT"}, {"Type", "Main"}});
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_MBMaster").toInt(), stored + 1);
    }

    void codeMasterGrid()
    {
        TestOffice office;
        // Code rows are joined to their sub-broker's name through SBCode.
        office.exec("INSERT INTO tbl_SBMaster VALUES (1, 'AGARWAL'), (2, 'BANSAL')");
        office.exec("INSERT INTO tbl_SBCodeMaster (SrNo, SBCode, DesName, BCode) VALUES "
                    "(1, 2, 'BANSAL NSE', 'B-01'), (2, 9, 'ORPHAN', 'X'), (3, 1, 'AGARWAL BSE', 'A-07')");
        const MasterStore::Grid grid = storeOf(office, MasterKind::SubBrokerCode).grid();
        // The row whose SBCode 9 has no sub-broker is left out, and the rows come in SrNo order, 1
        // then 3, not sorted by name.
        QCOMPARE(grid.rows, (QList<QStringList>{{"BANSAL", "2", "BANSAL NSE", "B-01", "1"},
                                                {"AGARWAL", "1", "AGARWAL BSE", "A-07", "3"}}));
    }

    void deleteGuards_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("lastLine");
        // Every refusal here is three lines; the rows check the first, which names where the entry
        // is used, and the last, which says what to do.
        const QString sbThen = "Then Delete This Sub-Broker.";
        QTest::newRow("sub-broker unused") << int(MasterKind::SubBroker) << ""
                                           << ""
                                           << "";
        // With both clients and codes, Form Entry is the one named first.
        QTest::newRow("sub-broker with clients and codes")
            << int(MasterKind::SubBroker)
            << "INSERT INTO tbl_Record (SrNo, SBCode, FCode) VALUES (1, 5, 1);"
               "INSERT INTO tbl_SBCodeMaster (SrNo, SBCode) VALUES (1, 5)"
            << "This Sub-Broker is Used in Form Entry." << sbThen;
        QTest::newRow("sub-broker with codes only")
            << int(MasterKind::SubBroker) << "INSERT INTO tbl_SBCodeMaster (SrNo, SBCode) VALUES (1, 5)"
            << "This Sub-Broker is Used in Broker Code Master." << sbThen;
        // Only rows pointing at key 5 count, so codes of sub-broker 6 allow the delete.
        QTest::newRow("another sub-broker's codes")
            << int(MasterKind::SubBroker) << "INSERT INTO tbl_SBCodeMaster (SrNo, SBCode) VALUES (1, 6)"
            << ""
            << "";
        QTest::newRow("family with clients")
            << int(MasterKind::Family) << "INSERT INTO tbl_Record (SrNo, SBCode, FCode) VALUES (1, 1, 5)"
            << "This Family is Used in Form Entry."
            << "Then Delete This Family.";
        // A broker that is both assigned to clients and used in applications names the assignment
        // first.
        QTest::newRow("broker assigned and applied")
            << int(MasterKind::Broker)
            << "INSERT INTO tbl_AssignClient VALUES (5, 1);"
               "INSERT INTO tbl_Application (SrNo, MBCode) VALUES (1, 5)"
            << "This Broker is Used in ' Assign Client To Broker '."
            << "Then Delete This Broker.";
        QTest::newRow("broker applied")
            << int(MasterKind::Broker) << "INSERT INTO tbl_Application (SrNo, MBCode) VALUES (1, 5)"
            << "This Broker is Used in Application Entry."
            << "Then Delete This Broker.";
        // An application naming the broker in its SubBroker column counts as use in Application
        // Entry too.
        QTest::newRow("broker earning payable brokerage")
            << int(MasterKind::Broker)
            << "INSERT INTO tbl_Application (SrNo, MBCode, SubBroker) VALUES (1, 1, 5)"
            << "This Broker is Used in Application Entry."
            << "Then Delete This Broker.";
        QTest::newRow("broker in a rule")
            << int(MasterKind::Broker) << "INSERT INTO tbl_Brokerage (SrNo, Broker) VALUES (1, 5)"
            << "This Broker is Used in Brokerage Entry."
            << "Then Delete This Broker.";
        // Broker codes are never refused, even with a form row holding 5 in every column.
        QTest::newRow("broker code master never refuses")
            << int(MasterKind::SubBrokerCode)
            << "INSERT INTO tbl_Record (SrNo, SBCode, FCode) VALUES (5, 5, 5)"
            << ""
            << "";
    }

    void deleteGuards()
    {
        QFETCH(int, kind);
        QFETCH(QString, setup);
        QFETCH(QString, firstLine);
        QFETCH(QString, lastLine);
        TestOffice office;
        // Setup may hold several statements separated by semicolons, which are run one at a time.
        for (const QString &sql : setup.split(';', Qt::SkipEmptyParts))
            office.exec(sql);
        const std::optional<QStringList> refusal = storeOf(office, MasterKind(kind)).deleteRefusal(5);
        if (firstLine.isEmpty()) {
            QVERIFY(!refusal);
            return;
        }
        QVERIFY(refusal);
        QCOMPARE(refusal->size(), 3);
        QCOMPARE(refusal->first(), firstLine);
        QCOMPARE(refusal->last(), lastLine);
    }

    void typeChangeGuards_data()
    {
        QTest::addColumn<QString>("storedType");
        QTest::addColumn<QString>("newType");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("lastLine");
        // typeChangeRefusal() refuses when the broker is used and the new type differs from the
        // stored one, and its last line depends on where the broker is used.
        QTest::newRow("assigned, type changed") << "Main"
                                                << "Sub"
                                                << "INSERT INTO tbl_AssignClient VALUES (5, 1)"
                                                << "Then Change Type of This Broker.";
        QTest::newRow("applied, type changed") << "Sub"
                                               << "Main"
                                               << "INSERT INTO tbl_Application (SrNo, MBCode) VALUES (1, 5)"
                                               << "Then Delete This Change Type of Broker.";
        QTest::newRow("earning payable brokerage, type changed")
            << "Sub"
            << "Main"
            << "INSERT INTO tbl_Application (SrNo, MBCode, SubBroker) VALUES (1, 1, 5)"
            << "Then Delete This Change Type of Broker.";
        // An empty new type still differs from "Main", so a broker used in a rule is refused.
        QTest::newRow("in a rule, none chosen") << "Main"
                                                << ""
                                                << "INSERT INTO tbl_Brokerage (SrNo, Broker) VALUES (1, 5)"
                                                << "Then Delete This Change Type of Broker.";
        QTest::newRow("assigned, same type") << "Main"
                                             << "Main"
                                             << "INSERT INTO tbl_AssignClient VALUES (5, 1)"
                                             << "";
        // With no stored type, held as NULL, any new type is allowed.
        QTest::newRow("assigned, no stored type") << ""
                                                  << "Sub"
                                                  << "INSERT INTO tbl_AssignClient VALUES (5, 1)"
                                                  << "";
        QTest::newRow("unused, type changed") << "Main"
                                              << "Sub"
                                              << ""
                                              << "";
    }

    void typeChangeGuards()
    {
        QFETCH(QString, storedType);
        QFETCH(QString, newType);
        QFETCH(QString, setup);
        QFETCH(QString, lastLine);
        TestOffice office;
        // An empty stored type is bound as a null QVariant, so the column holds NULL rather than
        // an empty string.
        office.exec("INSERT INTO tbl_MBMaster VALUES (5, 'KOTAK', ?)",
                    {storedType.isEmpty() ? QVariant() : QVariant(storedType)});
        if (!setup.isEmpty())
            office.exec(setup);
        const auto refusal = storeOf(office, MasterKind::Broker).typeChangeRefusal(5, newType);
        QCOMPARE(refusal ? refusal->last() : QString(), lastLine);
    }

    void namesAndLookupByName()
    {
        TestOffice office;
        // D''SOUZA is the SQL way of writing the apostrophe in D'SOUZA.
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (3, 'MEHTA'), (1, 'D''SOUZA'), (2, 'MEHTA')");
        const MasterStore store = storeOf(office, MasterKind::Family);
        // names() lists every entry, duplicates included.
        QCOMPARE(store.names(), (QStringList{"D'SOUZA", "MEHTA", "MEHTA"}));
        QCOMPARE(store.keyForName("D'SOUZA"), std::optional<int>(1));
        // Lookup ignores case, and of the two MEHTA entries it gives key 2, not key 3, which was
        // inserted first.
        QCOMPARE(store.keyForName("d'souza"), std::optional<int>(1));
        QCOMPARE(store.keyForName("MEHTA"), std::optional<int>(2));
        // Text shaped like SQL is looked up as an ordinary name and matches nothing.
        QCOMPARE(store.keyForName("' OR '1'='1"), std::nullopt);
    }

    // A name another entry has, in any case and with blanks around it, is
    // refused in every master, naming the entry that has it; the entry being
    // edited may keep its own name.
    void namesAlreadyTakenAreRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("editedKey"); // 0 for a new entry
        QTest::addColumn<QString>("refusal");
        const QString taken = "RAMESH SHAH already exists (Sr. No 2).";
        // Five rows for each master, named by the master's label, all run against the same seeded
        // entries.
        for (const auto &[kind, column, label] :
             {std::tuple{MasterKind::SubBroker, "SBName", "sub-broker"},
              std::tuple{MasterKind::SubBrokerCode, "DesName", "broker code"},
              std::tuple{MasterKind::Family, "FName", "family"},
              std::tuple{MasterKind::Broker, "MBName", "broker"}}) {
            QTest::addRow("%s: new, same name", label)
                << int(kind) << QString::fromLatin1(column) << "RAMESH SHAH" << 0 << taken;
            // " ramesh shah " is trimmed and compared without case, so it counts as taken, while
            // "RAMESH SHAHI" is a different name.
            QTest::addRow("%s: new, other case and blanks", label)
                << int(kind) << column << " ramesh shah " << 0 << taken;
            QTest::addRow("%s: new, another name", label) << int(kind) << column << "RAMESH SHAHI" << 0 << "";
            QTest::addRow("%s: edit keeps its own name", label)
                << int(kind) << column << "RAMESH SHAH" << 2 << "";
            QTest::addRow("%s: edit takes another's name", label)
                << int(kind) << column << "Ramesh Shah" << 1 << taken;
        }
    }

    void namesAlreadyTakenAreRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, column);
        QFETCH(QString, name);
        QFETCH(int, editedKey);
        TestOffice office;
        // Each master gets entry 1 ANIL and entry 2 RAMESH SHAH, so each refusal here names Sr. No
        // 2.
        office.exec("INSERT INTO tbl_SBMaster VALUES (1, 'ANIL'), (2, 'RAMESH SHAH')");
        office.exec(
            "INSERT INTO tbl_SBCodeMaster (SrNo, SBCode, DesName, BCode) VALUES (1, 1, 'ANIL', 'A1'), "
            "(2, 2, 'RAMESH SHAH', 'R1')");
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (1, 'ANIL'), (2, 'RAMESH SHAH')");
        office.exec("INSERT INTO tbl_MBMaster VALUES (1, 'ANIL', 'Main'), (2, 'RAMESH SHAH', 'Sub')");
        const MasterStore store = storeOf(office, MasterKind(kind));
        // Key 0 in the data stands for a new entry and is passed as no key.
        const auto refusal =
            store.nameRefusal({{column, name}}, editedKey ? std::optional(editedKey) : std::nullopt);
        // QTEST fetches the "refusal" column itself, and no refusal counts as an empty string.
        QTEST(refusal.value_or(QString()), "refusal");
    }

    void failureIsReported()
    {
        TestOffice office;
        // With the family table gone, grid() and add() must throw QuorvaneError rather than
        // return.
        office.exec("DROP VIEW Qur_Record");
        office.exec("DROP TABLE tbl_FamilyMaster");
        MasterStore store = storeOf(office, MasterKind::Family);
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, store.grid());
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, store.add({{"FName", "SHAH"}}));
    }

    void requiredInOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QString>("message");
        QTest::newRow("sub-broker, nothing")
            << int(MasterKind::SubBroker) << QStringList{} << "Sub-Broker Code is Required...";
        QTest::newRow("sub-broker, blank name")
            << int(MasterKind::SubBroker) << QStringList{"SBCode"} << "Sub-Broker Name is Required...";
        QTest::newRow("code, no sub-broker")
            << int(MasterKind::SubBrokerCode) << QStringList{"SrNo", "DesName"}
            << "Sub-Broker Code is Required...";
        QTest::newRow("code, no descriptive name")
            << int(MasterKind::SubBrokerCode) << QStringList{"SBCode", "BCode"}
            << "Descriptive Name is Required...";
        QTest::newRow("code, no agent code")
            << int(MasterKind::SubBrokerCode) << QStringList{"SBCode", "DesName"}
            << "Sub-Broker/Agent Code is Required...";
        QTest::newRow("family, no code")
            << int(MasterKind::Family) << QStringList{"FName"} << "Family Code Code is Required...";
        QTest::newRow("family, no name")
            << int(MasterKind::Family) << QStringList{"FCode"} << "Family Name is Required...";
        QTest::newRow("broker, no name")
            << int(MasterKind::Broker) << QStringList{"MBCode"} << "Sub-Broker Name is Required...";
        QTest::newRow("broker, complete") << int(MasterKind::Broker) << QStringList{"MBCode", "MBName"} << "";
    }

    void requiredInOrder()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, filled);
        QFETCH(QString, message);
        const MasterDescription &d = MasterDescription::of(MasterKind(kind));
        MasterValues values;
        // Every stored column gets a value, "X" when it is listed as filled and three blanks
        // otherwise, so a blank value counts as missing.
        for (const QString &column : d.storedColumns())
            values.insert(column, filled.contains(column) ? QStringLiteral("X") : QStringLiteral("   "));
        // firstMissing() reports a single field, the first one missing in the master's fixed
        // order: a code row missing both SBCode and BCode names the sub-broker code.
        const auto missing = d.firstMissing(values);
        QCOMPARE(missing ? missing->message : QString(), message);
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        // firstMatch() gives the index of the first name that starts with the text, ignoring case,
        // so "sh" finds SHARMA at 1 before SHAH at 2.
        QTest::newRow("two letters, lower case") << "sh" << 1;
        QTest::newRow("whole name") << "SHARMA" << 1;
        // The text is not trimmed: a blank at either end, blanks only, or empty text each give -1,
        // as does text longer than every name.
        QTest::newRow("trailing blank") << "sh " << -1;
        QTest::newRow("leading blank") << " sh" << -1;
        QTest::newRow("blank only") << "   " << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("no such name") << "x" << -1;
        QTest::newRow("longer than every name") << "SHARMAJI" << -1;
        // An apostrophe or an inner blank is matched as typed: "d's" finds D'SOUZA at 4, and "AB
        // C" finds "AB CO" at 5.
        QTest::newRow("inner blank") << "d's" << 4;
        QTest::newRow("name with blank") << "AB C" << 5;
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        const QStringList names{"RAMESH", "SHARMA", "SHAH", "", "D'SOUZA", "AB CO"};
        QCOMPARE(MasterSearch::firstMatch(names, text), row);
    }

    void quickAddHandshake()
    {
        using QuickAdd::Kind;
        // QuickAdd keeps its state between calls; nothing has been requested yet, so take() gives
        // nothing.
        QVERIFY(!QuickAdd::take(Kind::SubBroker));

        // request() marks only the sub-broker as pending, and hand() then stores the code and name
        // saved in that master.
        QuickAdd::request(Kind::SubBroker);
        QVERIFY(QuickAdd::values().NewSBPending);
        QVERIFY(!QuickAdd::isPending(Kind::Family));
        QuickAdd::hand(Kind::SubBroker, "7", "D'SOUZA");
        QCOMPARE(QuickAdd::values().NewSBCode, QStringLiteral("7"));
        // take() returns what was handed over and clears both the pending flag and the stored
        // values.
        const auto taken = QuickAdd::take(Kind::SubBroker);
        QVERIFY(taken);
        QCOMPARE(taken->code, QStringLiteral("7"));
        QCOMPARE(taken->name, QStringLiteral("D'SOUZA"));
        QVERIFY(!QuickAdd::values().NewSBPending);
        QVERIFY(QuickAdd::values().NewSBName.isEmpty());

        // The master closed without saving: nothing is handed over, the flag goes.
        QuickAdd::request(Kind::Family);
        QVERIFY(!QuickAdd::take(Kind::Family));
        QVERIFY(!QuickAdd::values().NewFamilyPending);
    }
};

QTEST_MAIN(TestMasterStore)
#include "tst_masterstore.moc"
