// Moving an office's data to a PostgreSQL server and back. Runs on the test
// server only (tst_officemove_server); the plain run has none and skips.

#include "core/app/OfficeMove.h"
#include "core/app/OfficeSetup.h"
#include "core/app/ServerSettings.h"
#include "core/app/Startup.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/DatabaseCopy.h"
#include "support/CliRun.h"
#include "support/TestServer.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

void run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    QVERIFY2(query.exec(sql), qPrintable(sql));
}

// Text that a bulk copy must not take for its own marks: a tab, line
// breaks, backslashes, \N and \., and names beyond ASCII.
const QString kAwkwardAddress = QStringLiteral("FLAT 4\tSHANTI NIVAS\r\nC:\\NAGAR\\\\N\n\\.\nराजेश शर्मा, પટેલ");

// An office with some of everything: clients, masters, applications with
// amounts, a rule, and a text longer than its declared length.
void fill(const QString &dir)
{
    const QString name = QStringLiteral("officemove.fill");
    {
        QSqlDatabase db = Database::open(QDir(dir).filePath(Database::DataFile), name);
        run(db, "INSERT INTO tbl_FamilyMaster VALUES (1, 'SHAH'), (2, 'Mehta')");
        run(db, "INSERT INTO tbl_SBCodeMaster VALUES (1, 7, 'DESK', 'B1')");
        run(db, "INSERT INTO tbl_MBMaster VALUES (1, 'MAIN', 'Main'), (2, 'SUB', 'Sub')");
        for (int i = 1; i <= 450; ++i)
            run(db, QStringLiteral("INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1, City, Qty, Price, Dt) "
                                   "VALUES (%1, 7, %2, 'CLIENT %1', '%3', %1, 12.5, '2026-12-01')")
                        .arg(i)
                        .arg(i % 2 + 1)
                        .arg(QString(300, QLatin1Char('C'))));
        run(db, "INSERT INTO tbl_Application (SrNo, ISrNo, MBCode, CSrNo, Rate, Qty, AllotedQty, AmtR, AmtP, "
                "SubBroker) VALUES (1, 1, 1, 5, 100, 9999999999, 10, 1234.56, 0.01, 2)");
        run(db, "INSERT INTO tbl_Brokerage VALUES (1, '2026-12-01', 1, 1, 'Receivable', 'Percent', 1.5, 'N')");
        QSqlQuery awkward(db);
        awkward.prepare("UPDATE tbl_Record SET Address = ? WHERE SrNo = 1");
        awkward.addBindValue(kAwkwardAddress);
        QVERIFY2(awkward.exec(), qPrintable(awkward.lastError().text()));
    }
    Database::close(name);
}

} // namespace

class TestOfficeMove : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!TestServer::active())
            QSKIP("Moving needs a PostgreSQL server: this runs as tst_officemove_server.");
    }

    void aFilledOfficeGoesThereAndBack()
    {
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        fill(dir.path());
        const Server::Address address = TestServer::createDatabase();

        const OfficeMove::Result there = OfficeMove::toServer(dir.path(), address);
        QCOMPARE(ServerSettings::read(dir.path()), std::optional(address));
        QCOMPARE(there.tables.size(), 15); // every table of the schema, the backdrops' included
        qint64 clients = 0;
        for (const auto &t : there.tables) {
            if (t.table == QLatin1String("tbl_Record"))
                clients = t.rows;
        }
        QCOMPARE(clients, 450);
        {
            // A desk started on the office now reads the server.
            const std::unique_ptr<Session> session = Startup::start(dir.path(), {4, 0, 0});
            QSqlQuery query(session->mainDb());
            QVERIFY(query.exec("SELECT count(*), sum(Qty), max(length(City)) FROM tbl_Record WHERE FCode = 2"));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 225);
            QCOMPARE(query.value(1).toLongLong(), 225LL * 225); // the odd numbers 1 to 449
            QCOMPARE(query.value(2).toInt(), 300);
            QVERIFY(query.exec("SELECT Address FROM tbl_Record WHERE SrNo = 1"));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), kAwkwardAddress);
            // A new client on the server, which the way back must bring.
            QVERIFY(query.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (451, 'ON THE SERVER')"));
        }

        const OfficeMove::Result back = OfficeMove::toFile(dir.path());
        QVERIFY(!ServerSettings::read(dir.path()));
        QVERIFY(QFileInfo::exists(back.keptFile));
        const std::unique_ptr<Session> session = Startup::start(dir.path(), {4, 0, 0});
        QSqlQuery query(session->mainDb());
        QVERIFY(query.exec("SELECT count(*) FROM tbl_Record"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 451);
        QVERIFY(query.exec("SELECT Qty, AmtP FROM tbl_Application"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toLongLong(), 9999999999LL);
        QCOMPARE(query.value(1).toDouble(), 0.01);
        QVERIFY(query.exec("SELECT Address FROM tbl_Record WHERE SrNo = 1"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), kAwkwardAddress);
        TestServer::drop(address);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("before"); // SQL on the target database first
        QTest::addColumn<bool>("onServerAlready");
        QTest::addColumn<QString>("told");
        QTest::newRow("a database that holds a table") << "CREATE TABLE clients (id integer)" << false
                                                      << "is not empty: it holds 1 table(s) (clients)";
        QTest::newRow("an office on a server already") << "" << true << "keeps its data on the database";
    }

    void refusals()
    {
        QFETCH(QString, before);
        QFETCH(bool, onServerAlready);
        QFETCH(QString, told);
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        const Server::Address address = TestServer::createDatabase();
        if (!before.isEmpty()) {
            {
                QSqlDatabase db = Server::open(address, "officemove.before");
                run(db, before);
            }
            Database::close("officemove.before");
        }
        if (onServerAlready)
            OfficeMove::toServer(dir.path(), address);
        try {
            OfficeMove::toServer(dir.path(), address);
            QFAIL("the move went ahead");
        } catch (const QuorvaneError &e) {
            QVERIFY2(e.description().contains(told), qPrintable(e.description()));
        }
        // Config.ini says what it said before.
        QCOMPARE(ServerSettings::read(dir.path()).has_value(), onServerAlready);
        TestServer::drop(address);
    }

    // The file copies of SQLite (taken before an upgrade, of a format
    // library) have no form on a server: refused, no file made.
    void aServerDatabaseIsNotCopiedAsAFile()
    {
        QTemporaryDir dir;
        const Server::Address address = TestServer::createDatabase();
        const QString copy = dir.filePath("Backup/Data.mdb");
        {
            const QSqlDatabase db = Server::open(address, "officemove.copy");
            try {
                DatabaseCopy::writeTo(db, copy);
                QFAIL("a server's database was copied as a file");
            } catch (const QuorvaneError &e) {
                QVERIFY2(e.description().contains("pg_dump"), qPrintable(e.description()));
            }
        }
        Database::close("officemove.copy");
        QVERIFY(!QFileInfo::exists(copy));
        TestServer::drop(address);
    }

    // `upgrade` on an office on a server checks the server's schema and
    // leaves the Data.mdb kept from before the move alone: it would otherwise
    // mark that stale file current (updateVer4.00.ini, removed here first).
    void upgradeOfAServerOffice_data()
    {
        QTest::addColumn<QString>("before"); // SQL on the server's database first
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("told");
        QTest::newRow("current") << "" << 0 << "its schema is current, no upgrade is due there";
        QTest::newRow("a table missing") << "DROP TABLE tbl_Brokerage CASCADE" << 1 << "tbl_brokerage";
    }

    void upgradeOfAServerOffice()
    {
        QFETCH(QString, before);
        QFETCH(int, status);
        QFETCH(QString, told);
        QTemporaryDir dir;
        OfficeSetup::init(dir.path());
        const Server::Address address = TestServer::createDatabase();
        OfficeMove::toServer(dir.path(), address);
        if (!before.isEmpty()) {
            {
                QSqlDatabase db = Server::open(address, "officemove.before");
                run(db, before);
            }
            Database::close("officemove.before");
        }
        const QString marker = QDir(dir.path()).filePath("updateVer4.00.ini");
        QVERIFY(QFile::remove(marker));

        const CliRun upgrade = CliRun::of({"upgrade", dir.path()});
        CLI_ENDS_WITH(upgrade, status, told);
        QVERIFY2(!QFileInfo::exists(marker), "the kept Data.mdb was upgraded");
        QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath("Backup")));
        TestServer::drop(address);
    }
};

QTEST_GUILESS_MAIN(TestOfficeMove)
#include "tst_officemove.moc"
