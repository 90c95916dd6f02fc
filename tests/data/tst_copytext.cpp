/*
 * Qt Test suite for CopyText, which appends fields to a row in COPY's text format. A backslash,
 * tab, newline and carriage return are escaped, a NUL becomes an octal escape, integers are
 * written in decimal, and null becomes \N. The caller writes the tabs between fields. A round-trip
 * test stores awkward values through BulkInsert in whatever engine TestOffice gives and reads them
 * back. On a server, a NUL byte in text is refused, and refusedTag() reports the tag the rejected
 * row was given in add(k).
 */
#include "core/common/QuorvaneError.h"
#include "core/data/BulkInsert.h"
#include "core/data/CopyText.h"
#include "core/data/Database.h"
#include "core/data/Dialect.h"
#include "support/TestOffice.h"

#include <QSqlQuery>
#include <QTest>

#include <optional>

namespace {

// The source name that every QuorvaneError in these tests is expected to carry.
const QString kSource = QStringLiteral("bulk test");

// The values a clerk's file or an old office may hold that COPY's text
// format gives a meaning of its own; null is no value.
struct Awkward
{
    // Names the case in failure messages.
    const char *tag;
    // An empty optional means the column is left null.
    std::optional<QByteArray> value;
};

const QList<Awkward> &awkwardValues()
{
    // The list is built once. Each entry's index becomes its k, so rows read back are matched to
    // it. The literal text \N must come back as text, not null.
    static const QList<Awkward> values = {
        {"plain", QByteArray("RAJESH SHARMA")},
        {"empty, not null", QByteArray("")},
        {"null", std::nullopt},
        {"the text \\N, not null", QByteArray("\\N")},
        {"a tab", QByteArray("FLAT 4\tSHANTI NIVAS")},
        {"a backslash", QByteArray("C:\\OFFICE\\CLIENTS")},
        {"a backslash before a letter of an escape", QByteArray("\\t\\n\\r\\x41\\101")},
        {"line breaks", QByteArray("12 MG ROAD\r\nFORT\nMUMBAI\r")},
        {"the end-of-data mark", QByteArray("\\.")},
        {"a Devanagari name", QByteArray("राजेश कुमार शर्मा")},
        {"a Tamil name", QByteArray("சுப்பிரமணியன்")},
        {"a Gujarati name with a backslash", QByteArray("પટેલ\\મહેશ")},
        {"a no-break space and quotes", QByteArray("JOSÉ\xC2\xA0“ROYAL” 'A' \"B\"")},
        {"blanks at the ends", QByteArray("  PUNE  ")},
    };
    return values;
}

void makeProbeTable(const TestOffice &office)
{
    office.exec("CREATE TABLE probe (k INTEGER, v TEXT)");
}

} // namespace

class TestCopyText : public QObject
{
    Q_OBJECT

private slots:
    void fieldsAreWrittenInCopyText_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << QByteArray("RAJESH") << QByteArray("RAJESH");
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
        // Each backslash is doubled, so the reader never takes it for the start of an escape.
        QTest::newRow("backslash") << QByteArray("A\\B") << QByteArray("A\\\\B");
        QTest::newRow("tab") << QByteArray("A\tB") << QByteArray("A\\tB");
        QTest::newRow("newline") << QByteArray("A\nB") << QByteArray("A\\nB");
        QTest::newRow("carriage return") << QByteArray("A\r\n") << QByteArray("A\\r\\n");
        // The text \N is written with its backslash doubled, so it is not read as null.
        QTest::newRow("the text \\N") << QByteArray("\\N") << QByteArray("\\\\N");
        // The end-of-data mark is written with its backslash doubled, so it is not read as the end
        // of the data.
        QTest::newRow("the end-of-data mark") << QByteArray("\\.") << QByteArray("\\\\.");
        QTest::newRow("only escapes") << QByteArray("\\\t\n\r") << QByteArray("\\\\\\t\\n\\r");
        // UTF-8 bytes pass unchanged; only the tab between them is escaped.
        QTest::newRow("UTF-8 left as it is") << QByteArray("शर्मा\tપટેલ") << QByteArray("शर्मा\\tપટેલ");
        // A NUL is written as the octal escape \000, which the server test below expects to be
        // refused.
        QTest::newRow("a NUL byte, as an escape") << QByteArray("A\0B", 3) << QByteArray("A\\000B");
    }
    void fieldsAreWrittenInCopyText()
    {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, written);
        QByteArray row("before");
        CopyText::appendText(row, value);
        // appendText adds after bytes already in the row instead of replacing them.
        QCOMPARE(row, "before" + written);
    }

    void numbersAndNullAreWrittenInCopyText()
    {
        QByteArray row;
        // −9007199254740993 is written in full decimal with its sign, with no loss through a
        // double.
        CopyText::appendInteger(row, -9007199254740993LL);
        row += '\t';
        CopyText::appendInteger(row, 0);
        row += '\t';
        CopyText::appendNull(row);
        QCOMPARE(row, QByteArray("-9007199254740993\t0\t\\N"));
    }

    // Through the engine in use and back: on a server every value makes the
    // trip through COPY and the server's own reading of it.
    void awkwardValuesComeBackAsWritten()
    {
        TestOffice office;
        makeProbeTable(office);
        const QList<Awkward> &values = awkwardValues();
        QSqlDatabase db = office.db();
        Database::inTransaction(db, kSource, [&] {
            BulkInsert insert(db, QStringLiteral("probe"), {QStringLiteral("k"), QStringLiteral("v")},
                              kSource);
            for (qsizetype i = 0; i < values.size(); ++i) {
                // k is the index into values, so every row read back can find its expected value.
                insert.setInteger(0, i);
                // A null entry is left unbound, so the column stays null.
                if (values.at(i).value)
                    insert.setText(1, *values.at(i).value);
                insert.add(i);
            }
            // finish() is called inside the transaction, before it commits.
            insert.finish();
        });
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT k, v FROM probe ORDER BY k"));
        qsizetype read = 0;
        while (q.next()) {
            const qsizetype k = q.value(0).toLongLong();
            QVERIFY(k >= 0 && k < values.size());
            const Awkward &expected = values.at(k);
            // Null must come back null, and every other value, the empty text and \N included,
            // must come back non-null.
            QVERIFY2(q.value(1).isNull() == !expected.value, expected.tag);
            if (expected.value)
                QVERIFY2(q.value(1).toString().toUtf8() == *expected.value,
                         qPrintable(QStringLiteral("%1: %2").arg(expected.tag, q.value(1).toString())));
            ++read;
        }
        // The count must match, so no row was lost or duplicated.
        QCOMPARE(read, values.size());
    }

    // A value the server cannot hold is refused by it, naming the row, and
    // nothing of the transaction is kept.
    void aNulByteIsRefusedByTheServer()
    {
        TestOffice office;
        // A file office keeps the NUL, so the test skips there.
        if (!Dialect::onServer(office.db()))
            QSKIP("a file office keeps a NUL byte in text as it is");
        makeProbeTable(office);
        QSqlDatabase db = office.db();
        // Stays −1 unless a refusal is caught below.
        qsizetype refused = -1;
        try {
            Database::inTransaction(db, kSource, [&] {
                BulkInsert insert(db, QStringLiteral("probe"), {QStringLiteral("k"), QStringLiteral("v")},
                                  kSource);
                const QByteArray withNul("A\0B", 3);
                for (int k = 1; k <= 3; ++k) {
                    insert.setInteger(0, k);
                    // Only row 2 carries the NUL byte.
                    insert.setText(1, k == 2 ? QByteArrayView(withNul) : QByteArrayView("FINE"));
                    // The refusal may surface at add() or only at finish(). Both paths read
                    // refusedTag() before rethrowing, so the row's tag is known either way.
                    try {
                        insert.add(k);
                    } catch (const QuorvaneError &) {
                        refused = insert.refusedTag();
                        throw;
                    }
                }
                try {
                    insert.finish();
                } catch (const QuorvaneError &) {
                    refused = insert.refusedTag();
                    throw;
                }
            });
            QFAIL("the NUL byte went in");
        } catch (const QuorvaneError &e) {
            QCOMPARE(e.source(), kSource);
            QVERIFY2(e.description().contains(QStringLiteral("0x00")), qPrintable(e.description()));
        }
        // refusedTag() returns the tag passed to add() for the NUL row: 2.
        QCOMPARE(refused, qsizetype(2));
        // The rows with "FINE" were rolled back together with the refused one.
        QCOMPARE(office.scalar("SELECT count(*) FROM probe").toInt(), 0);
    }

    void outsideATransactionNothingIsAdded()
    {
        TestOffice office;
        makeProbeTable(office);
        QVERIFY_THROWS_EXCEPTION(
            QuorvaneError, BulkInsert(office.db(), QStringLiteral("probe"), {QStringLiteral("k")}, kSource));
        QCOMPARE(office.scalar("SELECT count(*) FROM probe").toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCopyText)
#include "tst_copytext.moc"
