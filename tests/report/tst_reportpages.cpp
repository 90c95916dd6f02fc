// Pages laid out one at a time must be the pages of the whole run: the same
// items, texts and positions, page numbers and page count included.
#include "core/common/QuorvaneError.h"
#include "core/common/Units.h"
#include "core/report/PageFeed.h"
#include "core/report/Report.h"
#include "core/report/ReportFile.h"
#include "core/report/ReportPainter.h"
#include "report/PdfWords.h"

#include <QFile>
#include <QSet>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kFixtures = QStringLiteral(REPORT_FIXTURES);

// Three issues, brokers within them, long addresses that wrap: enough rows
// for several pages, with groups breaking pages and bands pushed by growth.
ReportData clients()
{
    ReportData data({"Issue", "Broker", "Name", "Address", "Amt", "Code", "Flag"});
    const char *const issues[] = {"ALPHA CEMENT", "BETA POWER", "GAMMA BANK"};
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        for (int b = 1; b <= 3 + i; ++b) {
            for (int c = 0; c < 9 + 4 * b; ++c, ++n) {
                const QString address = n % 7 == 0 ? QStringLiteral("FLAT %1, SHANTI NIVAS, NEAR THE OLD "
                                                                      "STATION ROAD, SHIVAJI NAGAR")
                                                         .arg(n)
                                                   : QStringLiteral("FLAT %1").arg(n);
                data.addRow({QString::fromLatin1(issues[i]), QStringLiteral("BROKER %1").arg(b),
                             QStringLiteral("CLIENT %1").arg(n, 3, 10, QLatin1Char('0')), address,
                             1000.0 + n * 37.5, QStringLiteral("IN%1").arg(n), n % 5 == 0 ? "Y" : "N"});
            }
        }
    }
    return data;
}

Report pagedReport()
{
    Report report = Report::open(kFixtures + QStringLiteral("/Paged.rpt"));
    report.setDataSource(clients());
    report.setRunDate(QDate(2026, 3, 5));
    report.readRecords();
    return report;
}

QString describe(qsizetype page, const DisplayItem &item)
{
    const char *kind = item.kind == DisplayItem::Kind::Text ? "text" : item.kind == DisplayItem::Kind::Line ? "line" : "box";
    auto n = [](double v) { return QString::number(v, 'f', 2); };
    return QStringLiteral("%1 %2 %3 [%4,%5 %6x%7] @%8,%9 %10 %11 \"%12\"")
        .arg(page + 1)
        .arg(QLatin1String(kind), item.objectName, n(item.rect.x()), n(item.rect.y()), n(item.rect.width()),
             n(item.rect.height()), n(item.baseline.x()), n(item.baseline.y()), item.font.name)
        .arg(item.font.size)
        .arg(item.text);
}

QStringList describe(qsizetype page, const RenderedReport::Page &items)
{
    QStringList lines;
    for (const DisplayItem &item : items)
        lines << describe(page, item);
    return lines;
}

QStringList describe(const RenderedReport &pages)
{
    QStringList lines;
    for (qsizetype p = 0; p < pages.pages.size(); ++p)
        lines << describe(p, pages.pages.at(p));
    return lines;
}

QString wordsOf(const QString &pdf)
{
    QStringList out;
    for (const PdfWord &w : pdfWords(pdf))
        out << QStringLiteral("%1 %2 %3 %4").arg(w.page).arg(w.text).arg(w.box.left(), 0, 'f', 2).arg(w.box.top(), 0, 'f', 2);
    return out.join('\n');
}

void writePages(const QString &path, const RenderedReport &report)
{
    QPdfWriter writer(path);
    writer.setResolution(int(Units::TwipsPerInch));
    writer.setPageLayout(report.pageLayout());
    QPainter painter(&writer);
    ReportPainter::PagePainter pagePainter;
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        pagePainter.paint(painter, report.pages.at(p), writer.logicalDpiX(), writer.logicalDpiY());
    }
}

// Texts of every kind side by side: plain ones in two fonts and colours,
// right-aligned amounts, and those the text engine must shape itself.
Report mixedTexts()
{
    Report report(ReportFile::parse(R"({"version": 1, "page": {"paper": 9},
      "sections": {"details": {"height": 1800, "objects": [
        {"kind": "field", "name": "Name", "column": "Name", "top": 0, "left": 0, "width": 3000, "height": 240},
        {"kind": "field", "name": "Amt", "column": "Amt", "top": 0, "left": 3000, "width": 1500, "height": 240,
         "align": "right", "numberFormat": "#,##0.00"},
        {"kind": "field", "name": "Bold", "column": "Name", "top": 300, "left": 0, "width": 3000, "height": 300,
         "font": {"name": "DejaVu Sans", "size": 12, "bold": true}, "color": "#c00000"},
        {"kind": "field", "name": "Under", "column": "Name", "top": 300, "left": 4000, "width": 3000, "height": 300,
         "font": {"name": "DejaVu Sans", "size": 10, "underline": true}},
        {"kind": "field", "name": "Other", "column": "Other", "top": 700, "left": 0, "width": 6000, "height": 300},
        {"kind": "line", "name": "Rule", "top": 1100, "left": 0, "width": 6000, "height": 0},
        {"kind": "text", "name": "After", "text": "Total carried", "top": 1200, "left": 0, "width": 3000, "height": 240}]}}})",
                                    QStringLiteral("mixed")));
    // Enough rows for three pages: a stretch of glyphs crosses rows, colours
    // and fonts change along it, and pages end and begin.
    const QList<QVariantList> samples = {{"RAMESH KUMAR", 1250.5, "office fittings, first floor"},
                                         {"Anjali Desai", 37.25, "Tab\there"},
                                         {QString::fromUtf8("Zoë Ångström"), 100000.0, QString::fromUtf8("नमस्ते Mumbai")},
                                         {"AVAWAY Ltd.", 0.0, QString::fromUtf8("Şahin Ünal")}};
    ReportData data({"Name", "Amt", "Other"});
    for (int row = 0; row < 20; ++row) {
        QVariantList values = samples[row % samples.size()];
        values[0] = values[0].toString() + QStringLiteral(" %1").arg(row);
        data.addRow(values);
    }
    report.setDataSource(data);
    report.readRecords();
    return report;
}

// Rows placed by position, one of them off every paper: the run fails on
// the page where that row would go.
Report tapeWithABadRow()
{
    Report report(ReportFile::parse(R"({"version": 1, "page": {"paper": 9, "margins": {"top": 0, "bottom": 0}},
      "sections": {"details": {"height": 216, "rowTopColumn": "mTop", "objects": [
        {"kind": "field", "name": "V", "column": "mTop", "top": 0, "left": 0, "width": 1000, "height": 216}]}}})",
                                    QStringLiteral("tape")));
    report.setDataSource(ReportData({"mTop"}, {{"0.3"}, {"0.6"}, {"99"}}));
    return report;
}

} // namespace

class TestReportPages : public QObject
{
    Q_OBJECT

private slots:
    void theLayoutIsTheOneOfTheWholeRun()
    {
        const QStringList laidOut = describe(pagedReport().render());
        QFile golden(kFixtures + QStringLiteral("/Paged.layout"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        const QStringList expected = QString::fromUtf8(golden.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(laidOut.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(laidOut.at(i), expected.at(i));
    }

    void anyPageLaidOutAloneIsThePageOfTheRun()
    {
        const Report report = pagedReport();
        const RenderedReport whole = report.render();
        ReportPages pages = report.pages();
        QCOMPARE(pages.count(), whole.pages.size());
        // Backwards, so that no page follows the one before it.
        for (qsizetype p = whole.pages.size() - 1; p >= 0; --p)
            QCOMPARE(describe(p, pages.page(p)), describe(p, whole.pages.at(p)));
        // After a jump the run goes on in order to its end.
        pages.seek(2);
        RenderedReport::Page page;
        for (qsizetype p = 2; p < whole.pages.size(); ++p) {
            QVERIFY(pages.next(page));
            QCOMPARE(describe(p, page), describe(p, whole.pages.at(p)));
        }
        QVERIFY(!pages.next(page));
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, pages.seek(whole.pages.size()));
    }

    void theFeedGivesThePagesOfTheRunAndThenItsFailure()
    {
        const Report report = pagedReport();
        const RenderedReport whole = report.render();
        {
            PageFeed feed(report.pages(), 3, 5);
            RenderedReport::Page page;
            for (qsizetype p = 3; p <= 5; ++p) {
                QVERIFY(feed.next(page));
                QCOMPARE(describe(p, page), describe(p, whole.pages.at(p)));
            }
            QVERIFY(!feed.next(page));
        }
        {
            // A long range: on a machine of several cores, two workers take
            // turns, and the pages must still come in order.
            PageFeed feed(report.pages(), 1);
            RenderedReport::Page page;
            for (qsizetype p = 1; p < whole.pages.size(); ++p) {
                QVERIFY(feed.next(page));
                QCOMPARE(describe(p, page), describe(p, whole.pages.at(p)));
            }
            QVERIFY(!feed.next(page));
        }
        {
            // Left after one page: the workers must stop, not run on.
            PageFeed feed(report.pages());
            RenderedReport::Page page;
            QVERIFY(feed.next(page));
        }
        const Report tape = tapeWithABadRow();
        PageFeed feed(tape.pages());
        RenderedReport::Page page;
        try {
            while (feed.next(page)) {
            }
            QFAIL("a row off the paper was laid out");
        } catch (const QuorvaneError &e) {
            QVERIFY2(e.description().startsWith("Row 3 "), qPrintable(e.description()));
        }
    }

    void aPdfWrittenWhileLaidOutIsTheOneOfASingleThread()
    {
        const Report report = pagedReport();
        QTemporaryDir dir;
        const QString streamed = dir.filePath("streamed.pdf");
        ReportPainter::writePdf(report, streamed);

        // Every page laid out first, then painted on this thread alone.
        const QString single = dir.filePath("single.pdf");
        const RenderedReport whole = report.render();
        {
            QPdfWriter writer(single);
            writer.setResolution(int(Units::TwipsPerInch));
            writer.setPageLayout(whole.pageLayout());
            QPainter painter(&writer);
            for (qsizetype p = 0; p < whole.pages.size(); ++p) {
                if (p > 0)
                    writer.newPage();
                ReportPainter::paintPage(painter, whole.pages.at(p), writer.logicalDpiX(), writer.logicalDpiY());
            }
        }
        const QString words = wordsOf(streamed);
        QVERIFY(words.contains(QStringLiteral("9 1,236,850.00")));
        QCOMPARE(words, wordsOf(single));
    }

    // The layout hands its shaped glyphs to painting; painting them must put
    // every word where the text engine put it, and the PDF's text must read
    // the same. A page's glyphs in one font go out as one text object, whose
    // steps the PDF writes to about nine digits: a word may land a few
    // millionths of a point away.
    void shapedGlyphsPaintWhereTheTextEngineDid()
    {
        const RenderedReport shaped = mixedTexts().render();
        QVERIFY(shaped.pages.size() > 1);
        RenderedReport unshaped = shaped;
        QSet<QString> plain;
        QSet<QString> left;
        for (RenderedReport::Page &page : unshaped.pages) {
            for (DisplayItem &item : page) {
                if (item.kind == DisplayItem::Kind::Text && !item.text.isEmpty())
                    (item.glyphs ? plain : left).insert(item.text);
                item.glyphs.reset();
            }
        }
        QVERIFY(plain.contains("RAMESH KUMAR 4"));
        QVERIFY(plain.contains(QString::fromUtf8("Zoë Ångström 2")));
        QVERIFY(plain.contains("1,250.50"));
        QVERIFY(plain.contains(QString::fromUtf8("Şahin Ünal")));
        // Latin text is set without ligatures, so it goes out as plain
        // glyphs; a tab and Devanagari are the text engine's to shape.
        QVERIFY(plain.contains("office fittings, first floor"));
        QVERIFY(left.contains("Tab\there"));
        QVERIFY(left.contains(QString::fromUtf8("नमस्ते Mumbai")));

        QTemporaryDir dir;
        writePages(dir.filePath("shaped.pdf"), shaped);
        writePages(dir.filePath("unshaped.pdf"), unshaped);
        const QList<PdfWord> words = pdfWords(dir.filePath("shaped.pdf"));
        const QList<PdfWord> expected = pdfWords(dir.filePath("unshaped.pdf"));
        QVERIFY(words.size() > 200);
        QCOMPARE(words.size(), expected.size());
        // A search of the PDF finds the address as typed, not as "oﬃce".
        QStringList texts;
        for (const PdfWord &w : words)
            texts << w.text;
        QVERIFY2(texts.join(' ').contains("office fittings, first floor"), qPrintable(texts.join(' ')));
        for (qsizetype i = 0; i < words.size(); ++i) {
            const PdfWord &w = words[i];
            const PdfWord &e = expected[i];
            const QString where = QStringLiteral("word %1 \"%2\" on page %3").arg(i).arg(e.text).arg(e.page);
            QCOMPARE(w.page, e.page);
            QCOMPARE(w.text, e.text);
            for (const auto &[got, want] : {std::pair{w.box.left(), e.box.left()}, {w.box.top(), e.box.top()},
                                            {w.box.right(), e.box.right()}, {w.box.bottom(), e.box.bottom()}})
                QVERIFY2(std::abs(got - want) < 0.001, qPrintable(where));
        }
    }

    void aFailedRunLeavesNoPdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("tape.pdf");
        QFile earlier(pdf);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier file");
        earlier.close();
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, ReportPainter::writePdf(tapeWithABadRow(), pdf));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("an earlier file"));
    }
};

QTEST_MAIN(TestReportPages)
#include "tst_reportpages.moc"
