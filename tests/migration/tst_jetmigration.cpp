/*
 * Tests JetMigration on two public Jet fixtures copied into a temporary folder. initTestCase
 * converts both once under the C locale and stores the list of copied tables that migrate reports
 * for each file. Most cases then query the converted files through value(). Other cases build
 * folders of their own. A truncated or zeroed copy must raise a QuorvaneError that names the
 * problem and leave the file byte for byte as it was. A German locale must yield the same rows,
 * and an existing .jet name must stop the migration. dates checks JetFile::dateText directly.
 */
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/migration/JetFile.h"
#include "core/migration/JetMigration.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QSqlRecord>
#include <QTest>

#include <clocale>
#include <cmath>

namespace {

// QUORVANE_FIXTURES is a string literal macro, joined to "/jet/" at compile time.
const QString kFixtures = QStringLiteral(QUORVANE_FIXTURES "/jet/");

QByteArray hashOf(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The copy is made readable and writable by its owner, so migration can change it whatever the
// fixture's permissions are.
QString copyInto(const QTemporaryDir &dir, const QString &fixture, const QString &as)
{
    const QString to = QDir(dir.path()).filePath(as);
    QFile::copy(kFixtures + fixture, to);
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

} // namespace

class TestJetMigration : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Keyed by the name the copy was given, Data.mdb or Import.mdb.
    QMap<QString, QList<JetMigration::TableCopied>> m_copied; // by file

    // This reads a file converted in initTestCase, returning the first column of the first row or
    // a failed text. The inner scope ends the handle and query before the "check" connection is
    // closed.
    QVariant value(const QString &file, const QString &sql)
    {
        QVariant result;
        {
            QSqlDatabase db = Database::open(QDir(m_dir.path()).filePath(file), "check");
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                result = q.value(0);
            else
                result = "<failed: " + q.lastError().text() + ">";
        }
        Database::close("check");
        return result;
    }

private slots:
    // Both public files are converted once; the cases below read the result.
    void initTestCase()
    {
        // Under the C locale numbers print with a decimal point. germanLocaleGivesTheSameNumbers
        // compares its own output against these files.
        std::setlocale(LC_ALL, "C");
        // nwind.mdb becomes Data.mdb and DateTestDatabase.mdb becomes Import.mdb. Each report is
        // stored under the new name.
        for (const auto &[fixture, as] :
             {std::pair{"nwind.mdb", "Data.mdb"}, {"DateTestDatabase.mdb", "Import.mdb"}}) {
            const QString path = copyInto(m_dir, fixture, as);
            m_copied.insert(as, JetMigration::migrate(path));
        }
    }

    void everyTableWithEveryRow_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("rows"); // as mdb-export lists them
        const std::tuple<const char *, const char *, qint64> tables[] = {
            {"Data.mdb", "Categories", 8},       {"Data.mdb", "Customers", 91}, {"Data.mdb", "Employees", 9},
            {"Data.mdb", "Order Details", 2155}, {"Data.mdb", "Orders", 830},   {"Data.mdb", "Products", 77},
            {"Data.mdb", "Shippers", 3},         {"Data.mdb", "Suppliers", 29}, {"Data.mdb", "Umsätze", 830},
            {"Import.mdb", "DateTest", 6},
        };
        // Rows are named like "Data.mdb Orders". fromUtf8 keeps the ä in Umsätze.
        for (const auto &[file, table, rows] : tables)
            QTest::addRow("%s %s", file, table) << QString(file) << QString::fromUtf8(table) << rows;
    }

    void everyTableWithEveryRow()
    {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(qint64, rows);
        // Both the rows actually stored and the count in migrate's report are checked. reported
        // becomes true if any reported entry matches both the name and the count.
        QCOMPARE(value(file, "SELECT count(*) FROM \"" + table + "\"").toLongLong(), rows);
        bool reported = false;
        for (const JetMigration::TableCopied &t : m_copied.value(file))
            reported |= t.table == table && t.rows == rows;
        QVERIFY(reported);
    }

    void onlyTheTablesAreCopied()
    {
        // Nine is exactly the number of Data.mdb tables listed above, so nothing beyond them is
        // reported.
        QCOMPARE(m_copied.value("Data.mdb").size(), 9);
        QCOMPARE(m_copied.value("Import.mdb").size(), 1);
        // Stored queries are not copied; a database that is not the main one gets no views.
        QCOMPARE(value("Import.mdb", "SELECT count(*) FROM sqlite_master WHERE type = 'view'").toInt(), 0);
    }

    void valuesAsMdbExportShowsThem_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("expected");
        // Dates with no time part read as YYYY-MM-DD. Currency is stored as a real, and booleans
        // as 0/1, so 8 of the 77 products sum as discontinued.
        QTest::newRow("non-ASCII text") << "Data.mdb"
                                        << "SELECT ShipAddress FROM \"Umsätze\" WHERE OrderID = 10330"
                                        << QVariant("Carrera 52 con Ave. Bolívar #65-98 Llano Largo");
        QTest::newRow("date") << "Data.mdb"
                              << "SELECT BirthDate FROM Employees WHERE EmployeeID = 1"
                              << QVariant("1948-12-08");
        QTest::newRow("nulls") << "Data.mdb"
                               << "SELECT count(*) FROM Orders WHERE ShippedDate IS NULL" << QVariant(21);
        QTest::newRow("null text is not empty text")
            << "Data.mdb"
            << "SELECT count(*) FROM Orders WHERE ShipRegion = ''" << QVariant(0);
        QTest::newRow("currency as a number") << "Data.mdb"
                                              << "SELECT typeof(Freight) || ' ' || Freight FROM Orders "
                                                 "WHERE OrderID = 10330"
                                              << QVariant("real 12.75");
        QTest::newRow("booleans as 0/1") << "Data.mdb"
                                         << "SELECT sum(Discontinued) || '/' || count(*) FROM Products "
                                            "WHERE Discontinued IN (0, 1)"
                                         << QVariant("8/77");
        QTest::newRow("memo in full")
            << "Data.mdb"
            << "SELECT length(Notes) FROM Employees WHERE EmployeeID = 1" << QVariant(175);
        QTest::newRow("object in full")
            << "Data.mdb"
            << "SELECT length(Photo) FROM Employees WHERE EmployeeID = 1" << QVariant(21626);
        QTest::newRow("year 9999") << "Import.mdb"
                                   << "SELECT DateTimeCol FROM DateTest WHERE IDCol = 2"
                                   << QVariant("9999-01-01");
        QTest::newRow("before 1900") << "Import.mdb"
                                     << "SELECT DateCol FROM DateTest WHERE IDCol = 3"
                                     << QVariant("1899-01-01");
        QTest::newRow("before 1000") << "Import.mdb"
                                     << "SELECT TimeCol FROM DateTest WHERE IDCol = 4"
                                     << QVariant("0634-01-01");
        // Singles must be stored by their shortest text, so 0.05 reads as 0.05 and not as the
        // float's wider expansion 0.0500000007….
        QTest::newRow("singles as their shortest text")
            << "Data.mdb"
            << "SELECT group_concat(DISTINCT Discount) FROM (SELECT Discount FROM \"Order Details\" "
               "ORDER BY Discount)"
            << QVariant("0.0,0.01,0.02,0.03,0.04,0.05,0.06,0.1,0.15,0.2,0.25");
        // The 185 rows match Discount = 0.05 only because each single was stored as the double
        // nearest its shortest text.
        QTest::newRow("discounts") << "Data.mdb"
                                   << "SELECT sum(Discount > 0) || '/' || sum(Discount = 0.05) FROM "
                                      "\"Order Details\""
                                   << QVariant("838/185");
        QTest::newRow("line break in a memo")
            << "Import.mdb"
            << "SELECT LongTextCol FROM DateTest WHERE IDCol = 6" << QVariant("New line\r\nin field");
    }

    void valuesAsMdbExportShowsThem()
    {
        QFETCH(QString, file);
        QFETCH(QString, sql);
        QFETCH(QVariant, expected);
        // Comparing as text sends counts and strings through one path.
        QCOMPARE(value(file, sql).toString(), expected.toString());
    }

    void jetFileIsKeptUnchanged()
    {
        // The original is kept under the .jet name with bytes identical to the fixture, while the
        // .mdb name now holds SQLite.
        QCOMPARE(hashOf(QDir(m_dir.path()).filePath("Data.jet")), hashOf(kFixtures + "nwind.mdb"));
        QCOMPARE(hashOf(QDir(m_dir.path()).filePath("Import.jet")),
                 hashOf(kFixtures + "DateTestDatabase.mdb"));
        QCOMPARE(Database::kindOf(QDir(m_dir.path()).filePath("Data.mdb")), Database::FileKind::Sqlite);
    }

    void damagedFileChangesNothing_data()
    {
        QTest::addColumn<qint64>("length");
        // Pages from zeroedFrom to zeroedTo, both inclusive, are overwritten with zeros.
        QTest::addColumn<int>("zeroedFrom"); // pages of 2048 bytes, 0: none
        QTest::addColumn<int>("zeroedTo");
        QTest::addColumn<QString>("named");
        // 1000000 is not a multiple of 2048 (488 pages are 999424 bytes), so the cut splits a
        // page. 1001472 is exactly 489 pages, so whole pages remain but "Orders" cannot be read.
        QTest::newRow("cut inside a page") << qint64(1000000) << 0 << 0 << "not whole";
        QTest::newRow("cut between pages") << qint64(1001472) << 0 << 0 << "\"Orders\"";
        // Zeroing pages 3 to 10 clears 8 × 2048 = 16384 bytes from offset 6144, and the file is
        // 1466 whole pages.
        QTest::newRow("catalogue zeroed") << qint64(3002368) << 3 << 10 << "no table could be read";
    }

    void damagedFileChangesNothing()
    {
        QFETCH(qint64, length);
        QFETCH(int, zeroedFrom);
        QFETCH(int, zeroedTo);
        QFETCH(QString, named);
        QTemporaryDir dir;
        QFile whole(kFixtures + "nwind.mdb");
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QString path = QDir(dir.path()).filePath("Data.mdb");
        QFile cut(path);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        QByteArray bytes = whole.read(length);
        // replace swaps in a zero run of the same length, so the file keeps its size.
        if (zeroedFrom > 0)
            bytes.replace(zeroedFrom * 2048, (zeroedTo - zeroedFrom + 1) * 2048,
                          QByteArray((zeroedTo - zeroedFrom + 1) * 2048, '\0'));
        cut.write(bytes);
        cut.close();
        const QByteArray before = hashOf(path);

        // If migrate does not throw, thrown stays empty and the contains check below fails.
        QString thrown;
        try {
            JetMigration::migrate(path);
        } catch (const QuorvaneError &e) {
            thrown = e.description();
        }
        QVERIFY2(thrown.contains(named), qPrintable(thrown));
        QVERIFY(thrown.contains("nothing has been changed"));
        // The folder must still hold only Data.mdb: no .jet copy and no partial file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Data.mdb"});
        QCOMPARE(hashOf(path), before);
    }

    // The C library prints numbers in the user's locale; a decimal comma
    // must change none of them.
    void germanLocaleGivesTheSameNumbers()
    {
        QTemporaryDir dir;
        // The current locale name is copied out, because the next setlocale call may overwrite the
        // text it returned.
        const QByteArray before = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            QSKIP("the locale de_DE.UTF-8 is not installed (scripts/install-deps.sh makes it)");
        QString thrown;
        try {
            for (const auto &[fixture, as] :
                 {std::pair{"nwind.mdb", "Data.mdb"}, {"DateTestDatabase.mdb", "Import.mdb"}})
                JetMigration::migrate(copyInto(dir, fixture, as));
        } catch (const QuorvaneError &e) {
            thrown = e.description();
        }
        // The locale is restored before any check can fail, so later cases run under C again.
        std::setlocale(LC_ALL, before.constData());
        QVERIFY2(thrown.isEmpty(), qPrintable(thrown));

        for (const QString &file : {QStringLiteral("Data.mdb"), QStringLiteral("Import.mdb")}) {
            // This lists every row of every table, ordered by table name and rowid, with its
            // values joined by '|'.
            const auto everything = [&](const QString &path) {
                QStringList rows;
                QSqlDatabase db = Database::open(path, "everything", Database::Access::ReadOnly);
                QSqlQuery tables(db);
                tables.exec("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
                while (tables.next()) {
                    QSqlQuery q(db);
                    q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(tables.value(0).toString()));
                    while (q.next()) {
                        QStringList row;
                        for (int i = 0; i < q.record().count(); ++i)
                            row << q.value(i).toString();
                        rows << row.join('|');
                    }
                }
                db = QSqlDatabase();
                Database::close("everything");
                return rows;
            };
            const QStringList german = everything(QDir(dir.path()).filePath(file));
            const QStringList c = everything(QDir(m_dir.path()).filePath(file));
            // This keeps two empty results from passing as equal.
            QVERIFY(!german.isEmpty());
            QCOMPARE(german, c);
        }
    }

    void dates_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text"); // empty: refused
        // Jet counts days from 1899-12-30, so 1.0 is 1899-12-31. A value with no day part gives
        // only a time.
        QTest::newRow("midnight is a time") << 0.0 << "00:00:00";
        QTest::newRow("noon") << 0.5 << "12:00:00";
        QTest::newRow("a day") << 1.0 << "1899-12-31";
        // 45000 days after day zero is 2023-03-15, and .25 of a day is 06:00:00.
        QTest::newRow("a day and a time") << 45000.25 << "2023-03-15 06:00:00";
        // Day −1 is 1899-12-29, and the .25 is added forward as 06:00 rather than counted back.
        QTest::newRow("before day zero, the time counts forward") << -1.25 << "1899-12-29 06:00:00";
        // 0.9999999999 of a day is 86399.99999 seconds, which rounds to a whole day, so the result
        // is 1900-01-01 with no time.
        QTest::newRow("rounded up to the next day") << 1.9999999999 << "1900-01-01";
        QTest::newRow("last day Jet keeps") << 2958465.0 << "9999-12-31";
        QTest::newRow("first day Jet keeps") << -657434.0 << "0100-01-01";
        // A refused value gives no text, and value_or below turns that into the empty expected
        // string.
        QTest::newRow("beyond 9999") << 2958466.0 << "";
        QTest::newRow("damage") << 1e300 << "";
        QTest::newRow("damage below") << -1e300 << "";
        QTest::newRow("not a number") << std::nan("") << "";
        QTest::newRow("infinite") << HUGE_VAL << "";
    }

    void dates()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(JetFile::dateText(value).value_or(QString()), text);
    }

    void keptNameIsNeverOverwritten()
    {
        QTemporaryDir dir;
        // A 7-byte Import.jet already sits where migration would keep the original.
        const QString path = copyInto(dir, "DateTestDatabase.mdb", "Import.mdb");
        QFile existing(QDir(dir.path()).filePath("Import.jet"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("earlier");
        existing.close();
        // Migration must throw, leave Import.mdb a Jet file, and leave the existing .jet at its 7
        // bytes.
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, JetMigration::migrate(path));
        QCOMPARE(Database::kindOf(path), Database::FileKind::Jet);
        QCOMPARE(existing.size(), 7);
    }
};

// The class is declared in this file, so its moc output is included here.
QTEST_GUILESS_MAIN(TestJetMigration)
#include "tst_jetmigration.moc"
