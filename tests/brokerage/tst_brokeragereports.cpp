#include "brokerage/ReportOffice.h"
#include "core/brokerage/BrokerageReportQuery.h"
#include "core/common/QuorvaneError.h"
#include "core/report/OfficeReport.h"
#include "core/report/ReportCsv.h"
#include "report/PdfWords.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <map>

using Kind = BrokerageReportDescription::Kind;
Q_DECLARE_METATYPE(Kind)

namespace {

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
    std::map<std::pair<int, int>, QList<PdfWord>> byLine;
    for (const PdfWord &w : pdfWords(pdf))
        byLine[{w.page, qRound(w.box.top())}].append(w);
    QStringList lines;
    QList<PdfWord> pending;
    std::pair<int, int> at{-1, -1};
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
        if (key.first != at.first || key.second - at.second > 1)
            flush();
        at = key;
        pending += words;
    }
    flush();
    return lines;
}

} // namespace

class TestBrokerageReports : public QObject
{
    Q_OBJECT

private slots:
    void listsOfTheScreens()
    {
        ReportOffice office;
        const BrokerageReportQuery query(office.db());
        // NORULE has no rule, GHOST's rule names a broker that has gone.
        QCOMPARE(query.issueNames(), QStringList({"ALPHA", "O'NEIL POWER"}));
        QCOMPARE(query.brokerNames("Main"), QStringList({"MAIN ONE", "D'SOUZA SECURITIES"}));
        QCOMPARE(query.brokerNames("Sub"), QStringList({"SUB NORTH", "SUB SOUTH"}));
    }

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
        QTest::newRow("a name that is SQL matches nothing")
            << Kind::IssueWise << QStringList({"ALPHA' OR '1'='1"}) << QStringList() << QStringList();
        QTest::newRow("broker-wise order: broker, issue, client")
            << Kind::BrokerWise << QStringList() << QStringList()
            << QStringList({"A2", "A4", "A1", "A5", "A6", "A3"});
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
        for (const BrokerageReportDescription &d : BrokerageReportDescription::all())
            QTest::newRow(qPrintable(d.reportFile)) << d.kind << (d.query == "Qur_Payable" ? 3 : 6);
    }

    void everyReportFillsFromItsQuery()
    {
        QFETCH(Kind, kind);
        QFETCH(int, rows);
        ReportOffice office;
        const BrokerageReportDescription &d = BrokerageReportDescription::of(kind);
        const Report report =
            BrokerageReportQuery(office.db())
                .prepare(office.dir(), d, {}, {}, ReportOffice::FirmName, ReportOffice::SecondLine);
        QCOMPARE(report.recordCount(), rows);
        QCOMPARE(report.title(), ReportOffice::FirmName);
        QCOMPARE(report.formulaText("reset"), "'" + ReportOffice::SecondLine + "'");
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
        QTest::newRow("issue-wise: a group per issue")
            << Kind::IssueWise
            << QStringList({"Issue : ALPHA", "Total of ALPHA 85 170.00 45.00", "Total of NORULE 1 0.00 0.00",
                            "Total of O'NEIL POWER 30 105.50 10.25", "Grand Total 116 275.50 55.25"});
        QTest::newRow("broker-wise: a group per broker")
            << Kind::BrokerWise
            << QStringList({"Broker : D'SOUZA SECURITIES", "Total of D'SOUZA SECURITIES 40 85.50 10.25",
                            "Total of MAIN ONE 76 190.00 45.00", "Grand Total 116 275.50 55.25"});
        QTest::newRow("payable broker-wise: sub-brokers within each issue")
            << Kind::PayableBroker
            << QStringList({"Total of SUB NORTH 50 40.00", "Total of SUB SOUTH 5 5.00",
                            "Total of ALPHA 55 45.00", "Total of SUB SOUTH 10 10.25",
                            "Total of O'NEIL POWER 10 10.25", "Grand Total 65 55.25"});
    }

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
        report.exportPdf(pdf);
        const QStringList printed = pdfLines(pdf);
        QCOMPARE(printed.value(0), ReportOffice::FirmName);
        QCOMPARE(printed.value(1), ReportOffice::SecondLine);
        QCOMPARE(printed.value(2), d.heading);
        QVERIFY2(printed.last().endsWith("Page 1 of 1"), qPrintable(printed.last()));
        // The totals come in this order, each on a line of its own.
        qsizetype from = 0;
        for (const QString &line : lines) {
            const qsizetype at = printed.indexOf(line, from);
            QVERIFY2(at >= 0, qPrintable(line + "\nnot found, in order, in:\n" + printed.join('\n')));
            from = at + 1;
        }
    }

    void aMissingReportFileIsToldBeforeAnythingIsRead()
    {
        ReportOffice office;
        const BrokerageReportDescription &d = BrokerageReportDescription::of(Kind::Payable);
        QVERIFY(QFile::remove(office.path(d.reportFile)));
        office.exec("DROP VIEW Qur_Payable"); // a query would fail with another message
        try {
            BrokerageReportQuery(office.db()).prepare(office.dir(), d, {}, {}, {}, {});
            QFAIL("prepared a report whose file is missing");
        } catch (const QuorvaneError &e) {
            QCOMPARE(e.number(), ErrorNumber::FileNotFound);
            QCOMPARE(e.description(), OfficeReport::FileNotFoundText + "\r\n" + QDir::toNativeSeparators(office.path(d.reportFile)));
        }
    }
};

QTEST_MAIN(TestBrokerageReports)
#include "tst_brokeragereports.moc"
