/*
 * Qt Test suite for BulkInsert against the office database that TestOffice provides. A BulkInsert
 * is made inside Database::inTransaction for a table and a list of columns. setText, setInteger
 * and setNull fill columns by index, and add() stores the row. Failures are thrown as
 * QuorvaneError carrying the source name, and they roll back the whole transaction. The helpers
 * make a probe table, run rows in one transaction, and read every row back with its storage type
 * and the hex of its bytes.
 */
#include "core/common/QuorvaneError.h"
#include "core/data/BulkInsert.h"
#include "core/data/Database.h"
#include "support/TestOffice.h"

#include <QSqlQuery>
#include <QTest>

#include <functional>

namespace {

// Passed to the transaction and to BulkInsert; the tests expect QuorvaneError::source() to return
// it.
const QString kSource = QStringLiteral("bulk test");

// `v` has no declared type, so it keeps every value exactly as bound.
void makeProbeTable(const TestOffice &office)
{
    // The CHECK lets a test fail one row on demand with the text 'REFUSED'. IS NOT lets a null
    // through, because NULL IS NOT 'REFUSED' is true.
    office.exec("CREATE TABLE probe (k INTEGER, v, CHECK (v IS NOT 'REFUSED'))");
}

// Adds rows to the probe table in one transaction, as the importers do.
void inBulk(const TestOffice &office, const std::function<void(BulkInsert &)> &rows)
{
    QSqlDatabase db = office.db();
    Database::inTransaction(db, kSource, [&] {
        BulkInsert insert(db, QStringLiteral("probe"), {QStringLiteral("k"), QStringLiteral("v")}, kSource);
        rows(insert);
    });
}

// Every row of the probe table as "k:type:hex of v", in the order added.
QStringList probeRows(const TestOffice &office)
{
    QSqlQuery q(office.db());
    // typeof and hex show how each value was stored and its exact bytes, so text and blob, integer
    // and real, and empty and null all differ. Ordering by rowid keeps insertion order.
    q.exec("SELECT k, typeof(v), hex(v) FROM probe ORDER BY rowid");
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1:%2:%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return out;
}

QString hexOf(const QByteArray &bytes)
{
    // Upper case matches what SQLite's hex() returns.
    return QString::fromLatin1(bytes.toHex().toUpper());
}

} // namespace

class TestBulkInsert : public QObject
{
    Q_OBJECT

private slots:
    void valuesAreStoredAsBound_data()
    {
        // Each row supplies a lambda that binds column 1 in its own way. column 0 is set to 1 by
        // the test.
        QTest::addColumn<std::function<void(BulkInsert &)>>("bind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray withNul("A\0B", 3);
        const QByteArray accented("JOSÉ “ROYAL”");
        QTest::newRow("text") << std::function<void(BulkInsert &)>([](BulkInsert &b) { b.setText(1, "ABC"); })
                              << "text" << QByteArray("ABC");
        // Empty text must be stored as text of zero bytes, reading "1:text:", not as null.
        QTest::newRow("empty text is not null")
            << std::function<void(BulkInsert &)>([](BulkInsert &b) { b.setText(1, ""); }) << "text"
            << QByteArray();
        QTest::newRow("text beyond ASCII")
            << std::function<void(BulkInsert &)>([accented](BulkInsert &b) { b.setText(1, accented); }) << "text"
            << accented;
        QTest::newRow("text holding a NUL byte")
            << std::function<void(BulkInsert &)>([withNul](BulkInsert &b) { b.setText(1, withNul); }) << "text"
            << withNul;
        // 9007199254740993 is 2^53 + 1, which a double would round to …992. Stored as an integer,
        // hex() renders the decimal digits.
        QTest::newRow("whole number beyond a double's precision")
            << std::function<void(BulkInsert &)>([](BulkInsert &b) { b.setInteger(1, 9007199254740993LL); })
            << "integer" << QByteArray("9007199254740993");
        // setNull after setText clears the value bound earlier.
        QTest::newRow("null") << std::function<void(BulkInsert &)>([](BulkInsert &b) {
            b.setText(1, "GONE");
            b.setNull(1);
        }) << "null" << QByteArray();
        // A column never bound is stored as null.
        QTest::newRow("no value given") << std::function<void(BulkInsert &)>([](BulkInsert &) {}) << "null"
                                        << QByteArray();
    }
    void valuesAreStoredAsBound()
    {
        QFETCH(std::function<void(BulkInsert &)>, bind);
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        TestOffice office;
        makeProbeTable(office);
        inBulk(office, [&](BulkInsert &insert) {
            insert.setInteger(0, 1);
            bind(insert);
            insert.add();
        });
        QCOMPARE(probeRows(office), QStringList{QStringLiteral("1:%1:%2").arg(type, hexOf(bytes))});
    }

    // After add(), every column is null again, so row 2 gets no leftover "FIRST".
    void eachRowStartsWithEveryColumnNull()
    {
        TestOffice office;
        makeProbeTable(office);
        inBulk(office, [](BulkInsert &insert) {
            insert.setInteger(0, 1);
            insert.setText(1, "FIRST");
            insert.add();
            insert.setInteger(0, 2);
            insert.add();
        });
        QCOMPARE(probeRows(office), QStringList({"1:text:" + hexOf("FIRST"), QString("2:null:")}));
    }

    void aRefusedRowRollsBackTheWholeTransaction()
    {
        TestOffice office;
        makeProbeTable(office);
        try {
            inBulk(office, [](BulkInsert &insert) {
                // "C" is never reached: the third add() throws, and the rollback also removes A
                // and B.
                for (const char *v : {"A", "B", "REFUSED", "C"}) {
                    insert.setText(1, v);
                    insert.add();
                }
            });
            QFAIL("the refused row went in");
        } catch (const QuorvaneError &e) {
            QCOMPARE(e.source(), kSource);
            QVERIFY2(e.description().contains(QStringLiteral("CHECK constraint failed")),
                     qPrintable(e.description()));
        }
        QCOMPARE(probeRows(office), QStringList());
        // Neither the statement nor the transaction is left hanging.
        inBulk(office, [](BulkInsert &insert) {
            insert.setInteger(0, 7);
            insert.add();
        });
        QCOMPARE(probeRows(office), QStringList{"7:null:"});
    }

    void outsideATransactionNothingIsAdded()
    {
        TestOffice office;
        makeProbeTable(office);
        // Building a BulkInsert with no open transaction throws, and nothing is stored.
        QVERIFY_THROWS_EXCEPTION(QuorvaneError,
                                 BulkInsert(office.db(), QStringLiteral("probe"), {QStringLiteral("k")}, kSource));
        QCOMPARE(probeRows(office), QStringList());
    }

    void mistakesOfTheCallerAreRefused_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("words");
        // An unknown column must be named in the message. Index 2 with two columns must be
        // reported as out of range.
        QTest::newRow("a column the table lacks") << QStringList{"k", "nope"} << 0 << "nope";
        QTest::newRow("a value past the last column") << QStringList{"k", "v"} << 2 << "out of range";
    }
    void mistakesOfTheCallerAreRefused()
    {
        QFETCH(QStringList, columns);
        QFETCH(int, column);
        QFETCH(QString, words);
        TestOffice office;
        makeProbeTable(office);
        QSqlDatabase db = office.db();
        try {
            Database::inTransaction(db, kSource, [&] {
                BulkInsert insert(db, QStringLiteral("probe"), columns, kSource);
                insert.setInteger(column, 1);
                insert.add();
            });
            QFAIL("the mistake went through");
        } catch (const QuorvaneError &e) {
            QVERIFY2(e.description().contains(words), qPrintable(e.description()));
        }
        // Both mistakes abort the transaction and leave the table empty.
        QCOMPARE(probeRows(office), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestBulkInsert)
#include "tst_bulkinsert.moc"
