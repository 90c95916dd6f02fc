/*
 * Qt Test cases for the schema an office database is built with. They check that every listed
 * table and view can be queried and has the expected columns. They also check that
 * Database::LargerCache raises the SQLite page cache and then restores it, and that
 * SerialNumbers::next gives one past the largest key and throws once that would pass the int
 * range. The rest check that the Qur_ views join, filter and count rows as expected. Each slot
 * builds its own TestOffice, so no case sees another's rows.
 */
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/data/SerialNumbers.h"
#include "core/data/SqlValues.h"
#include "support/TestOffice.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void everyTableAndViewExists()
    {
        TestOffice office;
        QSqlQuery q(office.db());
        // Every main table and view must accept a plain SELECT; when one fails, its name is
        // printed as the failure message.
        for (const QString &name : Schema::mainTables() + Schema::mainViews())
            QVERIFY2(q.exec(QStringLiteral("SELECT * FROM %1").arg(name.toLower())), qPrintable(name));
        // tbl_Record and tbl_DeletedRecord must have the same column count, because the last test
        // copies between them with SELECT *.
        QCOMPARE(office.db().record("tbl_Record").count(), 49);
        QCOMPARE(office.db().record("tbl_DeletedRecord").count(), 49);
        // Qur_Record has one column more than tbl_Record: BCode, at index 49.
        QCOMPARE(office.db().record("Qur_Record").count(), 50);
        // The view spells this column Fcode, while tbl_Record's column is FCode; fieldName is
        // compared exactly.
        QCOMPARE(office.db().record("Qur_Record").fieldName(2), QStringLiteral("Fcode"));
        QCOMPARE(office.db().record("Qur_Record").fieldName(49), QStringLiteral("BCode"));
        QCOMPARE(office.db().record("Qur_IssueWise").count(), 13);
        QVERIFY(office.db().record("tbl_Map").contains("mTOp"));
    }

    // A long query's larger page cache lasts as long as the query, and one
    // already larger is left alone.
    void aLargerCacheIsGivenBack()
    {
        TestOffice office;
        const auto cacheSize = [&] {
            QSqlQuery q(office.db());
            return q.exec("PRAGMA cache_size") && q.next() ? q.value(0).toLongLong() : 0;
        };
        const qlonglong own = cacheSize();
        // The starting value must differ from -4096, or the final check could not tell a restore
        // from a leftover.
        QVERIFY(own != -4096);
        {
            const Database::LargerCache larger(office.db(), 4096);
            // SQLite reports a cache set in kibibytes as a negative number, so a request of 4096
            // reads back as -4096.
            QCOMPARE(cacheSize(), -4096);
            {
                const Database::LargerCache smaller(office.db(), 1024);
                // A smaller request while a larger cache is in force changes nothing, and its
                // destructor does not shrink the cache.
                QCOMPARE(cacheSize(), -4096);
            }
            QCOMPARE(cacheSize(), -4096);
        }
        // Leaving the outer guard's scope brings back the value read before either guard existed.
        QCOMPARE(cacheSize(), own);
    }

    void serialNumbers_data()
    {
        QTest::addColumn<QList<double>>("keys");
        QTest::addColumn<int>("next");
        // With no rows at all, numbering starts at 1.
        QTest::newRow("empty") << QList<double>{} << 1;
        QTest::newRow("1, 2, 5") << QList<double>{1, 2, 5} << 6;
        // The next number follows the largest key, not the last row inserted: {5, 1, 2} gives 6,
        // and the gaps 3 and 4 are not reused.
        QTest::newRow("unsorted") << QList<double>{5, 1, 2} << 6;
        // 32767 + 1 = 32768 shows that the numbering does not wrap at 16 bits.
        QTest::newRow("past the 16-bit limit") << QList<double>{32767} << 32768;
        // 2147483646 gives the int maximum 2147483647; one more would overflow, which
        // serialNumberOverflowFailsClearly covers.
        QTest::newRow("largest but one") << QList<double>{2147483646} << 2147483647;
    }

    void serialNumbers()
    {
        QFETCH(QList<double>, keys);
        QFETCH(int, next);
        TestOffice office;
        for (double k : keys) {
            // The same keys go into a double column (SrNo) and an int column (SBCode), and both
            // series must give the same next number.
            office.exec("INSERT INTO tbl_Record (SrNo) VALUES (?)", {k});
            office.exec("INSERT INTO tbl_SBMaster (SBCode) VALUES (?)", {int(k)});
        }
        QCOMPARE(SerialNumbers::next(office.db(), SerialKey::Record), next);
        QCOMPARE(SerialNumbers::next(office.db(), SerialKey::SubBroker), next);
    }

    void deletedLargestKeyComesBack()
    {
        TestOffice office;
        for (int k : {1, 2, 5, 6})
            office.exec("INSERT INTO tbl_Format (SrNo, FName) VALUES (?, ?)", {k, QString::number(k)});
        QCOMPARE(SerialNumbers::next(office.db(), SerialKey::Format), 7);
        office.exec("DELETE FROM tbl_Format WHERE SrNo = 6");
        // With 6 deleted, the largest key is 5 again, so 6 is handed out again; the number comes
        // from the current maximum, not a stored counter.
        QCOMPARE(SerialNumbers::next(office.db(), SerialKey::Format), 6);
    }

    void serialNumberOverflowFailsClearly()
    {
        TestOffice office;
        // MBCode holds the int maximum, so the next value, 2147483648, does not fit in an int.
        office.exec("INSERT INTO tbl_MBMaster (MBCode) VALUES (2147483647)");
        try {
            SerialNumbers::next(office.db(), SerialKey::Broker);
            QFAIL("expected an overflow");
        } catch (const QuorvaneError &e) {
            // The error must carry number 6 and name the table, so the clerk can see which series
            // is full.
            QCOMPARE(e.number(), 6);
            QVERIFY(e.description().contains("tbl_MBMaster"));
        }
    }

    void recordQueryJoinsFamilyAndCodes()
    {
        TestOffice office;
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (1, 'SHAH')");
        // SBCode 1 has one code, 2 has two and 3 has none; record 4 points to family 9, which does
        // not exist.
        office.exec("INSERT INTO tbl_SBMaster VALUES (1, 'ONE CODE'), (2, 'TWO CODES'), (3, 'NO CODE')");
        office.exec(
            "INSERT INTO tbl_SBCodeMaster VALUES (1, 1, 'A', 'A1'), (2, 2, 'B', 'B1'), (3, 2, 'C', 'B2')");
        office.exec("INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1) VALUES "
                    "(1, 1, 1, 'ONE'), (2, 2, 1, 'TWO'), (3, 3, 1, 'NONE'), (4, 1, 9, 'NO FAMILY')");

        QSqlQuery q(office.db());
        QVERIFY(q.exec("SELECT FirstName1, Fcode, BCode FROM Qur_Record ORDER BY SrNo, BCode"));
        QStringList rows;
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}.join(
                '/');
        // Record 2 appears once for each of its two codes, while record 3 (no code) and record 4
        // (no family) do not appear.
        QCOMPARE(rows, QStringList({"ONE/SHAH/A1", "TWO/SHAH/B1", "TWO/SHAH/B2"}));
    }

    void payableQueryLeavesOutNothingPayable()
    {
        TestOffice office;
        office.exec("INSERT INTO tbl_MBMaster VALUES (1, 'MAIN', 'Main'), (2, 'SUB', 'Sub')");
        office.exec("INSERT INTO tbl_Format (SrNo, FName) VALUES (1, 'ISSUE')");
        office.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (1, 'CLIENT')");
        // Applications with AmtP 10, 0 and NULL all name broker 1 (MAIN) and sub-broker 2 (SUB).
        office.exec("INSERT INTO tbl_Application (SrNo, ISrNo, MBCode, CSrNo, AmtP, SubBroker) VALUES "
                    "(1, 1, 1, 1, 10, 2), (2, 1, 1, 1, 0, 2), (3, 1, 1, 1, NULL, 2)");
        // Only the row with AmtP 10 is payable, and its MBName comes from SubBroker, so it reads
        // SUB.
        QCOMPARE(office.scalar("SELECT count(*) FROM Qur_Payable").toInt(), 1);
        QCOMPARE(office.scalar("SELECT MBName FROM Qur_Payable").toString(), QStringLiteral("SUB"));
        // Qur_IssueWise keeps all three rows whatever their amount, and names the broker from
        // MBCode, so it reads MAIN.
        QCOMPARE(office.scalar("SELECT count(*) FROM Qur_IssueWise").toInt(), 3);
        QCOMPARE(office.scalar("SELECT DISTINCT MBName FROM Qur_IssueWise").toString(),
                 QStringLiteral("MAIN"));
    }

    void printQueryCountsForms()
    {
        TestOffice office;
        const QVariantList row{"A", SqlValues::fromDate(QDate(2026, 12, 15)),
                               SqlValues::fromTime(QTime(10, 5)), "X"};
        // The same row is inserted twice so that Qur_Print has two prints to count.
        office.exec("INSERT INTO tbl_Print VALUES (?, ?, ?, ?)", row);
        office.exec("INSERT INTO tbl_Print VALUES (?, ?, ?, ?)", row);
        QSqlQuery q(office.db());
        QVERIFY(q.exec("SELECT Name, Dt, Tm, NoOfTimes FROM Qur_Print") && q.next());
        QCOMPARE(SqlValues::toDate(q.value(1)), QDate(2026, 12, 15));
        QCOMPARE(SqlValues::toTime(q.value(2)), QTime(10, 5));
        // The two equal rows come back as one, with NoOfTimes 2; the date and time survive the
        // SqlValues round trip.
        QCOMPARE(q.value(3).toInt(), 2);
    }

    void currentMarkIsBoolean()
    {
        TestOffice office;
        // The brackets quote Current as an identifier; the flags are stored through
        // SqlValues::fromBool.
        office.exec("INSERT INTO tbl_Format (SrNo, FName, [Current]) VALUES (1, 'A', ?), (2, 'B', ?)",
                    {SqlValues::fromBool(true), SqlValues::fromBool(false)});
        QSqlQuery q(office.db());
        QVERIFY(q.exec("SELECT [Current] FROM tbl_Format ORDER BY SrNo"));
        QVERIFY(q.next());
        QVERIFY(SqlValues::toBool(q.value(0)));
        QVERIFY(q.next());
        QVERIFY(!SqlValues::toBool(q.value(0)));
        // A plain bound true matches the value fromBool(true) stored, so queries can filter on the
        // flag directly.
        QCOMPARE(office.scalar("SELECT FName FROM tbl_Format WHERE [Current] = ?", {true}).toString(),
                 QStringLiteral("A"));
    }

    void deletedRecordTakesEveryColumnUnchanged()
    {
        TestOffice office;
        const QStringList cols = Schema::recordColumnNames();
        QVariantList values;
        // One value for each column, chosen by its declared type: 7 for numbers, so the row's SrNo
        // is 7; a leap-day date; otherwise 300 copies of the column name's first letter.
        for (const Schema::Column &c : Schema::recordColumns()) {
            const QString type = QLatin1String(c.type);
            if (type == "DOUBLE" || type == "INTEGER")
                values << 7;
            else if (type.startsWith("DATE"))
                values << SqlValues::fromDate(QDate(1980, 2, 29));
            else
                values << QString(300, QLatin1Char(c.name[0])); // longer than 255 characters
        }
        // The column list and the matching number of ? placeholders are both built from
        // recordColumnNames, in the same order as values.
        office.exec(QStringLiteral("INSERT INTO tbl_Record (%1) VALUES (%2)")
                        .arg(cols.join(", "), QStringList(cols.size(), "?").join(", ")),
                    values);
        // SELECT * copies by position, so this holds only while both tables have the same columns
        // in the same order.
        office.exec("INSERT INTO tbl_DeletedRecord SELECT * FROM tbl_Record WHERE SrNo = 7");

        QSqlQuery q(office.db());
        QVERIFY(q.exec("SELECT * FROM tbl_DeletedRecord") && q.next());
        for (int i = 0; i < cols.size(); ++i)
            QCOMPARE(q.value(i).toString(), values[i].toString());
        // RTGS keeps all 300 characters, so long text is not cut at 255.
        QCOMPARE(q.value("RTGS").toString().size(), 300);
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
