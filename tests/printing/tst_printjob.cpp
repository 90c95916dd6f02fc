/*
 * Tests for saving payment details, the print log, the issue-details file, the row editor's
 * arithmetic, loading the client list with an issue's defaults, and the tick-aware client model.
 * Each test that touches the database starts from a fresh PrintOffice, seeds clients with
 * addClient, calls the unit under test, and reads the result back through SQL or the returned
 * values. The payment helper fixes every cheque detail, so a test varies only serial number,
 * quantity, price and amount. paymentColumns reads one record's ten payment columns in a fixed
 * order, and the comparisons index into that order.
 */
#include "core/printing/IssueDetailsFile.h"
#include "core/printing/PaymentDetails.h"
#include "core/printing/PrintClientModel.h"
#include "core/printing/PrintLog.h"
#include "core/printing/PrintSelection.h"
#include "core/printing/RowEditorRules.h"
#include "printing/PrintOffice.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

// Type, number, date and bank are fixed here, so a test that checks them after saving knows the
// values. The date is written dd/MM/yyyy as typed on screen, and the save tests expect it back as
// the ISO text 2025-03-05.
PaymentRow payment(int srNo, const QString &qty, const QString &price, const QString &amount)
{
    PaymentRow row;
    row.srNo = srNo;
    row.qty = qty;
    row.price = price;
    row.amount = amount;
    row.type = "Cheq.";
    row.number = "004512";
    row.date = "05/03/2025";
    row.bank = "STATE BANK";
    return row;
}

// Column order is the contract for every caller: 0 Qty, 1 QtyW, 2 Price, 3 PriceW, 4 PAmt, 5
// PAmtW, 6 PType, 7 ChNo, 8 PDt, 9 BName. Tests take mid(0, 4) for quantity and price, mid(4) for
// amount and cheque details, and at(9) for the bank.
QVariantList paymentColumns(const TestOffice &office, int srNo)
{
    QSqlQuery q(office.db());
    q.prepare("SELECT Qty, QtyW, Price, PriceW, PAmt, PAmtW, PType, ChNo, PDt, BName FROM tbl_Record WHERE "
              "SrNo = ?");
    q.addBindValue(srNo);
    q.exec();
    q.next();
    QVariantList out;
    // Ten matches the ten columns named in the SELECT; reading fewer would silently shorten every
    // comparison.
    for (int i = 0; i < 10; ++i)
        out << q.value(i);
    return out;
}

} // namespace

class TestPrintJob : public QObject
{
    Q_OBJECT

private slots:
    // The expected list covers only the first four columns; the amount and cheque columns are
    // fixed in the test body. Stored words keep their joining blanks, such as the double blank in
    // "FIFTY  PAISAS" and the trailing blank after "FIFTY", so the expectations carry them
    // exactly.
    void detailsAreSavedWithTheirWords_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QVariantList>("expected"); // Qty, QtyW, Price, PriceW, PAmt, PAmtW
        // A price of zero is a bid at the cut-off price however it is
        // written, as the row editor already takes it.
        for (const char *zero : {"0", "0.00", " 0", "00", "0. "}) {
            // addRow formats each spelling into the tag, so the five zero forms get distinct row
            // names and a failure shows which one broke.
            QTest::addRow("cut-off \"%s\"", zero)
                << "150" << zero << QVariantList{150.0, "ONE HUNDRED FIFTY ", 0.0, "CUT-OFF"};
        }
        QTest::newRow("paise only") << "150"
                                    << "0.05"
                                    << QVariantList{150.0, "ONE HUNDRED FIFTY ", 0.05,
                                                    "NO RUPEES AND FIVE PAISAS"};
        QTest::newRow("price") << "1"
                               << "95.5"
                               << QVariantList{1.0, "ONE RUPEE", 95.5, "NINETY FIVE AND FIFTY  PAISAS"};
    }
    // The amount 14250 is the same in every row, so its words "FOURTEEN THOUSAND TWO HUNDRED FIFTY
    // " and the cheque details are checked once here. Outcome.saved counts the rows written, and
    // failure stays empty when every row converts.
    void detailsAreSavedWithTheirWords()
    {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QVariantList, expected);
        PrintOffice office;
        // The client starts with OLD BANK, so finding STATE BANK at index 9 afterwards shows that
        // the row's bank replaces the stored one.
        office.addClient(1, "ASHA", {{"BName", "OLD BANK"}});
        const PaymentDetails::Outcome outcome =
            PaymentDetails::save(office.db(), {payment(1, qty, price, "14250")});
        QCOMPARE(outcome.saved, 1);
        QVERIFY(!outcome.failure);
        const QVariantList stored = paymentColumns(office, 1);
        QCOMPARE(stored.mid(0, 4), expected);
        QCOMPARE(stored.mid(4), (QVariantList{14250.0, "FOURTEEN THOUSAND TWO HUNDRED FIFTY ", "Cheq.",
                                              "004512", "2025-03-05", "STATE BANK"}));
    }

    // A blank quantity and a quantity of "0" are both expected to count as no quantity.
    void aRowWithoutQuantityIsClearedButKeepsItsBank_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::newRow("blank") << "";
        QTest::newRow("zero") << "0";
    }
    // The client starts with a quantity, its words and a payment date. A row with no quantity must
    // still count as saved, and it must clear those columns even though it carries price 0, amount
    // 500 and full cheque details.
    void aRowWithoutQuantityIsClearedButKeepsItsBank()
    {
        QFETCH(QString, qty);
        PrintOffice office;
        office.addClient(1, "ASHA",
                         {{"BName", "OLD BANK"}, {"Qty", 10}, {"QtyW", "TEN"}, {"PDt", "2024-01-02"}});
        QCOMPARE(PaymentDetails::save(office.db(), {payment(1, qty, "0", "500")}).saved, 1);
        const QVariantList stored = paymentColumns(office, 1);
        // Indices 0 to 8 are every payment column except BName; the index goes into the failure
        // message so the uncleared column can be named.
        for (int i = 0; i < 9; ++i)
            QVERIFY2(stored.at(i).isNull(), qPrintable(QString::number(i)));
        // The bank is the one column kept: the stored OLD BANK stays, and the row's STATE BANK is
        // not written.
        QCOMPARE(stored.at(9), QVariant("OLD BANK"));
    }

    // A row whose words cannot be made stops the saving there: the rows
    // before it stay saved, it and the rows after it are not touched.
    void savingStopsAtTheFirstRowThatFails_data()
    {
        // In each row exactly one of amount, price or quantity cannot be turned into words, either
        // because it carries a thousands comma or because it reaches 100 crore; the other two stay
        // valid.
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::newRow("amount") << "10"
                                << "0"
                                << "1,000";
        QTest::newRow("price") << "10"
                               << "1,000"
                               << "100";
        QTest::newRow("quantity") << "1,000"
                                  << "0"
                                  << "100";
        // 100 crore is beyond the words: the limit notice must never be
        // stored as if it were the amount in words.
        QTest::newRow("amount of 100 crore") << "10"
                                             << "0"
                                             << "1000000000";
        QTest::newRow("price of 100 crore") << "10"
                                            << "1000000000"
                                            << "100";
        QTest::newRow("quantity of 100 crore") << "1000000000"
                                               << "0"
                                               << "100";
    }
    // Three clients are seeded, and the bad row sits in the middle as serial 2. Only serial 1 may
    // count as saved, and failure must be set.
    void savingStopsAtTheFirstRowThatFails()
    {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        const PaymentRow bad = payment(2, qty, price, amount);
        PrintOffice office;
        for (int i = 1; i <= 3; ++i)
            office.addClient(i, "C" + QString::number(i), {{"BName", "OLD"}});
        const PaymentDetails::Outcome outcome = PaymentDetails::save(
            office.db(), {payment(1, "10", "0", "100"), bad, payment(3, "10", "0", "100")});
        QCOMPARE(outcome.saved, 1);
        QVERIFY(outcome.failure);
        // No words column may hold a limit notice; a match on "limit" would mean a notice was
        // written in place of words.
        QCOMPARE(office
                     .scalar("SELECT count(*) FROM tbl_Record WHERE QtyW LIKE '%limit%' OR PriceW LIKE "
                             "'%limit%' OR PAmtW LIKE '%limit%'")
                     .toInt(),
                 0);
        // Serial 1 was written before the failure, serial 2 keeps its seeded OLD bank, and serial
        // 3 still has no quantity because saving never reached it.
        QCOMPARE(paymentColumns(office, 1).at(0), QVariant(10.0));
        QCOMPARE(paymentColumns(office, 2).at(9), QVariant("OLD"));
        QVERIFY(paymentColumns(office, 3).at(0).isNull());
    }

    // Writes at 14:05:12 and 14:05:48 for ASHA fold into one row at 14:05:00 with NoOfTimes 2. The
    // 14:06:01 write and RAVI's entry add two more rows, so three rows in all. clockText drops
    // seconds without rounding (14:05:59 gives 02:05 PM), pads the hour to two digits, and shows
    // hour 0 as 12 AM and noon as 12 PM.
    void theLogKeepsTheMinute()
    {
        PrintOffice office;
        const QDate day(2025, 3, 5);
        PrintLog::write(office.db(), {"ASHA", "RAVI"}, day, QTime(14, 5, 12), "ISSUE A");
        PrintLog::write(office.db(), {"ASHA"}, day, QTime(14, 5, 48), "ISSUE A");
        PrintLog::write(office.db(), {"ASHA"}, day, QTime(14, 6, 1), "ISSUE A");
        QCOMPARE(
            office.scalar("SELECT NoOfTimes FROM Qur_Print WHERE Name = 'ASHA' AND Tm = '14:05:00'").toInt(),
            2);
        QCOMPARE(office.scalar("SELECT count(*) FROM Qur_Print").toInt(), 3);
        QCOMPARE(office.scalar("SELECT Dt FROM tbl_Print LIMIT 1").toString(), QStringLiteral("2025-03-05"));
        QCOMPARE(PrintLog::clockText(QTime(14, 5, 59)), QStringLiteral("02:05 PM"));
        QCOMPARE(PrintLog::clockText(QTime(0, 7)), QStringLiteral("12:07 AM"));
        QCOMPARE(PrintLog::clockText(QTime(12, 0)), QStringLiteral("12:00 PM"));
    }

    // A line per chosen client still on record, with what prints on its
    // form, under the list's headings; nothing at all when none is left.
    void issueDetailsHaveALinePerClient()
    {
        PrintOffice office;
        office.addClient(1, "ASHA");
        office.addClient(2, "RAVI");
        // Only serial 7 is asked for in the first write, and no client has it, so the write must
        // return 0 and create no file at all.
        const QString path = office.path(IssueDetailsFile::FileName);
        QCOMPARE(IssueDetailsFile::write(office.db(), office.dir(), {payment(7, "1", "0", "1")}), 0);
        QVERIFY(!QFile::exists(path));

        PaymentRow ravi = payment(2, "150", "0", "15000");
        ravi.name = "RAVI";
        // The expected line shows each control character replaced by one blank: the tab gives
        // "STATE BANK", and CR plus LF give the two blanks before FORT.
        ravi.bank = "STATE\tBANK\r\nFORT"; // never splits its line
        // A row whose quantity, amount, type, number and date are empty still gets a line: those
        // fields print as nothing between tabs, while price "0" and the bank print.
        PaymentRow asha = payment(1, "", "0", "");
        asha.name = "ASHA";
        asha.type.clear();
        asha.number.clear();
        asha.date.clear();
        // Serial 9 is not on record and is skipped, so the count is 2. Lines follow the order the
        // rows are given (RAVI before ASHA), under a header line, and each line ends in CRLF.
        QCOMPARE(IssueDetailsFile::write(office.db(), office.dir(), {ravi, payment(9, "1", "0", "1"), asha}), 2);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Client Name\tQty\tPrice\tAmount\tChk/Draft\tNumber\tDate\tBank\r\n"
                                            "RAVI\t150\t0\t15000\tCheq.\t004512\t05/03/2025\tSTATE BANK  FORT\r\n"
                                            "ASHA\t\t0\t\t\t\t\tSTATE BANK\r\n"));
    }

    void theRowEditorWorksOutTheAmount()
    {
        // With issue defaults 50 and 5000, the amount expected for quantity 150 is 15000. When
        // either default is missing, amountForQuantity returns no amount at all.
        const PrintSelection::IssueDefaults issue{50.0, 5000.0};
        QCOMPARE(RowEditorRules::amountForQuantity("150", issue), QString("15000"));
        QVERIFY(!RowEditorRules::amountForQuantity("150", {50.0, std::nullopt}));
        QVERIFY(!RowEditorRules::amountForQuantity("150", {std::nullopt, 5000.0}));

        // afterPrice(price, quantity): price 95.5 with quantity 100 gives amount 9550, and the
        // focus moves on to Type. An empty quantity sends it back to Quantity. A zero or negative
        // price sends it to Amount.
        const auto priced = RowEditorRules::afterPrice("95.5", "100");
        QCOMPARE(priced.next, RowEditorRules::PriceStep::Type);
        QCOMPARE(priced.amount, QString("9550"));
        QCOMPARE(RowEditorRules::afterPrice("95", "").next, RowEditorRules::PriceStep::Quantity);
        QCOMPARE(RowEditorRules::afterPrice("0", "100").next, RowEditorRules::PriceStep::Amount);
        QCOMPARE(RowEditorRules::afterPrice("-1", "100").next, RowEditorRules::PriceStep::Amount);
    }

    void theListLoadsWithTheIssueDefaults()
    {
        PrintOffice office;
        // IRate 50 and Comm 5000 are the issue defaults that load into each row as quantity "50"
        // and amount "5000". The extra family FCode 2 lets familyClients pick out client 2 alone.
        office.exec("UPDATE tbl_Format SET IRate = 50, Comm = 5000");
        office.exec("INSERT INTO tbl_FamilyMaster (FCode, FName) VALUES (2, 'ANOTHER')");
        // Clients are added as 3, 1, 2, yet the rows come back as 1, 2, 3, so the order comes from
        // the loading and not from insertion.
        office.addClient(3, "RAVI", {{"BName", "HDFC"}});
        office.addClient(1, "ASHA");
        office.addClient(2, "ASHA", {{"FCode", 2}});
        PrintSelection selection(office.db());
        const auto defaults = selection.defaults("default");
        const std::vector<PaymentRow> rows = selection.allClients(defaults);
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[0].srNo, 1);
        QCOMPARE(rows[1].srNo, 2);
        QCOMPARE(rows[2].bank, QString("HDFC"));
        QCOMPARE(rows[2].qty, QString("50"));
        QCOMPARE(rows[2].price, QString("0"));
        QCOMPARE(rows[2].amount, QString("5000"));
        QCOMPARE(selection.familyClients(2, defaults).size(), size_t(1));
        QCOMPARE(selection.subBrokerClients(1, 1, defaults).size(), size_t(2));
        QCOMPARE(selection.brokerCodes(1), QStringList{"BRK-77"});
        // An unknown format name gives defaults without values, so even the first row loads with
        // an empty quantity.
        QVERIFY(selection.allClients(selection.defaults("NO SUCH"))[0].qty.isEmpty());
    }

    void theModelCountsTicksAndAppliesToTickedRows()
    {
        PrintClientModel model;
        QSignalSpy counts(&model, &PrintClientModel::tickedCountChanged);
        std::vector<PaymentRow> rows;
        // Twelve rows, with only row 4 named RAVI, so findRow has exactly one row that can match.
        for (int i = 0; i < 12; ++i) {
            PaymentRow r = payment(i + 1, "50", "0", "5000");
            r.name = i == 4 ? "RAVI" : "ASHA " + QString::number(i);
            rows.push_back(r);
        }
        model.setRows(rows);
        model.setAllTicked(true);
        QCOMPARE(model.tickedCount(), 12);
        // Unticking goes through setData on the Name column with CheckStateRole, as a view would
        // do it. The spy's last emission must carry the new count of 11.
        model.setData(model.index(3, PrintClientModel::Name), Qt::Unchecked, Qt::CheckStateRole);
        QCOMPARE(model.tickedCount(), 11);
        QCOMPARE(counts.last().first().toInt(), 11);

        // setDetails changes only row 0's number and bank. applyToTicked then sets quantity, price
        // and amount on ticked rows, and must leave the cheque number and bank alone.
        PaymentRow edited = model.row(0);
        edited.number = "777";
        edited.bank = "NEW BANK";
        model.setDetails(0, edited);
        model.applyToTicked("150", "95", "14250");
        // Row 5 still keeps the cheque number 004512, and row 0 keeps NEW BANK, so applying
        // touches only the three amount fields.
        QCOMPARE(model.row(3).qty, QString("50")); // not ticked
        QCOMPARE(model.row(5).qty, QString("150"));
        QCOMPARE(model.row(5).amount, QString("14250"));
        QCOMPARE(model.row(5).number, QString("004512"));
        QCOMPARE(model.row(0).bank, QString("NEW BANK"));
        QCOMPARE(model.tickedRows().size(), 11);

        // Lower-case "ra" finds RAVI at row 4, so the search ignores case; no row contains "ZZ",
        // so it gives -1.
        QCOMPARE(model.findRow("ra"), 4);
        QCOMPARE(model.findRow("ZZ"), -1);
        QCOMPARE(model.data(model.index(0, PrintClientModel::Name), Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));
        // The Type column's heading matches the "Chk/Draft" heading written to the issue-details
        // file.
        QCOMPARE(model.headerData(PrintClientModel::Type, Qt::Horizontal).toString(), QString("Chk/Draft"));
    }
};

QTEST_MAIN(TestPrintJob)
#include "tst_printjob.moc"
