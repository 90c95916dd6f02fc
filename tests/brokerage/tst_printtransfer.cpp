/*
 * Checks PrintTransfer::run and PrintTransfer::message. run turns rows of client payments for one
 * issue and one main broker into rows of tbl_Application, and message words the closing note from
 * the Outcome counts. Each test builds a fresh TestOffice, seeds one issue, two main brokers and
 * three clients, runs the transfer and reads the table back with SQL. The cases cover the columns
 * written, a second run updating rather than adding, and refusal of clients already applied
 * through another main broker. They also cover rows left out for missing or unreadable details,
 * the rate as amount over quantity, and a failed run undoing the writes it had already made.
 */
#include "core/brokerage/PrintTransfer.h"
#include "support/TestOffice.h"

#include <QTest>

using PrintTransfer::Row;

// Registers Row with the meta-type system so it can be a QTest data column and be read back
// through QFETCH.
Q_DECLARE_METATYPE(PrintTransfer::Row)

namespace {

// Issue 3 carries the name the runs look up and an IRate of 150; main brokers 1 and 2 and clients
// 1 to 3 are the codes the rows and runs refer to.
void seed(const TestOffice &office)
{
    office.exec("INSERT INTO tbl_Format (SrNo, FName, IRate) VALUES (3, 'ABC LTD', 150)");
    office.exec(
        "INSERT INTO tbl_MBMaster (MBCode, MBName, Type) VALUES (1, 'KOTAK', 'Main'), (2, 'ENAM', 'Main')");
    office.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (1, 'RITA'), (2, 'AMIT'), (3, 'KIRAN')");
}

// A row complete in every payment detail: cheque number, a dd/MM/yyyy date and a bank. Quantity
// and amount default to 100 and 15000, which gives a rate of 150.
Row paid(int client, const QString &qty = "100", const QString &amount = "15000")
{
    return Row{client, qty, amount, "445566", "15/08/2024", "HDFC BANK"};
}

int count(const TestOffice &office)
{
    return office.scalar("SELECT count(*) FROM tbl_Application").toInt();
}

} // namespace

class TestPrintTransfer : public QObject
{
    Q_OBJECT

private slots:
    void aPaidRowBecomesAnApplication()
    {
        TestOffice office;
        seed(office);
        // The issue is named in lower case and still finds 'ABC LTD', whose serial number 3 lands
        // in ISrNo.
        const PrintTransfer::Outcome outcome = PrintTransfer::run(office.db(), "abc ltd", 1, {paid(2)});
        QCOMPARE(outcome.transferred, 1);
        QCOMPARE(outcome.leftOut, 0);
        // Rate 150.0 is 15000 / 100, and 15/08/2024 is stored as 2024-08-15. With no allotted
        // quantity the amount reads 0.0, and AppFormNo stays empty.
        QCOMPARE(
            office
                .scalar(
                    "SELECT ISrNo || '|' || MBCode || '|' || CSrNo || '|' || Qty || '|' || Rate || '|' || "
                    "Amount || '|' || ChNo || '|' || PDt || '|' || Bank || '|' || AppFormNo "
                    "FROM tbl_Application")
                .toString(),
            QStringLiteral("3|1|2|100|150.0|0.0|445566|2024-08-15|HDFC BANK|"));
        // With no allotment yet, the allotted quantity is left NULL rather than zero.
        QVERIFY(office.scalar("SELECT AllotedQty FROM tbl_Application").isNull());
        QCOMPARE(PrintTransfer::message(outcome), PrintTransfer::DoneText);
    }

    void transferringTwiceUpdatesTheSameRows()
    {
        TestOffice office;
        seed(office);
        PrintTransfer::run(office.db(), "ABC LTD", 1, {paid(1), paid(2)});
        QCOMPARE(count(office), 2);
        // What Application Entry, the allotment and the calculation wrote in
        // between stays; what the run knows is written again, and the amount
        // follows the new rate.
        office.exec("UPDATE tbl_Application SET AllotedQty = 50, Amount = 7500, AppFormNo = 'F1', AmtR = 9, "
                    "AmtP = 4, SubBroker = 7 WHERE CSrNo = 1");
        office.exec("UPDATE tbl_Application SET AppFormNo = 'F2' WHERE CSrNo = 2");
        const PrintTransfer::Outcome again =
            PrintTransfer::run(office.db(), "ABC LTD", 1, {paid(1, "200", "32000"), paid(2)});
        QCOMPARE(again.transferred, 2);
        QCOMPARE(count(office), 2);
        // The existing row is updated in place: client 1 keeps serial number 1 and no second row
        // appears.
        QCOMPARE(office.scalar("SELECT SrNo FROM tbl_Application WHERE CSrNo = 1").toInt(), 1);
        // Client 1 now pays 32000 for 200, so the rate is 160 (not IRate 150), and the amount is
        // the allotted 50 × 160 = 8000. The form number, AmtR, AmtP and SubBroker set between the
        // runs are kept.
        QCOMPARE(
            office
                .scalar(
                    "SELECT Qty || '|' || Rate || '|' || AllotedQty || '|' || Amount || '|' || AppFormNo || "
                    "'|' || AmtR || '|' || AmtP || '|' || SubBroker FROM tbl_Application WHERE CSrNo = 1")
                .toString(),
            QStringLiteral("200|160.0|50|8000.0|F1|9.0|4.0|7"));
        // Client 2 has no allotted quantity, so its amount comes to 0.0, while its form number F2
        // survives the second run.
        QCOMPARE(office.scalar("SELECT Amount || '|' || AppFormNo FROM tbl_Application WHERE CSrNo = 2")
                     .toString(),
                 QStringLiteral("0.0|F2"));
    }

    // A client who applied in the issue through one main broker is not
    // given a second application through another: that would earn the
    // receivable brokerage twice. The others of the run are transferred.
    void aClientOfAnotherMainBrokerIsRefusedByName()
    {
        TestOffice office;
        seed(office);
        // The first run gives clients 1 and 2 applications in issue 3 through main broker 1.
        PrintTransfer::run(office.db(), "ABC LTD", 1, {paid(1), paid(2)});
        const PrintTransfer::Outcome outcome =
            PrintTransfer::run(office.db(), "ABC LTD", 2, {paid(1, "300", "45000"), paid(2), paid(3)});
        QCOMPARE(outcome.transferred, 1);
        // Refused clients are named as NAME (Sr. No N), in the order of the rows given.
        QCOMPARE(outcome.refused, (QStringList{"RITA (Sr. No 1)", "AMIT (Sr. No 2)"}));
        QCOMPARE(count(office), 3);
        // Client 1 keeps quantity 100 under broker 1, so the refused 300 is written nowhere; only
        // client 3 gains a row under broker 2.
        QCOMPARE(office
                     .scalar("SELECT group_concat(MBCode || ':' || CSrNo || ':' || Qty, ' ') FROM "
                             "(SELECT * FROM tbl_Application ORDER BY SrNo)")
                     .toString(),
                 QStringLiteral("1:1:100 1:2:100 2:3:100"));
        // The refusal becomes a second line of the note, after DoneText and a CRLF.
        QCOMPARE(PrintTransfer::message(outcome),
                 PrintTransfer::DoneText +
                     "\r\nNot Transferred, already applied in this issue through another Main Broker: "
                     "RITA (Sr. No 1), AMIT (Sr. No 2).");
        // Another issue is another matter.
        office.exec("INSERT INTO tbl_Format (SrNo, FName) VALUES (4, 'XYZ LTD')");
        // The same client through broker 2 is accepted for issue 4, so the refusal looks at one
        // issue only.
        QCOMPARE(PrintTransfer::run(office.db(), "XYZ LTD", 2, {paid(1)}).transferred, 1);
    }

    void incompleteRowsAreLeftOut_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<int>("leftOut");
        Row noNumber = paid(1);
        // A cheque number of only spaces counts as no cheque number.
        noNumber.number = " ";
        Row noDate = paid(1);
        noDate.date = "";
        Row noBank = paid(1);
        noBank.bank = "";
        Row badDate = paid(1);
        // 31 February has the right form but is no calendar date.
        badDate.date = "31/02/2024";
        QTest::newRow("no cheque number") << noNumber << 1;
        QTest::newRow("no date") << noDate << 1;
        QTest::newRow("no bank") << noBank << 1;
        QTest::newRow("date that does not read") << badDate << 1;
        QTest::newRow("quantity 0") << paid(1, "0") << 1;
        QTest::newRow("quantity not a number") << paid(1, "ABC") << 1;
        // A row with no cheque number, date or bank is not counted as left out, nor is one naming
        // only the bank, yet neither is written.
        QTest::newRow("no payment details at all") << Row{1, "100", "15000", "", "", ""} << 0;
        QTest::newRow("only the client's bank") << Row{1, "100", "15000", "", "", "SBI"} << 0;
    }

    void incompleteRowsAreLeftOut()
    {
        QFETCH(Row, row);
        QFETCH(int, leftOut);
        TestOffice office;
        seed(office);
        // Each case runs beside a complete row for client 3, so exactly one application is
        // written, and it belongs to client 3 whatever becomes of the case row.
        const PrintTransfer::Outcome outcome = PrintTransfer::run(office.db(), "ABC LTD", 1, {row, paid(3)});
        QCOMPARE(outcome.transferred, 1);
        QCOMPARE(outcome.leftOut, leftOut);
        QCOMPARE(count(office), 1);
        QCOMPARE(office.scalar("SELECT CSrNo FROM tbl_Application").toInt(), 3);
    }

    void closingMessage_data()
    {
        QTest::addColumn<int>("transferred");
        QTest::addColumn<int>("leftOut");
        QTest::addColumn<QString>("message");
        QTest::newRow("all written") << 3 << 0 << PrintTransfer::DoneText;
        // With nothing transferred the first line is NothingText, and with nothing left out no
        // second line follows.
        QTest::newRow("nothing") << 0 << 0 << PrintTransfer::NothingText;
        // A nonzero left-out count adds a CRLF and a line giving both counts, under either first
        // line.
        QTest::newRow("some left out")
            << 2 << 1
            << PrintTransfer::DoneText +
                   "\r\n2 Row(s) Transferred, 1 Row(s) Left Out (details missing or quantity not usable).";
        QTest::newRow("only left out")
            << 0 << 2
            << PrintTransfer::NothingText +
                   "\r\n0 Row(s) Transferred, 2 Row(s) Left Out (details missing or quantity not usable).";
    }

    void closingMessage()
    {
        QFETCH(int, transferred);
        QFETCH(int, leftOut);
        QFETCH(QString, message);
        // Outcome is built from its first two members, transferred then leftOut.
        QCOMPARE(PrintTransfer::message({transferred, leftOut}), message);
    }

    void noCompleteRowWritesNothing()
    {
        TestOffice office;
        seed(office);
        // The only row has no payment details, so the run writes nothing and the note is
        // NothingText.
        const PrintTransfer::Outcome outcome =
            PrintTransfer::run(office.db(), "ABC LTD", 1, {Row{1, "100", "15000", "", "", ""}});
        QCOMPARE(outcome.transferred, 0);
        QCOMPARE(count(office), 0);
        QCOMPARE(PrintTransfer::message(outcome), PrintTransfer::NothingText);
    }

    void rateIsAmountOverQuantity_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("rate");
        QTest::newRow("15000 / 100") << "100"
                                     << "15000" << 150.0;
        // 4455 / 30 = 148.5, so the rate is kept with its fraction rather than rounded.
        QTest::newRow("odd lot") << "30"
                                 << "4455" << 148.5;
        // An empty amount gives a rate of 0 while the row is still written.
        QTest::newRow("amount not a number") << "100"
                                             << "" << 0.0;
    }

    void rateIsAmountOverQuantity()
    {
        QFETCH(QString, qty);
        QFETCH(QString, amount);
        QFETCH(double, rate);
        TestOffice office;
        seed(office);
        PrintTransfer::run(office.db(), "ABC LTD", 1, {paid(2, qty, amount)});
        QCOMPARE(office.scalar("SELECT Rate FROM tbl_Application").toDouble(), rate);
    }

    void aFailedWriteLeavesNothingBehind()
    {
        TestOffice office;
        seed(office);
        // Client 1 already holds an application in issue 3 through broker 1, under serial number
        // 2147483647 (the largest 32-bit int) and with no Qty.
        office.exec("INSERT INTO tbl_Application (SrNo, ISrNo, MBCode, CSrNo) VALUES (2147483647, 3, 1, 1)");
        // The first row updates the application it has; the second finds no
        // serial number left for a new one, and the update goes back too.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 PrintTransfer::run(office.db(), "ABC LTD", 1, {paid(1), paid(2)}));
        // Only the seeded row remains, and its Qty is still NULL, so the first row's update was
        // undone with the failure.
        QCOMPARE(count(office), 1);
        QVERIFY(office.scalar("SELECT Qty FROM tbl_Application").isNull());
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestPrintTransfer)
#include "tst_printtransfer.moc"
