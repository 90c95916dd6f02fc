/*
 * Drives the report command of the command-line program through CliRun against a ReportOffice
 * folder. It checks the PDF by the words extracted from it and the CSV by its exact bytes. The
 * cases cover issue and broker filters, names holding commas or in another letter case, and how a
 * list naming nothing known is explained. They also cover the firm name read from Config.ini in
 * either encoding, the printed-forms log over a date range, and refusals that leave no PDF behind.
 */
#include "brokerage/ReportOffice.h"
#include "report/PdfWords.h"

#include "support/CliRun.h"

#include <QFile>
#include <QTest>

namespace {

// Keeps only the text of each extracted PDF word, so tests can check membership and order.
QStringList words(const QString &pdf)
{
    QStringList out;
    for (const PdfWord &w : pdfWords(pdf))
        out << w.text;
    return out;
}

} // namespace

class TestReportCommand : public QObject
{
    Q_OBJECT

private slots:
    // The command and the screens share the query: the office's data as the
    // tests insert it, read back from the PDF and the CSV.
    void writesTheReportAsPdfAndCsv()
    {
        ReportOffice office;
        const QString pdf = office.path("out.pdf");
        const QString csv = office.path("out.csv");
        // The filter is issues ALPHA and O'NEIL POWER with sub-broker SUB SOUTH, and the
        // apostrophe must reach the query intact.
        const CliRun run = CliRun::of({"report", office.dir(), "PayableBrokerComm", "--pdf", pdf, "--csv",
                                       csv, "--issues", "ALPHA,O'NEIL POWER", "--brokers", "SUB SOUTH"});
        CLI_ENDS(run, 0);
        // The row count is reported first on standard output.
        QVERIFY(run.out.startsWith("2 row(s) written"));
        const QStringList printed = words(pdf);
        QVERIFY(printed.contains("ESHA") && printed.contains("DEEPA"));
        // ASHA falls outside this filter, so her absence shows the filter reached the PDF as well.
        QVERIFY(!printed.contains("ASHA"));

        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The CSV opens with a UTF-8 byte order mark and ends every line with CRLF.
        QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                            "Client,Rate,Allotted Qty,Form No.,Payable,Issue,Sub-Broker\r\n"
                                            "ESHA,100,5,A5,5,ALPHA,SUB SOUTH\r\n"
                                            "DEEPA,250,10,A4,10.25,O'NEIL POWER,SUB SOUTH\r\n"));
    }

    // Names with a comma, given alone or inside a comma list, and names in
    // any case: all read as the lists of the screen spell them.
    void namesWithCommasAndInAnyCase_data()
    {
        QTest::addColumn<QStringList>("names");
        // Each row names the same two issues and broker in a different spelling, and all must
        // produce the identical CSV below.
        QTest::newRow("repeated options")
            << QStringList{"--issue", "alpha", "--issue", "o'neil, power", "--broker", "Sub South"};
        // The comma inside O'NEIL, POWER is followed by a space, and the name is still matched
        // whole inside the comma list.
        QTest::newRow("a comma list holding the name")
            << QStringList{"--issues", "ALPHA,O'NEIL, POWER", "--brokers", "SUB SOUTH"};
        QTest::newRow("both together")
            << QStringList{"--issues", "Alpha", "--issue", "O'NEIL, POWER", "--brokers", "sub south"};
    }

    void namesWithCommasAndInAnyCase()
    {
        QFETCH(QStringList, names);
        ReportOffice office;
        // Issue 2 is renamed to hold a comma; the doubled quote is SQL's escape for the
        // apostrophe.
        office.exec("UPDATE tbl_Format SET FName = 'O''NEIL, POWER' WHERE SrNo = 2");
        const QString pdf = office.path("out.pdf");
        const QString csv = office.path("out.csv");
        CLI_ENDS(CliRun::of(QStringList{"report", office.dir(), "PayableBrokerComm", "--pdf", pdf, "--csv", csv} +
                            names),
                 0);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The renamed issue is quoted in the CSV because its value holds a comma.
        QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                            "Client,Rate,Allotted Qty,Form No.,Payable,Issue,Sub-Broker\r\n"
                                            "ESHA,100,5,A5,5,ALPHA,SUB SOUTH\r\n"
                                            "DEEPA,250,10,A4,10.25,\"O'NEIL, POWER\",SUB SOUTH\r\n"));
    }

    // A comma list that names no issue of the list says how it was read.
    void aListThatNamesNothingSaysHowItWasRead()
    {
        ReportOffice office;
        // The list splits into ALPHA and NO, SUCH. The refusal names "NO", says how the list was
        // split, and offers --issue with quotes for a name that holds a comma.
        const CliRun run = CliRun::of({"report", office.dir(), "IssueWiseComm", "--pdf", office.path("x.pdf"),
                                       "--issues", "ALPHA,NO, SUCH"});
        CLI_ENDS_WITH(run, 1, "\"NO\" is not in the issue list");
        CLI_ENDS_WITH(run, 1, "\"ALPHA,NO, SUCH\" was read as names separated by commas");
        CLI_ENDS_WITH(run, 1, "--issue \"NAME\"");
        // A refused report writes no PDF at all.
        QVERIFY(!QFile::exists(office.path("x.pdf")));
    }

    // The firm's name in Config.ini heads the report whether a text editor
    // saved it as UTF-8 (with or without a byte order mark) or the older
    // program as Windows-1252.
    void theFirmsNameInEitherEncoding_data()
    {
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<QByteArray>("firm");
        // The same firm name in three byte forms: plain UTF-8, UTF-8 after a byte order mark at
        // the start of the file, and the single-byte Windows-1252 form.
        QTest::newRow("UTF-8") << QByteArray() << QByteArray("[Firm]\r\nName=\xc3\x9cNAL SHARES\r\n");
        QTest::newRow("UTF-8 with a byte order mark")
            << QByteArray("\xef\xbb\xbf") << QByteArray("[Firm]\r\nName=\xc3\x9cNAL SHARES\r\n");
        QTest::newRow("Windows-1252") << QByteArray() << QByteArray("[Firm]\r\nName=\xdcNAL SHARES\r\n");
    }

    void theFirmsNameInEitherEncoding()
    {
        QFETCH(QByteArray, bom);
        QFETCH(QByteArray, firm);
        ReportOffice office;
        QFile config(office.path("Config.ini"));
        QVERIFY(config.open(QIODevice::ReadOnly));
        // The mark goes before the existing settings, since it only counts at the start of the
        // file, and the [Firm] section is appended after them.
        const QByteArray settings = bom + config.readAll() + firm;
        config.close();
        QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(config.write(settings), settings.size());
        config.close();
        const QString pdf = office.path("firm.pdf");
        const CliRun run = CliRun::of({"report", office.dir(), "IssueWiseComm", "--pdf", pdf});
        // On failure the command's error output becomes the message.
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QStringList printed = words(pdf);
        // The firm name is the first two words of the PDF and must read the same whichever
        // encoding the file used.
        QCOMPARE(printed.mid(0, 2), QStringList({QString::fromUtf8("ÜNAL"), "SHARES"}));
    }

    void theRecordOfPrintedForms()
    {
        ReportOffice office;
        // There are two identical ASHA entries, and a BHARAT entry on the day after the requested
        // range.
        office.exec(
            "INSERT INTO tbl_Print (Name, Dt, Tm, Issue) VALUES ('ASHA', '2025-03-05', '10:15:00', 'ALPHA'), "
            "('ASHA', '2025-03-05', '10:15:00', 'ALPHA'), ('BHARAT', '2025-03-06', '16:40:00', 'BETA')");
        const QString pdf = office.path("log.pdf");
        const QString csv = office.path("log.csv");
        const CliRun run = CliRun::of({"report", office.dir(), "PrintRecord", "--pdf", pdf, "--csv", csv,
                                       "--from", "01/03/2025", "--to", "05/03/2025"});
        CLI_ENDS(run, 0);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The repeated entry appears once with a count of 2, and 10:15:00 shows as 10:15 AM. The
        // 06/03 entry is dropped, while the 05/03 entry shows the --to day is included.
        QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                            "Client,Date,Time,Issue,No. of Times\r\n"
                                            "ASHA,2025-03-05,10:15 AM,ALPHA,2\r\n"));
        QVERIFY(words(pdf).contains("05/03/2025"));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Status 2 marks a mistake in the command line itself, and 1 a report, issue or broker the
        // office does not have.
        QTest::newRow("no pdf") << QStringList({"IssueWiseComm"}) << 2 << "--pdf FILE are needed";
        QTest::newRow("a third plain argument")
            << QStringList({"IssueWiseComm", "extra", "--pdf", "x.pdf"}) << 2 << "unexpected argument \"extra\"";
        QTest::newRow("unknown report")
            << QStringList({"Nothing", "--pdf", "x.pdf"}) << 1 << "there is no report named \"Nothing\"";
        QTest::newRow("issue not in the list")
            << QStringList({"IssueWiseComm", "--pdf", "x.pdf", "--issues", "NORULE"}) << 1
            << "\"NORULE\" is not in the issue list";
        // A sub-broker's name is refused on ReceivableComm because that report's broker list does
        // not hold it.
        QTest::newRow("a sub-broker on a main-broker report")
            << QStringList({"ReceivableComm", "--pdf", "x.pdf", "--brokers", "SUB NORTH"}) << 1
            << "\"SUB NORTH\" is not in the broker list";
        // A malformed date is a command-line mistake, so it ends with 2 like a missing option.
        QTest::newRow("bad date") << QStringList({"PrintRecord", "--pdf", "x.pdf", "--from", "31/02/2025"})
                                  << 2 << "not a date";
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        ReportOffice office;
        // Points x.pdf into the office folder so the final check looks where a PDF would have been
        // written. The prepends then give report DIR ARGS, in that order.
        args.replaceInStrings("x.pdf", office.path("x.pdf"));
        args.prepend(office.dir());
        args.prepend("report");
        const CliRun run = CliRun::of(args);
        CLI_ENDS_WITH(run, status, message);
        QVERIFY(!QFile::exists(office.path("x.pdf")));
    }
};

QTEST_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
