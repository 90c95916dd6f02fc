/*
 * Tests the brokerage reports against the ReportOffice fixture database. It checks which rows the
 * query returns for ticked issue and broker names, and in what order. It checks that every report
 * description prepares a report that carries the firm's two lines, and what lands on paper: group
 * totals, Indian-grouped figures, and long or Devanagari names. PDF output is read back through
 * pdfWords and regrouped by pdfLines, so the assertions compare text as printed. It also covers
 * CSV headings, document names built from a caption and a filter, and how a missing report file is
 * reported.
 */
#include "brokerage/ReportOffice.h"
#include "core/brokerage/BrokerageReportQuery.h"
#include "core/common/QuorvaneError.h"
#include "core/report/OfficeReport.h"
#include "core/report/ReportCsv.h"
#include "core/report/ReportPainter.h"
#include "report/PdfWords.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <map>
#include <tuple>

using Kind = BrokerageReportDescription::Kind;
// Registers Kind as a metatype so it can serve as a QTest data column and be read back with QFETCH
// and QTEST.
Q_DECLARE_METATYPE(Kind)

namespace {

// Collects the AppFormNo value of each row, in row order, so that both the filtering and the sort
// order of a query can be compared as one list.
QStringList formNumbers(const ReportData &data)
{
    const int c = data.columnIndex(QStringLiteral("AppFormNo"));
    QStringList out;
    for (qsizetype r = 0; r < data.rowCount(); ++r)
        out << data.value(r, c).toString();
    return out;
}

// The printed lines of a PDF: words whose tops lie within a point of each
// other, left to right, joined by one blank.
QStringList pdfLines(const QString &pdf)
{
    // Keys words by page and by top rounded to a whole point. std::map orders the keys by page and
    // then by ascending top, so iterating it walks each page from top to bottom. For example, tops
    // of 100.4 and 100.6 round to 100 and 101.
    std::map<std::pair<int, int>, QList<PdfWord>> byLine;
    for (const PdfWord &w : pdfWords(pdf))
        byLine[{w.page, qRound(w.box.top())}].append(w);
    QStringList lines;
    QList<PdfWord> pending;
    // The first key always differs from this starting key, so flush runs once on an empty pending
    // list; it adds no line because empty text lists are skipped.
    std::pair<int, int> at{-1, -1};
    // Sorts the gathered words left to right, joins their texts with single blanks into one line,
    // then clears them for the next line.
    auto flush = [&] {
        std::sort(pending.begin(), pending.end(),
                  [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const PdfWord &w : pending)
            texts << w.text;
        if (!texts.isEmpty())
            lines << texts.join(QLatin1Char(' '));
        pending.clear();
    };
    for (const auto &[key, words] : byLine) {
        // A line ends on a new page or when the rounded top jumps by more than one point. Each key
        // is compared with the previous key, not with the line's first, so tops of 100, 101 and
        // 102 chain into a single line.
        if (key.first != at.first || key.second - at.second > 1)
            flush();
        at = key;
        pending += words;
    }
    // Emits the words still pending after the last key as the final line.
    flush();
    return lines;
}

} // namespace

class TestBrokerageReports : public QObject
{
    Q_OBJECT

private slots:
    // The expected lists fix both membership and order. brokerNames takes the broker type, "Main"
    // or "Sub", and the two types share no names in this fixture.
    void listsOfTheScreens()
    {
        ReportOffice office;
        const BrokerageReportQuery query(office.db());
        // NORULE has no rule, GHOST's rule names a broker that has gone.
        QCOMPARE(query.issueNames(), QStringList({"ALPHA", "O'NEIL POWER"}));
        QCOMPARE(query.brokerNames("Main"), QStringList({"MAIN ONE", "D'SOUZA SECURITIES"}));
        QCOMPARE(query.brokerNames("Sub"), QStringList({"SUB NORTH", "SUB SOUTH"}));
    }

    // Each row gives a report kind, the ticked issues and brokers, and the AppFormNo values
    // expected in order. An empty list means nothing is ticked, which selects every entry rather
    // than none.
    void rowsForTheTickedNames_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("issues");
        QTest::addColumn<QStringList>("brokers");
        QTest::addColumn<QStringList>("forms");

        QTest::newRow("nothing ticked: every entry, by issue, broker, client")
            << Kind::IssueWise << QStringList() << QStringList()
            << QStringList({"A2", "A1", "A5", "A6", "A4", "A3"});
        QTest::newRow("a broker only: its entries of every issue")
            << Kind::IssueWise << QStringList() << QStringList({"MAIN ONE"})
            << QStringList({"A1", "A5", "A6", "A3"});
        QTest::newRow("an issue only")
            << Kind::Receivable << QStringList({"ALPHA"}) << QStringList() << QStringList({"A2", "A1", "A5"});
        QTest::newRow("issues and brokers") << Kind::IssueWise << QStringList({"ALPHA", "O'NEIL POWER"})
                                            << QStringList({"MAIN ONE"}) << QStringList({"A1", "A5", "A3"});
        QTest::newRow("names with an apostrophe")
            << Kind::ReceivableBroker << QStringList({"O'NEIL POWER"}) << QStringList({"D'SOUZA SECURITIES"})
            << QStringList({"A4"});
        // The quote-laden text must be taken as a literal issue name; it names no issue, so no
        // rows are expected.
        QTest::newRow("a name that is SQL matches nothing")
            << Kind::IssueWise << QStringList({"ALPHA' OR '1'='1"}) << QStringList() << QStringList();
        QTest::newRow("broker-wise order: broker, issue, client")
            << Kind::BrokerWise << QStringList() << QStringList()
            << QStringList({"A2", "A4", "A1", "A5", "A6", "A3"});
        // Of the six entries, only A1, A5 and A4 have a payable amount.
        QTest::newRow("payable: no entry whose payable is 0 or empty")
            << Kind::Payable << QStringList() << QStringList() << QStringList({"A1", "A5", "A4"});
        QTest::newRow("payable of one sub-broker") << Kind::PayableBroker << QStringList()
                                                   << QStringList({"SUB SOUTH"}) << QStringList({"A5", "A4"});
    }

    void rowsForTheTickedNames()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, issues);
        QFETCH(QStringList, brokers);
        QFETCH(QStringList, forms);
        ReportOffice office;
        const BrokerageReportDescription &report = BrokerageReportDescription::of(kind);
        // The rows must carry exactly the description's columns, in the same order, as well as the
        // expected form numbers.
        const ReportData rows = BrokerageReportQuery(office.db()).rows(report, issues, brokers);
        QCOMPARE(rows.columns(), report.columns);
        QCOMPARE(formNumbers(rows), forms);
    }

    // Every shipped report reads only the columns its query gives and
    // carries the firm's two lines.
    void everyReportFillsFromItsQuery_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("rows");
        // One data row per shipped description. The Qur_Payable query expects 3 records, matching
        // the three payable entries A1, A5 and A4 above; every other query expects all 6.
        for (const BrokerageReportDescription &d : BrokerageReportDescription::all())
            QTest::newRow(qPrintable(d.reportFile)) << d.kind << (d.query == "Qur_Payable" ? 3 : 6);
    }

    void everyReportFillsFromItsQuery()
    {
        QFETCH(Kind, kind);
        QFETCH(int, rows);
        ReportOffice office;
        const BrokerageReportDescription &d = BrokerageReportDescription::of(kind);
        // Empty issue and broker lists select every entry, so the record count equals the full
        // count given per kind.
        const Report report =
            BrokerageReportQuery(office.db())
                .prepare(office.dir(), d, {}, {}, ReportOffice::FirmName, ReportOffice::SecondLine);
        QCOMPARE(report.recordCount(), rows);
        QCOMPARE(report.title(), ReportOffice::FirmName);
        // The second line is expected as the text of the "reset" formula, wrapped in single quotes
        // as a string literal.
        QCOMPARE(report.formulaText("reset"), "'" + ReportOffice::SecondLine + "'");
        // Renders the report and looks only at the items on the first page for the heading and the
        // firm's name.
        const RenderedReport pages = report.render();
        QStringList texts;
        for (const DisplayItem &item : pages.pages.first())
            texts << item.text;
        QVERIFY(texts.contains(d.heading));
        QVERIFY(texts.contains(ReportOffice::FirmName));
    }

    void groupTotalsOnPaper_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("lines");
        // Each expected line is a whole printed line as pdfLines joins it. Grand totals sum the
        // group footers: 85 + 1 + 30 = 116, 170.00 + 0.00 + 105.50 = 275.50 and 45.00 + 0.00 +
        // 10.25 = 55.25. Broker-wise gives the same figures: 40 + 76 = 116.
        QTest::newRow("issue-wise: a group per issue")
            << Kind::IssueWise
            << QStringList({"Issue : ALPHA", "Total of ALPHA 85 170.00 45.00", "Total of NORULE 1 0.00 0.00",
                            "Total of O'NEIL POWER 30 105.50 10.25", "Grand Total 116 275.50 55.25"});
        QTest::newRow("broker-wise: a group per broker")
            << Kind::BrokerWise
            << QStringList({"Broker : D'SOUZA SECURITIES", "Total of D'SOUZA SECURITIES 40 85.50 10.25",
                            "Total of MAIN ONE 76 190.00 45.00", "Grand Total 116 275.50 55.25"});
        // Issue footers sum their sub-brokers: ALPHA is 50 + 5 = 55 and 40.00 + 5.00 = 45.00. The
        // grand total is 55 + 10 = 65 and 45.00 + 10.25 = 55.25.
        QTest::newRow("payable broker-wise: sub-brokers within each issue")
            << Kind::PayableBroker
            << QStringList({"Total of SUB NORTH 50 40.00", "Total of SUB SOUTH 5 5.00",
                            "Total of ALPHA 55 45.00", "Total of SUB SOUTH 10 10.25",
                            "Total of O'NEIL POWER 10 10.25", "Grand Total 65 55.25"});
    }

    // Writes the prepared report to PDF and reads it back as printed lines.
    void groupTotalsOnPaper()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, lines);
        ReportOffice office;
        const BrokerageReportDescription &d = BrokerageReportDescription::of(kind);
        const Report report =
            BrokerageReportQuery(office.db())
                .prepare(office.dir(), d, {}, {}, ReportOffice::FirmName, ReportOffice::SecondLine);
        const QString pdf = office.path("report.pdf");
        ReportPainter::writePdf(report, pdf);
        const QStringList printed = pdfLines(pdf);
        // The first three printed lines must be the firm's name, the second line and the heading.
        // The last line ending in "Page 1 of 1" means the whole report fits on one page.
        QCOMPARE(printed.value(0), ReportOffice::FirmName);
        QCOMPARE(printed.value(1), ReportOffice::SecondLine);
        QCOMPARE(printed.value(2), d.heading);
        QVERIFY2(printed.last().endsWith("Page 1 of 1"), qPrintable(printed.last()));
        // The totals come in this order, each on a line of its own.
        qsizetype from = 0;
        // Each expected line is searched for from just after the previous match, so the lines must
        // appear in the given order, though other lines may come between them.
        for (const QString &line : lines) {
            const qsizetype at = printed.indexOf(line, from);
            QVERIFY2(at >= 0, qPrintable(line + "\nnot found, in order, in:\n" + printed.join('\n')));
            from = at + 1;
        }
    }

    // Every figure of every report prints whole, from a row's amount to the
    // widest grand total the columns are made for: each one once on its row,
    // once in each group's footer and once in the grand total, in each of
    // the report's amount columns.
    void figuresPrintWhole_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QList<double>>("quantities"); // one entry each, all of issue ALPHA
        QTest::addColumn<QList<double>>("amounts");    // receivable and payable alike
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QList<int>>("counts");

        for (const BrokerageReportDescription &d : BrokerageReportDescription::all()) {
            // The broker-wise receivable and payable reports group twice, so a single entry's
            // figure shows in two group footers and in the grand total.
            const bool twoGroups = d.kind == Kind::ReceivableBroker || d.kind == Kind::PayableBroker;
            const int totals = twoGroups ? 3 : 2; // group footers and the grand total
            // Issue-wise and broker-wise reports print each amount as both receivable and payable,
            // which doubles every amount's count.
            const int amountColumns = d.kind == Kind::IssueWise || d.kind == Kind::BrokerWise ? 2 : 1;
            const auto row = [&](const char *name, double quantity, double amount, const QString &qtyText,
                                 const QString &amountText) {
                // Counts per figure, traced for IssueWise: the quantity appears 1 + 2 = 3 times
                // and the amount (1 + 2) × 2 = 6 times.
                QTest::addRow("%s, %s", qPrintable(d.reportFile), name)
                    << d.kind << QList<double>{quantity} << QList<double>{amount}
                    << QStringList({qtyText, amountText})
                    << QList<int>({1 + totals, (1 + totals) * amountColumns});
            };
            // Figures use Indian digit grouping, with the last three digits and then pairs, so
            // 10000000 prints as 1,00,00,000.
            row("below a lakh", 99999, 99999.99, "99,999", "99,999.99");
            row("a crore", 10000000, 10000000, "1,00,00,000", "1,00,00,000.00");
            row("a hundred crore", 1000000000, 1000000000, "1,00,00,00,000", "1,00,00,00,000.00");
            row("the widest", 99999999999, 99999999999.99, "99,99,99,99,999", "99,99,99,99,999.99");
            // Two entries of the same issue and brokers: each entry's figure shows only on its own
            // two rows. The sums 11000000 and 12000000 show only in the totals, as 1,10,00,000 and
            // 1,20,00,000.00.
            QTest::addRow("%s, totals above a crore", qPrintable(d.reportFile))
                << d.kind << QList<double>{5500000, 5500000} << QList<double>{6000000, 6000000}
                << QStringList({"55,00,000", "60,00,000.00", "1,10,00,000", "1,20,00,000.00"})
                << QList<int>({2, 2 * amountColumns, totals, totals * amountColumns});
        }
    }

    void figuresPrintWhole()
    {
        QFETCH(Kind, kind);
        QFETCH(QList<double>, quantities);
        QFETCH(QList<double>, amounts);
        QFETCH(QStringList, words);
        QFETCH(QList<int>, counts);
        ReportOffice office;
        // Clears every application so that only the entries inserted below are reported.
        office.exec("DELETE FROM tbl_Application");
        for (int i = 0; i < quantities.size(); ++i) {
            // Each entry gets SrNo and CSrNo i + 1, issue 1, main broker 1, sub-broker 3 and rate
            // 100. Qty and AllotedQty take the quantity, AmtR and AmtP take the amount, and form
            // numbers run F1, F2 and so on.
            office.exec("INSERT INTO tbl_Application (SrNo, ISrNo, MBCode, CSrNo, Rate, Qty, AppFormNo, AllotedQty, "
                        "AmtR, AmtP, SubBroker) VALUES (?, 1, 1, ?, 100, ?, ?, ?, ?, ?, 3)",
                        {i + 1, i + 1, quantities[i], QStringLiteral("F%1").arg(i + 1), quantities[i], amounts[i],
                         amounts[i]});
        }
        const Report report =
            BrokerageReportQuery(office.db())
                .prepare(office.dir(), BrokerageReportDescription::of(kind), {}, {}, ReportOffice::FirmName,
                         ReportOffice::SecondLine);
        const QString pdf = office.path("figures.pdf");
        // writePdf must return an empty list for these figures.
        QCOMPARE(ReportPainter::writePdf(report, pdf), QStringList());
        QStringList printed;
        // Counts whole words exactly as pdfWords splits them, so a figure that is cut off or
        // broken into pieces does not match its expected text.
        for (const PdfWord &w : pdfWords(pdf))
            printed << w.text;
        for (qsizetype i = 0; i < words.size(); ++i)
            QVERIFY2(printed.count(words[i]) == counts[i],
                     qPrintable(QStringLiteral("%1 printed %2 times, not %3, in: %4")
                                    .arg(words[i])
                                    .arg(printed.count(words[i]))
                                    .arg(counts[i])
                                    .arg(printed.join(' '))));
    }

    // A name too long for its column wraps inside a growing row, and one in
    // an Indian script prints in a face that has its letters: nothing of
    // either is lost on paper.
    void namesPrintWhole_data()
    {
        QTest::addColumn<Kind>("kind");
        for (const BrokerageReportDescription &d : BrokerageReportDescription::all())
            QTest::newRow(qPrintable(d.reportFile)) << d.kind;
    }

    void namesPrintWhole()
    {
        QFETCH(Kind, kind);
        ReportOffice office;
        const QString longName =
            QStringLiteral("SHRI VENKATESHWARA LAKSHMINARASIMHA CONSTRUCTIONS AND INFRASTRUCTURE PRIVATE LIMITED");
        const QString devanagari = QStringLiteral("रमेश कुमार");
        // Gives record 1 a name too wide for its column and record 5 a Devanagari name.
        office.exec("UPDATE tbl_Record SET FirstName1 = ? WHERE SrNo = 1", {longName});
        office.exec("UPDATE tbl_Record SET FirstName1 = ? WHERE SrNo = 5", {devanagari});
        const Report report =
            BrokerageReportQuery(office.db())
                .prepare(office.dir(), BrokerageReportDescription::of(kind), {}, {}, ReportOffice::FirmName,
                         ReportOffice::SecondLine);
        const QString pdf = office.path("names.pdf");
        ReportPainter::writePdf(report, pdf);
        QList<PdfWord> words = pdfWords(pdf);
        // Sorts the words into reading order by page, rounded top and then left edge. stable_sort
        // keeps pdfWords' order for words that tie on all three.
        std::stable_sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
            return std::tuple(a.page, qRound(a.box.top()), a.box.left()) <
                   std::tuple(b.page, qRound(b.box.top()), b.box.left());
        });
        // The name's words, in reading order, wherever its lines wrapped.
        for (const QString &name : {longName, devanagari}) {
            // Every printed word that belongs to the name is collected in reading order. A
            // missing, repeated or reordered word fails the comparison, and so would any other
            // printed word equal to one of the name's words.
            const QStringList wanted = name.split(' ');
            QStringList found;
            for (const PdfWord &w : std::as_const(words))
                if (wanted.contains(w.text))
                    found << w.text;
            QCOMPARE(found, wanted);
        }
    }

    // A spreadsheet made from a report heads its columns as the report does,
    // and leaves out what the report does not print.
    void csvHeadsColumnsWithTheReportsCaptions_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("heading");
        QTest::newRow("issue-wise") << Kind::IssueWise
                                    << QByteArray("Client,Broker,Rate,Form No.,Allotted Qty,Receivable,Payable,Issue");
        QTest::newRow("broker-wise") << Kind::BrokerWise
                                     << QByteArray("Client,Broker,Rate,Form No.,Allotted Qty,Receivable,Payable,Issue");
        QTest::newRow("receivable, without the payable it does not print")
            << Kind::Receivable << QByteArray("Client,Broker,Rate,Form No.,Allotted Qty,Receivable,Issue");
        QTest::newRow("receivable broker-wise")
            << Kind::ReceivableBroker << QByteArray("Client,Broker,Rate,Form No.,Allotted Qty,Receivable,Issue");
        QTest::newRow("payable") << Kind::Payable
                                 << QByteArray("Client,Rate,Allotted Qty,Form No.,Payable,Issue,Sub-Broker");
        QTest::newRow("payable broker-wise")
            << Kind::PayableBroker << QByteArray("Client,Rate,Allotted Qty,Form No.,Payable,Issue,Sub-Broker");
    }

    void csvHeadsColumnsWithTheReportsCaptions()
    {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, heading);
        ReportOffice office;
        // Only issue ALPHA is ticked.
        const Report report = BrokerageReportQuery(office.db())
                                  .prepare(office.dir(), BrokerageReportDescription::of(kind), {"ALPHA"}, {},
                                           ReportOffice::FirmName, ReportOffice::SecondLine);
        // Skips the first three bytes, then splits on '\n', so each line keeps the '\r' of its
        // CRLF ending.
        const QList<QByteArray> lines = ReportCsv::encode(report).mid(3).split('\n');
        QCOMPARE(lines.first(), heading + "\r");
        QCOMPARE(lines.size(), report.recordCount() + 2); // and the empty piece after the last line end
        // The first data line must hold as many commas as the heading, so it has the same number
        // of fields.
        QCOMPARE(lines.at(1).count(','), heading.count(','));
    }

    void documentNames_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("filter");
        QTest::addColumn<QString>("name");
        // The expected name is the caption without its trailing " Report", followed by " - " and
        // the filter joined by ", " when the filter is not empty.
        QTest::newRow("an issue") << "Issue Wise Brokerage Report" << QStringList({"NARMADA INFRA"})
                                  << "Issue Wise Brokerage - NARMADA INFRA";
        QTest::newRow("nothing ticked") << "Payable Commision - Broker Wise Report" << QStringList()
                                        << "Payable Commision - Broker Wise";
        QTest::newRow("issues and brokers") << "Receivable Brokerage - Issue Wise Report"
                                            << QStringList({"ALPHA", "O'NEIL POWER", "MAIN ONE"})
                                            << "Receivable Brokerage - Issue Wise - ALPHA, O'NEIL POWER, MAIN ONE";
        // Each of / : " ? becomes '-' and blanks stay, so "A/B: \"C\"?" becomes "A-B- -C--".
        QTest::newRow("characters a file name cannot hold")
            << "Issue Wise Brokerage Report" << QStringList({"A/B: \"C\"?"}) << "Issue Wise Brokerage - A-B- -C--";
        // The name is cut to 120 characters, then trimmed of blanks at its ends.
        QTest::newRow("a long list is cut") << "Issue Wise Brokerage Report" << QStringList(40, "ISSUE")
                                            << QString("Issue Wise Brokerage - " + QStringList(40, "ISSUE").join(", "))
                                                   .left(120)
                                                   .trimmed();
    }

    void documentNames()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, filter);
        QFETCH(QString, name);
        QCOMPARE(OfficeReport::documentName(caption, filter), name);
    }

    void aMissingReportFileIsToldBeforeAnythingIsRead()
    {
        ReportOffice office;
        const BrokerageReportDescription &d = BrokerageReportDescription::of(Kind::Payable);
        // QVERIFY also confirms that the report file existed before the test removed it.
        QVERIFY(QFile::remove(office.path(d.reportFile)));
        office.exec("DROP VIEW Qur_Payable"); // a query would fail with another message
        try {
            // prepare must throw QuorvaneError; reaching QFAIL means it returned a report.
            BrokerageReportQuery(office.db()).prepare(office.dir(), d, {}, {}, {}, {});
            QFAIL("prepared a report whose file is missing");
        } catch (const QuorvaneError &e) {
            // The description is FileNotFoundText, then CRLF, then the missing file's path in
            // native separators.
            QCOMPARE(e.number(), ErrorNumber::FileNotFound);
            QCOMPARE(e.description(), OfficeReport::FileNotFoundText + "\r\n" + QDir::toNativeSeparators(office.path(d.reportFile)));
        }
    }
};

// QTEST_MAIN creates a full application object, unlike the GUI-less form the rules test uses. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestBrokerageReports)
#include "tst_brokeragereports.moc"
