/*
 * Runs the command-line tool's brokerage command through CliRun against a BrokerageOffice folder.
 * Each test checks the output, the exit status, and what the command leaves in the office. They
 * cover calculating every rule of the named issues in the panel's order, and naming issues in any
 * case, with commas, in a comma list or one per --issue. A bad request is refused with status 2
 * and an issue without rules with status 1, in both cases changing no amount or mark.
 */
#include "brokerage/BrokerageOffice.h"

#include "core/brokerage/BrokerageCalculation.h"

#include "support/CliRun.h"

#include <QTest>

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

        // The issue is named in lower case yet matches ALPHA.
        const CliRun run = CliRun::of({"brokerage", office.dir(), "--calculate", "alpha"});
        CLI_ENDS(run, 0);
        // One line per ALPHA rule in run order: receivable first, then sharing, then SUB THREE's
        // percent rule, which finds no record.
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
        // Marks follow rule numbers, ALPHA, INDIA's rule then BETA's. With --issue the whole value
        // is one name, comma and all.
        QTest::newRow("one name with a comma") << QStringList{"--issue", "alpha, india"} << "Y,N";
        // --calculate splits on commas, yet the renamed issue still matches as a whole inside the
        // list.
        QTest::newRow("a comma list holding it") << QStringList{"--calculate", "Alpha, India,beta"} << "Y,Y";
        QTest::newRow("list and repeated option")
            << QStringList{"--calculate", "BETA", "--issue", "ALPHA, INDIA"} << "Y,Y";
        QTest::newRow("only the second issue") << QStringList{"--issue", "Beta"} << "N,Y";
    }

    void namesWithCommasAndInAnyCase()
    {
        QFETCH(QStringList, args);
        BrokerageOffice office;
        // Renames issue 1 so that its name holds a comma.
        office.exec("UPDATE tbl_Format SET FName = 'ALPHA, INDIA' WHERE SrNo = 1");
        office.addRule(1, BrokerageOffice::MainOne, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5);
        office.addRule(2, BrokerageOffice::MainOne, BrokerageRule::Receivable, BrokerageRule::PerApplication,
                       2);
        CLI_ENDS(CliRun::of(QStringList{"brokerage", office.dir()} + args), 0);
        QTEST(office.executedMarks(), "executed");
    }

    void aCommaListOfUnknownNamesSaysHowItWasRead()
    {
        BrokerageOffice office;
        office.exec("UPDATE tbl_Format SET FName = 'ALPHA, INDIA' WHERE SrNo = 1");
        office.addRule(1, BrokerageOffice::MainOne, BrokerageRule::Receivable, BrokerageRule::Percent, 1.5);
        // The value is read as ALPHA and CHINA, and ALPHA no longer names an issue after the
        // rename.
        const CliRun run = CliRun::of({"brokerage", office.dir(), "--calculate", "ALPHA, CHINA"});
        CLI_ENDS_WITH(run, 1, "The issue \"ALPHA\" has no brokerage rule.");
        CLI_ENDS_WITH(run, 1, "was read as names separated by commas");
        CLI_ENDS_WITH(run, 1, "--issue");
        QCOMPARE(office.executedMarks(), QString("N"));
    }

    void refusesBadRequestsAndChangesNothing_data()
    {
        QTest::addColumn<QStringList>("args"); // after the office folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        // Status 2 marks a malformed request. Status 1 marks a named issue without rules, even
        // when another named issue has one.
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
        QFETCH(int, status);
        QFETCH(QString, err);
        const CliRun run = CliRun::of(QStringList{"brokerage", office.dir()} + args);
        CLI_ENDS_WITH(run, status, err);
        // ALPHA's starting 5 and its N mark show that no rule ran, even when ALPHA itself was
        // named correctly.
        QCOMPARE(office.alphaColumn("AmtR"), QString("5,5,5"));
        QCOMPARE(office.executedMarks(), QString("N"));
    }
};

QTEST_GUILESS_MAIN(TestBrokerageCommand)
#include "tst_brokeragecommand.moc"
