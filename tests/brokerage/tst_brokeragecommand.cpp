#include "brokerage/BrokerageOffice.h"

#include "core/brokerage/BrokerageCalculation.h"

#include <QProcess>
#include <QTest>

namespace {

struct Run
{
    int status;
    QString out;
    QString err;
};

Run cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(QUORVANE_CLI), args);
    if (!p.waitForFinished(60000))
        return {-1, {}, QStringLiteral("timed out")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// `quorvane-cli brokerage DIR --calculate`: every rule of the named issues,
// in the panel's order, through the same calculation.
class TestBrokerageCommand : public QObject
{
    Q_OBJECT

private slots:
    void calculatesEveryRuleOfTheNamedIssues()
    {
        BrokerageOffice office;
        // Numbered payable first: the run still takes the receivable rule first.
        office.addRule(1, BrokerageOffice::SubTwo, BrokerageRule::Payable, BrokerageRule::Sharing, 40);
        office.addRule(1, BrokerageOffice::MainOne, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5);
        office.addRule(1, BrokerageOffice::SubThree, BrokerageRule::Payable, BrokerageRule::Percent, 1);
        office.addRule(2, BrokerageOffice::MainOne, BrokerageRule::Receivable, BrokerageRule::PerApplication,
                       2);

        const Run run = cli({"brokerage", office.dir(), "--calculate", "alpha"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, BrokerageCalculation::calculatedText("ALPHA", "Receivable") + "\n" +
                              BrokerageCalculation::calculatedText("ALPHA", "Payable") + "\n" +
                              BrokerageCalculation::noRecordText("ALPHA") + "\n");
        QCOMPARE(office.alphaColumn("AmtR"), QString("90,0,0"));
        QCOMPARE(office.alphaColumn("AmtP"), QString("36,0,0"));
        QCOMPARE(office.executedMarks(), QString("Y,Y,N,N")); // BETA was not named
        QCOMPARE(office.scalar("SELECT AmtR FROM tbl_Application WHERE ISrNo = 2").toDouble(), 7.0);
    }

    // Issues named in any case, with commas in their names, in a comma list
    // or one per --issue.
    void namesWithCommasAndInAnyCase_data()
    {
        QTest::addColumn<QStringList>("args"); // after the office folder
        QTest::addColumn<QString>("executed");
        QTest::newRow("one name with a comma") << QStringList{"--issue", "alpha, india"} << "Y,N";
        QTest::newRow("a comma list holding it") << QStringList{"--calculate", "Alpha, India,beta"} << "Y,Y";
        QTest::newRow("list and repeated option")
            << QStringList{"--calculate", "BETA", "--issue", "ALPHA, INDIA"} << "Y,Y";
        QTest::newRow("only the second issue") << QStringList{"--issue", "Beta"} << "N,Y";
    }

    void namesWithCommasAndInAnyCase()
    {
        QFETCH(QStringList, args);
        BrokerageOffice office;
        office.exec("UPDATE tbl_Format SET FName = 'ALPHA, INDIA' WHERE SrNo = 1");
        office.addRule(1, BrokerageOffice::MainOne, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5);
        office.addRule(2, BrokerageOffice::MainOne, BrokerageRule::Receivable, BrokerageRule::PerApplication,
                       2);
        const Run run = cli(QStringList{"brokerage", office.dir()} + args);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QTEST(office.executedMarks(), "executed");
    }

    void aCommaListOfUnknownNamesSaysHowItWasRead()
    {
        BrokerageOffice office;
        office.exec("UPDATE tbl_Format SET FName = 'ALPHA, INDIA' WHERE SrNo = 1");
        office.addRule(1, BrokerageOffice::MainOne, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5);
        const Run run = cli({"brokerage", office.dir(), "--calculate", "ALPHA, CHINA"});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("The issue \"ALPHA\" has no brokerage rule.") &&
                     run.err.contains("was read as names separated by commas") && run.err.contains("--issue"),
                 qPrintable(run.err));
        QCOMPARE(office.executedMarks(), QString("N"));
    }

    void refusesBadRequestsAndChangesNothing_data()
    {
        QTest::addColumn<QStringList>("args"); // after the office folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        QTest::newRow("no issue named") << QStringList{} << 2 << "--calculate ISSUE are needed";
        QTest::newRow("issue without a value") << QStringList{"--calculate"} << 2 << "needs the names";
        QTest::newRow("unknown option") << QStringList{"--all"} << 2 << "unknown option --all";
        QTest::newRow("one issue without rules")
            << QStringList{"--calculate", "ALPHA,GAMMA"} << 1 << "\"GAMMA\" has no brokerage rule";
    }

    void refusesBadRequestsAndChangesNothing()
    {
        QFETCH(QStringList, args);
        BrokerageOffice office;
        office.addRule(1, BrokerageOffice::MainOne, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5);
        const Run run = cli(QStringList{"brokerage", office.dir()} + args);
        QTEST(run.status, "status");
        QFETCH(QString, err);
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        QCOMPARE(office.alphaColumn("AmtR"), QString("5,5,5"));
        QCOMPARE(office.executedMarks(), QString("N"));
    }
};

QTEST_GUILESS_MAIN(TestBrokerageCommand)
#include "tst_brokeragecommand.moc"
