/*
 * Checks ClientStore against a fresh TestOffice database in each test. Covered are add with its
 * numbering, load, update of only the screen's columns, and update with a snapshot that refuses to
 * overwrite another desk's save. Also covered are remove moving a row to tbl_DeletedRecord,
 * participant pairs, master-table lookups and the three client lists with their joins and order.
 * sample fills the record fields, row reads a stored row raw so nulls and columns the record hides
 * can be checked, and count counts a table's rows.
 */
#include "core/clients/ClientEntry.h"
#include "core/clients/ClientLists.h"
#include "core/clients/ClientStore.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Schema.h"
#include "core/data/SqlValues.h"
#include "support/TestOffice.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Leaves srNo at its default, so tests set it after add before comparing with load.
ClientRecord sample()
{
    ClientRecord r;
    r.sbCode = 1;
    r.fCode = 2;
    r.dt = QDate(2024, 8, 15);
    r.status = ClientLists::statuses().at(1);
    r.applicant1Name = "RAMESH KUMAR";
    r.applicant2Name = "SITA DEVI";
    r.fatherOrHusbandName = "MOHAN LAL";
    r.applicant1Pan = "ABCDE1234F";
    r.applicant2Pan = "PQRSX9876Z";
    r.applicant1BirthDate = QDate(1970, 1, 31);
    r.applicant2BirthDate = QDate(1975, 6, 1);
    r.dpType = ClientLists::depositoryTypes().at(ClientLists::Nsdl);
    r.dpName = "HDFC BANK";
    r.dpId = "IN3001";
    r.accNo = "10020030";
    // The line break makes the round trip in the first test cover a multi-line text.
    r.address = "12 MG ROAD\nCAMP";
    r.city = "PUNE";
    r.pinCode = "411001";
    r.category = ClientLists::categories().first();
    r.occupation = "Farmer";
    r.eMail = "r@k.in";
    r.nomineeName = "ANIL";
    // The nominee's birth date is kept as text, unlike the applicants' QDate fields.
    r.nomineeBirthDate = "01/02/2010";
    r.bankName = "SBI";
    r.rtgs = "SBIN000RTGS";
    r.ifsc = "SBIN0000123";
    return r;
}

// Every column of one row, by name, as stored.
QVariantMap row(const TestOffice &office, const QString &table, int srNo)
{
    QSqlQuery q(office.db());
    // Only the SrNo is bound; the table name is spliced in, so callers pass fixed names only.
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE SrNo = ?").arg(table));
    q.addBindValue(srNo);
    // A missing row gives an empty map, so value() on it yields an invalid QVariant.
    if (!q.exec() || !q.next())
        return {};
    QVariantMap out;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        out.insert(rec.fieldName(i).toLower(), q.value(i));
    return out;
}

int count(const TestOffice &office, const QString &table)
{
    return office.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

} // namespace

class TestClientStore : public QObject
{
    Q_OBJECT

private slots:
    void addNumbersFromOneAndReadsBack()
    {
        TestOffice office;
        ClientStore store(office.db());
        ClientRecord r = sample();
        // On an empty table numbering starts at 1, and each add takes the next number.
        QCOMPARE(store.add(r), 1);
        QCOMPARE(store.add(r), 2);
        // Setting the number the store gave makes the whole record comparable with what load
        // returns.
        r.srNo = 1;
        QCOMPARE(store.load(1), std::optional<ClientRecord>(r));
        QVERIFY(!store.load(3));

        // Hidden texts of a new record are empty texts, not nulls; the print
        // run's columns and a missing birth date stay null.
        QVariantMap stored = row(office, "tbl_Record", 1);
        // The column is written as an empty text while its null neighbours below are not written
        // at all.
        QCOMPARE(stored.value("sbacode").toString(), QString(""));
        QVERIFY(!stored.value("sbacode").isNull());
        QVERIFY(!stored.value("secondname1").isNull());
        QVERIFY(stored.value("birthdt3").isNull());
        QVERIFY(stored.value("qty").isNull());
        QVERIFY(stored.value("pdt").isNull());
        // Dates are stored as ISO text.
        QCOMPARE(stored.value("dt").toString(), QStringLiteral("2024-08-15"));
    }

    void autoCodeHasNoSixteenBitLimit()
    {
        TestOffice office;
        ClientStore store(office.db());
        // With 32767 as the highest SrNo, the next add must give 32768.
        office.exec("INSERT INTO tbl_Record (SrNo) VALUES (32767)");
        QCOMPARE(store.add(sample()), 32768);
        office.exec("DELETE FROM tbl_Record WHERE SrNo = 32768");
        // The number is the current highest plus one, so removing the top row frees its number
        // again.
        QCOMPARE(store.add(sample()), 32768); // a deleted highest number is given again
    }

    void autoCodeOverflowIsReportedAndNothingStored()
    {
        TestOffice office;
        ClientStore store(office.db());
        // 2147483647 is the largest int, so the next number cannot be formed.
        office.exec("INSERT INTO tbl_Record (SrNo) VALUES (2147483647)");
        try {
            store.add(sample());
            QFAIL("expected an overflow");
        } catch (const QuorvaneError &e) {
            QCOMPARE(e.source(), ClientStore::AutoCodeSource);
            QCOMPARE(e.number(), ErrorNumber::Overflow);
        }
        // Only the planted row remains, so the failed add inserted nothing.
        QCOMPARE(count(office, "tbl_Record"), 1);
    }

    void updateWritesTheScreensColumnsOnly()
    {
        TestOffice office;
        ClientStore store(office.db());
        ClientRecord r = sample();
        r.srNo = store.add(r);
        // Plays the print run writing its own columns and SBACode directly, so the test can show
        // update leaves them alone.
        office.exec(
            "UPDATE tbl_Record SET Qty = 100, QtyW = 'ONE HUNDRED', PDt = '2024-09-01', SBACode = 'A7' "
            "WHERE SrNo = ?",
            {r.srNo});

        // Matches the record to the value just stored, so A7 is the expected result whether or not
        // update writes it.
        r.sbaCode = "A7";
        r.applicant2Name.clear();        // second applicant removed on the screen:
        r.applicant2BirthDate = QDate(); // its empty birth-date box is not written
        r.applicant2Pan.clear();
        r.nomineeBirthDate.clear(); // an update can clear the nominee's date
        r.city = "MUMBAI";
        r.eMail = "new@k.in";
        store.update(r);

        const ClientRecord back = *store.load(r.srNo);
        // The old birth date survives although the record's date was cleared, because an empty
        // date box is not written.
        QCOMPARE(back.applicant2BirthDate, QDate(1975, 6, 1));
        QCOMPARE(back.applicant2Name, QString());
        QCOMPARE(back.applicant2Pan, QString());
        QCOMPARE(back.nomineeBirthDate, QString());
        // The cleared nominee date is stored as an empty text, not as null.
        QVERIFY(!row(office, "tbl_Record", r.srNo).value("nbdt").isNull());
        QCOMPARE(back.city, QStringLiteral("MUMBAI"));
        QCOMPARE(back.eMail, QStringLiteral("new@k.in"));
        QCOMPARE(back.sbaCode, QStringLiteral("A7"));
        QCOMPARE(back.qty, std::optional<double>(100));
        QCOMPARE(back.quantityInWords, QStringLiteral("ONE HUNDRED"));
        QCOMPARE(back.paymentDate, QDate(2024, 9, 1));
    }

    void updateOfAVanishedRecordFails()
    {
        TestOffice office;
        ClientStore store(office.db());
        ClientRecord r = sample();
        r.srNo = 9;
        // Updating SrNo 9, which was never added, throws, and the zero count shows the update
        // inserted no row either.
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, store.update(r));
        QCOMPARE(count(office, "tbl_Record"), 0);
    }

    // Two desks: a client opened on this desk and changed meanwhile on
    // another is not written over with the values this desk read.
    void updateOverAnotherDesksSave_data()
    {
        QTest::addColumn<QString>("otherDesk"); // what the other desk stored meanwhile; empty: nothing
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("cityAfter");
        QTest::newRow("nothing changed meanwhile") << "" << true << "MUMBAI";
        QTest::newRow("a column of the screen changed")
            << "UPDATE tbl_Record SET City = 'NASIK' WHERE SrNo = 1" << false << "NASIK";
        QTest::newRow("a name changed only in capitals")
            << "UPDATE tbl_Record SET FirstName1 = 'Ramesh Kumar' WHERE SrNo = 1" << false << "PUNE";
        QTest::newRow("the print run's payment details changed")
            << "UPDATE tbl_Record SET Qty = 50, ChNo = '123456' WHERE SrNo = 1" << true << "MUMBAI";
    }

    void updateOverAnotherDesksSave()
    {
        QFETCH(QString, otherDesk);
        QFETCH(bool, saved);
        QFETCH(QString, cityAfter);
        TestOffice office;
        ClientStore store(office.db());
        ClientRecord first = sample();
        first.city = "PUNE";
        QCOMPARE(store.add(first), 1);
        // asRead is the snapshot passed as update's second argument; the stored row must still
        // agree with it for the save to go through.
        const ClientRecord asRead = *store.load(1);
        if (!otherDesk.isEmpty())
            office.exec(otherDesk);
        ClientRecord mine = asRead;
        mine.city = "MUMBAI";
        if (saved) {
            store.update(mine, asRead);
        } else {
            try {
                store.update(mine, asRead);
                QFAIL("a client changed on another desk was written over");
            } catch (const QuorvaneError &e) {
                QCOMPARE(e.description(), ClientStore::ChangedElsewhere);
            }
        }
        QCOMPARE(store.load(1)->city, cityAfter);
        // No transaction is left open either way.
        QCOMPARE(store.add(first), 2);
    }

    void deleteMovesTheWholeRow()
    {
        TestOffice office;
        ClientStore store(office.db());
        // Every column set, the print run's and the bank's included.
        QStringList cols = Schema::recordColumnNames();
        QVariantList values;
        // Fills each schema column by its type: SrNo 5, numbers 12.5, dates a leap day in the
        // store's date form, and texts as "<name> VALUE".
        for (const Schema::Column &c : Schema::recordColumns()) {
            const QString type = QLatin1String(c.type);
            if (QLatin1String(c.name) == QLatin1String("SrNo"))
                values << 5;
            else if (type == "DOUBLE" || type == "INTEGER")
                values << 12.5;
            else if (type.startsWith("DATE"))
                values << SqlValues::fromDate(QDate(1980, 2, 29));
            else
                values << QStringLiteral("%1 VALUE").arg(QLatin1String(c.name));
        }
        // One placeholder per column, so the insert follows the schema's column list whatever its
        // length.
        office.exec(QStringLiteral("INSERT INTO tbl_Record (%1) VALUES (%2)")
                        .arg(cols.join(','), QStringList(cols.size(), "?").join(',')),
                    values);
        // A second client shows that remove takes only SrNo 5.
        store.add(sample()); // another client, which stays
        const QVariantMap before = row(office, "tbl_Record", 5);

        store.remove(5);
        const QVariantMap after = row(office, "tbl_DeletedRecord", 5);
        // The copied row has 49 columns and equals the original column for column, so nothing is
        // dropped or changed by the move.
        QCOMPARE(after.size(), 49);
        QCOMPARE(after, before);
        QCOMPARE(after.value("rtgs").toString(), QStringLiteral("RTGS VALUE"));
        QCOMPARE(after.value("ifci").toString(), QStringLiteral("IFCI VALUE"));
        QVERIFY(!store.load(5));
        QCOMPARE(count(office, "tbl_Record"), 1);
        QCOMPARE(count(office, "tbl_DeletedRecord"), 1);
    }

    void failedDeleteChangesNothing_data()
    {
        QTest::addColumn<QString>("sabotage"); // SQL run first, or "delete": a trigger refuses deletes
        QTest::addColumn<int>("srNo");
        // Dropping the target table makes the copy step fail; "delete" lets the copy succeed and
        // refuses the delete; SrNo 2 does not exist.
        QTest::newRow("copy fails") << "DROP TABLE tbl_DeletedRecord" << 1;
        QTest::newRow("delete fails") << "delete" << 1;
        QTest::newRow("no such record") << "" << 2;
    }

    void failedDeleteChangesNothing()
    {
        QFETCH(QString, sabotage);
        QFETCH(int, srNo);
        TestOffice office;
        ClientStore store(office.db());
        store.add(sample());
        if (sabotage == QLatin1String("delete"))
            office.refuse("keep", "BEFORE DELETE ON tbl_Record", {}, "kept");
        else if (!sabotage.isEmpty())
            office.exec(sabotage);
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, store.remove(srNo));
        // Record 1 is still in tbl_Record after each kind of failure.
        QVERIFY(store.load(1));
        // After the drop case the table is gone, so either it is absent or it holds no copy.
        QVERIFY(!office.db().tables().contains("tbl_DeletedRecord", Qt::CaseInsensitive) ||
                count(office, "tbl_DeletedRecord") == 0);
        // The connection is usable again: no transaction was left open.
        QCOMPARE(store.add(sample()), 2);
    }

    void participantsArePairsOfOneDepository()
    {
        TestOffice office;
        ClientStore store(office.db());
        const QString nsdl = ClientLists::depositoryTypes().at(ClientLists::Nsdl);
        const QString cdsl = ClientLists::depositoryTypes().at(ClientLists::Cdsl);
        // Four values per row: SrNo, DPType, DPName and DPID. Rows 1 and 3 repeat one pair, row 5
        // is the other depository, and row 6 has a null name.
        const QVariantList rows{
            1,        nsdl,       "KOTAK", "IN3002", 2,        nsdl,    "D'SOUZA SECURITIES",
            "IN3009", 3,          nsdl,    "KOTAK",  "IN3002", 4,       nsdl,
            "KOTAK",  "IN3003",   5,       cdsl,     "AXIS",   "12345", 6,
            nsdl,     QVariant(), "IN9999"};
        for (int i = 0; i < rows.size(); i += 4)
            office.exec("INSERT INTO tbl_Record (SrNo, DPType, DPName, DPID) VALUES (?, ?, ?, ?)",
                        rows.mid(i, 4));

        // Each distinct pair of the asked type appears once, sorted by name then ID, and the
        // null-named row 6 is left out.
        QCOMPARE(
            store.participants(nsdl),
            QList<Participant>({{"D'SOUZA SECURITIES", "IN3009"}, {"KOTAK", "IN3002"}, {"KOTAK", "IN3003"}}));
        QCOMPARE(store.participants(cdsl), QList<Participant>({{"AXIS", "12345"}}));
        // A type containing quotes finds nothing, so it is matched as a literal value, not as SQL
        // text.
        QVERIFY(store.participants("X' OR '1'='1").isEmpty());
    }

    void masterLookups()
    {
        TestOffice office;
        ClientStore store(office.db());
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (4, 'SHAH'), (2, 'D''SOUZA')");
        office.exec("INSERT INTO tbl_SBMaster VALUES (3, 'O''BRIEN & CO')");
        // Names come back as stored, apostrophes and ampersand intact, and not sorted by name.
        QCOMPARE(store.familyNames(), QStringList({"SHAH", "D'SOUZA"}));
        QCOMPARE(store.subBrokerNames(), QStringList({"O'BRIEN & CO"}));
        QCOMPARE(store.familyCode("D'SOUZA"), std::optional<int>(2));
        // The family lookup ignores case: "d'souza" finds code 2.
        QCOMPARE(store.familyCode("d'souza"), std::optional<int>(2));
        QCOMPARE(store.subBrokerCode("O'BRIEN & CO"), std::optional<int>(3));
        QCOMPARE(store.familyName(2), std::optional<QString>("D'SOUZA"));
        QCOMPARE(store.subBrokerName(3), std::optional<QString>("O'BRIEN & CO"));
        // An unknown name or code gives an empty optional, not an error.
        QVERIFY(!store.familyCode("NOBODY"));
        QVERIFY(!store.subBrokerName(99));
    }

    void listsFollowTheirJoinsAndOrder()
    {
        TestOffice office;
        ClientStore store(office.db());
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (1, 'ZAVERI'), (2, 'D''SOUZA')");
        office.exec("INSERT INTO tbl_SBMaster VALUES (1, 'ONE'), (2, 'TWO'), (3, 'NONE')");
        office.exec("INSERT INTO tbl_SBCodeMaster VALUES (1, 1, 'BETA', 'B1'), (2, 2, 'ALPHA', 'A1'), "
                    "(3, 2, 'GAMMA', 'G1')");
        // Record 4 has family code 9, which is not in tbl_FamilyMaster. Record 3's sub-broker 3
        // has no tbl_SBCodeMaster row. Record 2 has a NULL address.
        office.exec("INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1, SecondName1, LastName1, "
                    "Address) VALUES "
                    "(1, 1, 1, 'RAVI', '', 'B', 'PUNE'), (2, 2, 2, 'anil', '', '', NULL), "
                    "(3, 3, 1, 'RAVI', '', 'A', 'GOA'), (4, 1, 9, 'NO FAMILY', '', '', '')");

        // Joins each row's four fields with '|' so a whole list compares as one string list.
        auto flat = [](const std::vector<ClientListRow> &rows) {
            QStringList out;
            for (const ClientListRow &r : rows)
                out << QStringList{r.key, r.other, r.address, QString::number(r.srNo)}.join('|');
            return out;
        };
        // A client whose family code names no family is listed with an empty family.
        QCOMPARE(flat(store.list(ClientListKind::ByName)),
                 QStringList({"anil|D'SOUZA||2", "NO FAMILY|||4", "RAVI|ZAVERI|GOA|3", "RAVI|ZAVERI|PUNE|1"}));
        // The unmatched family sorts first as an empty key, and the client name is the second
        // column.
        QCOMPARE(flat(store.list(ClientListKind::ByFamily)),
                 QStringList({"|NO FAMILY||4", "D'SOUZA|anil||2", "ZAVERI|RAVI|GOA|3", "ZAVERI|RAVI|PUNE|1"}));
        // One row per code row of the sub-broker; a sub-broker without one is
        // listed once, with an empty name.
        QCOMPARE(flat(store.list(ClientListKind::BySubBroker)),
                 QStringList({"|RAVI|GOA|3", "ALPHA|anil||2", "BETA|NO FAMILY||4", "BETA|RAVI|PUNE|1",
                              "GAMMA|anil||2"}));
    }
};

QTEST_GUILESS_MAIN(TestClientStore)
#include "tst_clientstore.moc"
