/*
 * Exercises the `import` and `export-clients` commands of the command-line program on fresh
 * offices made by `init`. clientLine writes 34-field CSV rows and clientCount reads the stored
 * client count back through a separate SQLite connection. The tests compare Data.mdb bytes before
 * and after to show that dry runs, refusals and damaged databases store nothing. An export
 * imported into a second office and exported again must give the same bytes.
 */
#include "support/CliRun.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds one 34-field row; fields not set are empty. Field 17 is quoted because it holds a comma,
// so it still counts as a single field. An empty `city` makes the import skip the line.
QByteArray clientLine(int n, const QByteArray &city = "PUNE")
{
    QByteArrayList f(34);
    f[1] = "CLIENT " + QByteArray::number(n);
    f[14] = "HDFC BANK";
    f[16] = "ACC" + QByteArray::number(n);
    f[17] = "\"12, MG ROAD\"";
    f[18] = city;
    return f.join(',');
}

int clientCount(const QString &office)
{
    // Stays -1 when the query fails, for example when Data.mdb or tbl_Record is absent, so a
    // missing table never reads as zero clients.
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "count");
        db.setDatabaseName(office + "/Data.mdb");
        db.open();
        QSqlQuery q(db);
        if (q.exec("SELECT count(*) FROM tbl_Record") && q.next())
            count = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase("count");
    return count;
}

} // namespace

class TestImportCommand : public QObject
{
    Q_OBJECT

private slots:
    void aDryRunReportsAndTheImportStores()
    {
        QTemporaryDir dir;
        const QString office = dir.filePath("office");
        CLI_ENDS(CliRun::of({"init", office}), 0);
        const QString csv = dir.filePath("clients.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArrayList{"HEADER", clientLine(1), clientLine(2, ""), clientLine(3)}.join("\n") + "\n");
        f.close();

        const auto bytes = [&] {
            QFile data(QDir(office).filePath("Data.mdb"));
            // An unreadable file reads as an empty array, which cannot equal the bytes of a real
            // database.
            return data.open(QIODevice::ReadOnly) ? data.readAll() : QByteArray();
        };
        const QByteArray before = bytes();
        const CliRun dry = CliRun::of({"import", office, csv, "--dry-run"});
        CLI_ENDS(dry, 0);
        // Read only: not even the journal mode in the file's header changes.
        QCOMPARE(bytes(), before);
        // A dry run opening the database in WAL mode would leave a -wal file, so its absence shows
        // the file was never opened for writing.
        QVERIFY(!QFile::exists(QDir(office).filePath("Data.mdb-wal")));
        QVERIFY2(dry.out.contains("would import 2 client(s), serial numbers 1 to 2"), qPrintable(dry.out));
        QVERIFY2(dry.out.contains("would skip 1 line(s)\n  no city: 3\n"), qPrintable(dry.out));
        // A new office has no masters yet: the clients are stored all the same, and the codes told.
        QVERIFY2(dry.out.contains("2 clients name sub-broker code 1, which is not in the Sub-Broker Master\n"),
                 qPrintable(dry.out));
        QVERIFY2(dry.out.contains("2 clients name family code 1, which is not in the Family Master\n"),
                 qPrintable(dry.out));
        // The dry run stored nothing, though it reported what it would store.
        QCOMPARE(clientCount(office), 0);

        const CliRun real = CliRun::of({"import", office, csv});
        CLI_ENDS(real, 0);
        QVERIFY2(real.out.contains("imported 2 client(s), serial numbers 1 to 2"), qPrintable(real.out));
        QCOMPARE(clientCount(office), 2);
    }

    void aRefusalExitsNonZeroAndStoresNothing_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("store") << QStringList();
        QTest::newRow("dry run") << QStringList{"--dry-run"};
    }
    void aRefusalExitsNonZeroAndStoresNothing()
    {
        QFETCH(QStringList, extra);
        QTemporaryDir dir;
        const QString office = dir.filePath("office");
        CLI_ENDS(CliRun::of({"init", office}), 0);
        const QString csv = dir.filePath("clients.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArrayList{"HEADER", clientLine(1), clientLine(2, "PUNE, CAMP")}.join("\r\n"));
        f.close();
        const CliRun run = CliRun::of(QStringList{"import", office, csv} + extra);
        CLI_ENDS_WITH(run, 1, "line 3 has 35 fields, 34 expected");
        QCOMPARE(clientCount(office), 0);
    }

    void aDamagedDatabaseIsNotWritten()
    {
        QTemporaryDir dir;
        const QString office = dir.filePath("office");
        CLI_ENDS(CliRun::of({"init", office}), 0);
        const QString csv = dir.filePath("clients.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArrayList{"HEADER", clientLine(1)}.join("\r\n"));
        f.close();
        // Damage far from the clients' pages (a table of the office's own that
        // the import never reads), so that only a check finds it.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "filler");
            db.setDatabaseName(office + "/Data.mdb");
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE filler (x TEXT)"));
            // Adds 3000 rows of 200-digit zero-padded text, making the file large enough for its
            // middle to lie far from the client pages.
            QVERIFY(q.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                           "INSERT INTO filler SELECT printf('%0200d', i) FROM n"));
            // Copies the WAL's pages into Data.mdb and empties the WAL, so the raw edits below hit
            // the pages SQLite actually reads.
            QVERIFY(q.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        QSqlDatabase::removeDatabase("filler");
        QFile data(office + "/Data.mdb");
        QVERIFY(data.open(QIODevice::ReadWrite));
        // Rounds the middle down to a 4096-byte page boundary, e.g. size 700000 gives 350000 /
        // 4096 = 85 pages, offset 348160; two whole pages are then overwritten.
        data.seek(data.size() / 2 / 4096 * 4096);
        data.write(QByteArray(2 * 4096, '\x5A'));
        data.seek(0);
        // Reads the damaged file back from the start to compare after the import.
        const QByteArray damaged = data.readAll();
        data.close();

        const CliRun run = CliRun::of({"import", office, csv});
        CLI_ENDS_WITH(run, 1, "is damaged");
        // Opening the office may switch its journal mode in the file's header
        // (its first 100 bytes); nothing beyond it is written.
        QVERIFY(data.open(QIODevice::ReadOnly));
        // Compares everything past the 100-byte header, so a header-only change of journal mode is
        // allowed.
        QCOMPARE(data.readAll().mid(100), damaged.mid(100));
    }

    // An office's clients go out to a spreadsheet and into another office
    // as they were: the second office's export is the same file.
    void exportedClientsImportIntoAnotherOffice()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath("first");
        const QString second = dir.filePath("second");
        CLI_ENDS(CliRun::of({"init", first}), 0);
        CLI_ENDS(CliRun::of({"init", second}), 0);
        const QString csv = dir.filePath("clients.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray quoted = clientLine(2);
        // Replaces client 2's empty second field with a quoted value holding a comma and doubled
        // quotes, so the round trip must keep CSV quoting intact.
        quoted.replace("CLIENT 2,,", "CLIENT 2,\"SHARMA, \"\"A\"\"\",");
        f.write(QByteArrayList{"HEADER", clientLine(1), quoted}.join("\r\n"));
        f.close();
        CLI_ENDS(CliRun::of({"import", first, csv}), 0);

        const QString out = dir.filePath("out.csv");
        CLI_ENDS_WITH(CliRun::of({"export-clients", first, out}), 0, "wrote 2 client(s) to ");
        CLI_ENDS_WITH(CliRun::of({"import", second, out}), 0, "imported 2 client(s), serial numbers 1 to 2");
        const QString again = dir.filePath("again.csv");
        CLI_ENDS(CliRun::of({"export-clients", second, again}), 0);
        QFile a(out);
        QFile b(again);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray bytes = a.readAll();
        // The second office's export must equal the first office's byte for byte, so the import
        // lost nothing that the export writes.
        QCOMPARE(b.readAll(), bytes);
        // The export begins with a UTF-8 byte order mark before its header row.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBFStatus,FirstName1,"));
        QVERIFY2(bytes.contains(",\"12, MG ROAD\",PUNE,") && bytes.contains("CLIENT 2,\"SHARMA, \"\"A\"\"\","),
                 bytes.constData());
    }

    void exportRefusesTheOfficesOwnFiles_data()
    {
        QTest::addColumn<QString>("target"); // in the temporary folder; OFFICE is the office
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Each row fails with status 1; the message names why the target was refused.
        QTest::newRow("the office's database") << "OFFICE/Data.mdb" << 1 << "belongs to the office";
        QTest::newRow("the office's settings") << "OFFICE/Config.ini" << 1 << "belongs to the office";
        QTest::newRow("a link") << "link.csv" << 1 << "is a link";
        QTest::newRow("a folder that is not there") << "nowhere/clients.csv" << 1 << "does not exist";
        QTest::newRow("the office itself") << "OFFICE" << 1 << "is a folder";
    }
    void exportRefusesTheOfficesOwnFiles()
    {
        QFETCH(QString, target);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString office = dir.filePath("office");
        CLI_ENDS(CliRun::of({"init", office}), 0);
        // link.csv is a symbolic link to the office's own database, for the "a link" row.
        QVERIFY(QFile::link(office + "/Data.mdb", dir.filePath("link.csv")));
        QFile data(office + "/Data.mdb");
        QVERIFY(data.open(QIODevice::ReadOnly));
        const QByteArray before = data.readAll();
        data.close();

        // `target` is a local copy from QFETCH, so replacing OFFICE in it is harmless; the
        // lowercase result matches the folder made above.
        const CliRun run = CliRun::of({"export-clients", office, dir.filePath(target.replace("OFFICE", "office"))});
        CLI_ENDS_WITH(run, status, message);
        QVERIFY(data.open(QIODevice::ReadOnly));
        // Whichever refusal occurs, Data.mdb is left byte-for-byte unchanged.
        QCOMPARE(data.readAll(), before);
    }

    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        // Usage errors exit with 2; failures after the arguments parse, such as a missing office,
        // exit with 1.
        QTest::newRow("no file") << QStringList{"import", "somewhere"} << 2 << "usage: quorvane-cli import";
        QTest::newRow("unknown option")
            << QStringList{"import", "a", "b", "--fast"} << 2 << "unknown option --fast";
        QTest::newRow("no office") << QStringList{"import", "/nonexistent-office", "/nonexistent.csv"} << 1
                                   << "nothing was stored";
        QTest::newRow("export without a file")
            << QStringList{"export-clients", "somewhere"} << 2 << "usage: quorvane-cli export-clients DIR FILE";
        QTest::newRow("export, no office") << QStringList{"export-clients", "/nonexistent-office", "/tmp/x.csv"}
                                           << 1 << "quorvane-cli export-clients: ";
    }
    void badArgumentsAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, err);
        CLI_ENDS_WITH(CliRun::of(args), status, err);
    }
};

QTEST_GUILESS_MAIN(TestImportCommand)
#include "tst_importcommand.moc"
