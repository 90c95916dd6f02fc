// Two desks saving clients and applications into one office at the same
// time: every row each saved is there once, under a number of its own. The
// test starts two processes of itself as the desks (`--desk DIR TAG COUNT`).

#include "core/app/Startup.h"
#include "core/brokerage/ApplicationStore.h"
#include "core/clients/ClientStore.h"
#include "core/common/QuorvaneError.h"
#include "core/formats/FormatStore.h"
#include "support/TestOffice.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kSaves = 40; // per desk

// One desk: its own session on the office, saving `count` clients, each
// with an application, one save after another as a clerk would.
int desk(const QString &dir, const QString &tag, int count)
{
    try {
        const std::unique_ptr<Session> session = Startup::start(dir, {4, 0, 0});
        ClientStore clients(session->mainDb());
        ApplicationStore applications(session->mainDb());
        for (int i = 1; i <= count; ++i) {
            ClientRecord client;
            client.applicant1Name = QStringLiteral("%1 %2").arg(tag).arg(i);
            const int srNo = clients.add(client);
            ApplicationRow row;
            row.cSrNo = QString::number(srNo);
            row.qty = QStringLiteral("10");
            row.rate = QStringLiteral("100");
            row.appFormNo = client.applicant1Name;
            applications.add(1, 1, row);
        }
        return 0;
    } catch (const QuorvaneError &error) {
        std::fprintf(stderr, "desk %s: %s\n", qPrintable(tag), qPrintable(error.description()));
        return 1;
    }
}

} // namespace

class TestConcurrentWriters : public QObject
{
    Q_OBJECT

private slots:
    void twoDesksSavingAtOnceLoseNothing()
    {
        TestOffice office;
        office.exec("INSERT INTO tbl_Format (SrNo, FName) VALUES (1, 'ISSUE')");
        office.exec("INSERT INTO tbl_MBMaster (MBCode, MBName, Type) VALUES (1, 'MAIN', 'Main')");
        QProcess first, second;
        for (auto [process, tag] : {std::pair{&first, "A"}, std::pair{&second, "B"}}) {
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(QCoreApplication::applicationFilePath(),
                           {"--desk", office.dir(), tag, QString::number(kSaves)});
        }
        for (QProcess *process : {&first, &second}) {
            QVERIFY(process->waitForFinished(120000));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }

        // Every client once, each under a number of its own.
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Record").toInt(), 2 * kSaves);
        QCOMPARE(office.scalar("SELECT count(DISTINCT SrNo) FROM tbl_Record").toInt(), 2 * kSaves);
        QCOMPARE(office.scalar("SELECT count(DISTINCT FirstName1) FROM tbl_Record").toInt(), 2 * kSaves);
        QCOMPARE(office.scalar("SELECT min(SrNo) FROM tbl_Record").toInt(), 1);
        QCOMPARE(office.scalar("SELECT max(SrNo) FROM tbl_Record").toInt(), 2 * kSaves);
        // Every application once, numbered apart, and on its own desk's client.
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Application").toInt(), 2 * kSaves);
        QCOMPARE(office.scalar("SELECT count(DISTINCT SrNo) FROM tbl_Application").toInt(), 2 * kSaves);
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Application a INNER JOIN tbl_Record r "
                                "ON r.SrNo = a.CSrNo AND r.FirstName1 = a.AppFormNo")
                     .toInt(),
                 2 * kSaves);
    }

    // Two desks editing formats at once on a server: each desk's working
    // rows stay what it loaded and changed, whatever the other loads,
    // empties or changes meanwhile.
    void twoDesksEditingFormatsKeepTheirOwnWorkingRows()
    {
        if (!TestServer::active())
            QSKIP("An office file is open on one desk only; the desks share a server's database only.");
        TestOffice office(TestOffice::Formats::AsInit);
        const std::unique_ptr<Session> other = Startup::start(office.dir(), {4, 0, 0});
        FormatStore mine(office.db());
        FormatStore theirs(other->mainDb());
        const int srNo = mine.headers().first().srNo;

        const int loaded = mine.loadWorkingRows(srNo);
        QVERIFY(loaded > 1);
        QCOMPARE(theirs.workingRowCount(), 0);
        theirs.loadWorkingRows(srNo);
        const QList<FieldRow> stored = theirs.workingRows();

        FieldRow moved = mine.workingRows().first();
        moved.left += Length::inches(1.25);
        mine.replaceWorkingRow(moved, srNo);
        QCOMPARE(theirs.workingRows(), stored);

        theirs.clearWorkingRows();
        QCOMPARE(mine.workingRowCount(), loaded);
        QVERIFY(mine.workingRows().contains(moved));
        QCOMPARE(theirs.workingRowCount(), 0);
    }
};

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--desk") == 0) {
        QCoreApplication app(argc, argv);
        return desk(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    }
    QCoreApplication app(argc, argv);
    TestConcurrentWriters test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_concurrentwriters.moc"
