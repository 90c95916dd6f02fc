/*
 * Exercises Report from definition to rendered pages. reportOf parses JSON into a Report, a
 * ReportData is set as its data source, and render produces pages of DisplayItems whose rectangles
 * are in twips from the sheet's top-left corner. The helpers pick a page's items by object name in
 * painting order, so tests can check text, position, font and colour per object. kList, an A4 list
 * with a page header, details, a report footer and a page footer, drives the row-flow, paging,
 * run-time setting and error tests. Other tests bring their own definitions for growing fields,
 * over-wide figures, groups and rows placed by a column. PaperSizes and ReportValues are checked
 * directly.
 */
#include "core/common/QuorvaneError.h"
#include "core/report/PaperSizes.h"
#include "core/report/Report.h"
#include "core/report/ReportErrors.h"
#include "core/report/ReportFile.h"
#include "core/report/ReportPainter.h"
#include "core/report/ReportValues.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// 297 mm ÷ 25.4 mm per inch × 1440 twips per inch gives about 16837.8 twips, the sheet height that
// footer and page-break positions are measured against.
const double kA4Height = 297 / 25.4 * 1440;

Report reportOf(const QByteArray &json)
{
    // Every definition is parsed under the name "test", so load errors from these tests name that.
    return Report(ReportFile::parse(json, QStringLiteral("test")));
}

// The text items of a page that come from the object, in painting order.
QList<DisplayItem> itemsOf(const RenderedReport::Page &page, const QString &object)
{
    QList<DisplayItem> found;
    for (const DisplayItem &item : page) {
        if (item.objectName == object)
            found << item;
    }
    return found;
}

QStringList textsOf(const RenderedReport::Page &page, const QString &object)
{
    QStringList texts;
    for (const DisplayItem &item : itemsOf(page, object))
        texts << item.text;
    return texts;
}

// Rows P1 to Pn with amounts of ten times their number, so n rows total 5n(n+1): for 100 rows,
// 50,500.
ReportData people(int count)
{
    ReportData data({"Name", "Amt"});
    for (int i = 1; i <= count; ++i)
        data.addRow({QStringLiteral("P%1").arg(i), i * 10.0});
    return data;
}

// Paper code 9 is A4, as paperCodes_data shows, with top and bottom margins of 720 and a left
// margin of 360. The formula Note starts as the empty quoted text '' until a test sets it. Only
// the report footer carries Total, so the sum appears once, after the last row.
const QByteArray kList =
    R"({"version": 1, "page": {"paper": 9, "margins": {"top": 720, "left": 360, "bottom": 720}},
  "formulas": [{"name": "Note", "text": "''"}],
  "sections": {
    "pageHeader": {"height": 400, "objects": [
      {"kind": "text", "name": "Head", "text": "People", "top": 0, "left": 0, "width": 3000, "height": 300},
      {"kind": "special", "name": "Page", "special": "pageNumber", "top": 0, "left": 8000, "width": 500, "height": 300, "align": "right"},
      {"kind": "special", "name": "Pages", "special": "pageCount", "top": 0, "left": 8600, "width": 500, "height": 300}]},
    "details": {"height": 300, "objects": [
      {"kind": "field", "name": "Name", "column": "Name", "top": 20, "left": 100, "width": 3000, "height": 260},
      {"kind": "field", "name": "Amt", "column": "Amt", "numberFormat": "0.00", "top": 20, "left": 4000, "width": 1500, "height": 260, "align": "right"},
      {"kind": "formula", "name": "Note1", "formula": "Note", "top": 20, "left": 6000, "width": 3000, "height": 260}]},
    "reportFooter": {"height": 300, "objects": [
      {"kind": "summary", "name": "Total", "column": "Amt", "numberFormat": "#,##0.00", "top": 0, "left": 4000, "width": 1500, "height": 260}]},
    "pageFooter": {"height": 300, "objects": [
      {"kind": "text", "name": "Foot", "text": "end of page", "top": 0, "left": 0, "width": 3000, "height": 260}]}
  }})";

} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT

private slots:
    void oneDetailsBandPerRowInTheRowsOrder()
    {
        Report report = reportOf(kList);
        ReportData data({"Name", "Amt"}, {{"Zed", 1.0}, {"Amy", 2.5}, {"Max", 3.0}});
        report.setDataSource(data);
        report.readRecords();
        const RenderedReport r = report.render();
        QCOMPARE(r.pages.size(), 1);
        QCOMPARE(textsOf(r.pages[0], "Name"), QStringList({"Zed", "Amy", "Max"}));
        // "0.00" pads every amount to two decimals.
        QCOMPARE(textsOf(r.pages[0], "Amt"), QStringList({"1.00", "2.50", "3.00"}));
        // Margins and the page header come first, then a band of 300 each.
        const QList<DisplayItem> names = itemsOf(r.pages[0], "Name");
        for (int i = 0; i < names.size(); ++i) {
            // Worked for the second row: 720 margin + 400 header + 300 × 1 + 20 object top = 1440.
            QCOMPARE(names[i].rect.top(), 720.0 + 400 + 300 * i + 20);
            // 360 left margin + 100 object left = 460.
            QCOMPARE(names[i].rect.left(), 360.0 + 100);
        }
        // Right-aligned: the text ends at the object's right edge.
        const DisplayItem amount = itemsOf(r.pages[0], "Amt").first();
        // With right alignment the text starts inside the rectangle, not at its left edge.
        QVERIFY(amount.baseline.x() > amount.rect.left());
        // 1 + 2.5 + 3 = 6.5, printed with "#,##0.00".
        QCOMPARE(textsOf(r.pages[0], "Total"), QStringList({"6.50"}));
    }

    void rowsFlowOverPagesWithHeaderFooterAndPageNumbers()
    {
        Report report = reportOf(kList);
        report.setDataSource(people(100));
        const RenderedReport r = report.render();
        // A4 is 297 mm, 16838 twips high: (16838 - 720 - 400 - 300 - 720) / 300 gives 48 rows a page.
        QCOMPARE(r.pages.size(), 3);
        QStringList all;
        for (int p = 0; p < r.pages.size(); ++p) {
            QCOMPARE(textsOf(r.pages[p], "Head"), QStringList({"People"}));
            QCOMPARE(textsOf(r.pages[p], "Page"), QStringList({QString::number(p + 1)}));
            // Even page 1 shows 3, so the page count must be known for every page, not only the
            // last.
            QCOMPARE(textsOf(r.pages[p], "Pages"), QStringList({"3"}));
            const QList<DisplayItem> foot = itemsOf(r.pages[p], "Foot");
            QCOMPARE(foot.size(), 1);
            // The footer sits at the sheet bottom less the 720 margin and its own 300: about
            // 16837.8 − 1020 = 15817.8, however full the page.
            QCOMPARE(foot.first().rect.top(), kA4Height - 720 - 300);
            for (const DisplayItem &name : itemsOf(r.pages[p], "Name"))
                QVERIFY(name.rect.top() + 280 <= foot.first().rect.top());
            all << textsOf(r.pages[p], "Name");
        }
        QCOMPARE(textsOf(r.pages[0], "Name").size(), 48);
        QCOMPARE(all.size(), 100);
        QCOMPARE(all.first(), QStringLiteral("P1"));
        QCOMPARE(all.last(), QStringLiteral("P100"));
        // The report footer prints only after the last row, on page 3.
        QCOMPARE(textsOf(r.pages[2], "Total"), QStringList({"50,500.00"}));
    }

    // Everything changed here comes after readRecords, and all of it must still show in the
    // render.
    void whatIsSetBeforeRenderingTakesEffect()
    {
        Report report = reportOf(kList);
        report.setDataSource(people(1));
        report.readRecords();
        // Set after the data, as a print run does.
        report.setFormulaText("note", "'O'Brien's \"best\"'");
        // The first length becomes the top margin and the second the left, as the expected
        // position of 2880 across and 1440 down shows.
        report.setMargins(Length::inches(1), Length::inches(2));
        QCOMPARE(report.detailObjectCount(), 3);
        // Detail objects are numbered from 1: index 1 is Name, and 0 and 4 are refused below.
        ReportObject &name = report.detailObject(1);
        QCOMPARE(name.name, QStringLiteral("Name"));
        name.top = Length::twips(100.5);
        name.left = Length::twips(7.25);
        name.font.name = QStringLiteral("DejaVu Serif");
        name.font.size = 14;
        name.font.bold = true;
        // The condition evaluates to 255, which the check below expects as pure red.
        name.colorCondition = QStringLiteral("255");
        // A suppressed object draws no items at all.
        report.detailObject(2).suppressed = true;
        // Code 3 is Tabloid, as the paper list shows.
        report.setPaperCode(3);

        const RenderedReport r = report.render();
        QCOMPARE(r.pageSize.id(), QPageSize::Tabloid);
        QCOMPARE(textsOf(r.pages[0], "Note1"), QStringList({"O'Brien's \"best\""}));
        const DisplayItem n = itemsOf(r.pages[0], "Name").first();
        // 2880 left margin + 7.25 object left across; 1440 top margin + 400 header + 100.5 object
        // top down. Fractional twips are kept.
        QCOMPARE(n.rect.topLeft(), QPointF(2880 + 7.25, 1440 + 400 + 100.5));
        QCOMPARE(n.font.name, QStringLiteral("DejaVu Serif"));
        QCOMPARE(n.font.size, 14.0);
        QVERIFY(n.font.bold);
        QCOMPARE(n.color, QColor(255, 0, 0));
        QVERIFY(itemsOf(r.pages[0], "Amt").isEmpty());
    }

    void wrongOperationsAreRefused()
    {
        Report report = reportOf(kList);
        // True only when the operation throws a QuorvaneError with the given number; no exception,
        // or another number, gives false.
        auto fails = [](int number, const std::function<void()> &operation) {
            try {
                operation();
            } catch (const QuorvaneError &error) {
                return error.number() == number;
            }
            return false;
        };
        QVERIFY(fails(ReportErrors::UnknownFormula, [&] { report.setFormulaText("Remark", "'x'"); }));
        QVERIFY(fails(ReportErrors::BadFormula, [&] { report.setFormulaText("Note", "'unclosed"); }));
        QVERIFY(fails(ReportErrors::UnknownObject, [&] { report.detailObject(0); }));
        QVERIFY(fails(ReportErrors::UnknownObject, [&] { report.detailObject(4); }));
        QVERIFY(fails(ReportErrors::UnknownPaper, [&] { report.setPaperCode(4242); }));
        // A refused paper code leaves the earlier code, 9, in place.
        QCOMPARE(report.paperCode(), 9);
        // This data lacks the Amt column that the Amt field and the Total summary use. readRecords
        // refuses it and names the column in quotes.
        report.setDataSource(ReportData({"Name"}, {{"A"}}));
        try {
            report.readRecords();
            QFAIL("read");
        } catch (const QuorvaneError &error) {
            QCOMPARE(error.number(), ReportErrors::MissingColumn);
            QVERIFY2(error.description().contains(QLatin1String("\"Amt\"")), qPrintable(error.description()));
        }
        report.setDataSource(people(1));
        // An unreadable colour condition is caught only when render evaluates it, not when it is
        // set.
        report.detailObject(1).colorCondition = QStringLiteral("red");
        QVERIFY(fails(ReportErrors::BadFormula, [&] { report.render(); }));
    }

    void savedDataPrintsUntilDiscarded()
    {
        // The saved data is inserted just after the version. With no data source set, render
        // prints the saved row.
        QByteArray json = kList;
        json.replace(R"("version": 1,)",
                     R"("version": 1, "savedData": {"columns": ["Name", "Amt"], "rows": [["Saved", 1]]},)");
        Report report = reportOf(json);
        QCOMPARE(textsOf(report.render().pages[0], "Name"), QStringList({"Saved"}));
        report.discardSavedData();
        // After discarding, no records remain until a new data source is set.
        QCOMPARE(report.recordCount(), 0);
        report.setDataSource(people(2));
        QCOMPARE(textsOf(report.render().pages[0], "Name"), QStringList({"P1", "P2"}));
    }

    void canGrowPushesDownWhatFollows()
    {
        // Long and Beside show the same text, but only Long may grow. Below starts at 300 in the
        // same band and must move down by as much as Long grows.
        Report report = reportOf(R"({"version": 1, "page": {"paper": 9},
          "sections": {"details": {"height": 600, "objects": [
            {"kind": "field", "name": "Long", "column": "Text", "canGrow": true, "top": 0, "left": 0, "width": 1500, "height": 250},
            {"kind": "field", "name": "Beside", "column": "Text", "top": 0, "left": 2000, "width": 1500, "height": 250},
            {"kind": "text", "name": "Below", "text": "below", "top": 300, "left": 0, "width": 1500, "height": 250}]}}})");
        const QString text = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
        report.setDataSource(ReportData({"Text"}, {{text}, {"short"}}));
        const RenderedReport r = report.render();
        QList<DisplayItem> lines = itemsOf(r.pages[0], "Long");
        // Items come in painting order, so the last Long item belongs to the second row.
        const DisplayItem second = lines.takeLast(); // the second row's
        QCOMPARE(second.text, QStringLiteral("short"));
        QVERIFY(lines.size() >= 3);
        QStringList joined;
        for (const DisplayItem &line : lines)
            joined << line.text.trimmed();
        // Joining the trimmed lines with single spaces gives back the whole text, so wrapping
        // breaks only between words and loses none.
        QCOMPARE(joined.join(' '), text);
        // Cannot grow: the first line only, cut at a word.
        const QList<DisplayItem> beside = itemsOf(r.pages[0], "Beside");
        QCOMPARE(beside.size(), 2);
        // Beside prints once per row, and for the first row only what fits in one line: the same
        // words as Long's first line.
        QCOMPARE(beside.first().text, lines.first().text);

        const double spacing = lines[1].rect.top() - lines[0].rect.top();
        // Long's lines times the line spacing, less its own 250 height. For example, 4 lines
        // spaced 200 apart would give 550, putting Below at 850.
        const double growth = lines.size() * spacing - 250;
        const QList<DisplayItem> below = itemsOf(r.pages[0], "Below");
        QCOMPARE(below.size(), 2);
        QCOMPARE(below[0].rect.top(), 300 + growth);
        // The band grew with its content; the next band starts under it.
        const double band = qMax(600.0, 300 + growth + 250);
        QCOMPARE(second.rect.top(), band);
        QCOMPARE(below[1].rect.top(), band + 300);
    }

    // A figure wider than its column is never wrapped or cut: it prints in
    // a smaller font down to 6 points, then wider into the free room beside
    // it, and only when neither serves as "###", which the PDF's writer
    // reports.
    void figuresAreNeverCut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<bool>("wider");

        // Under the lakh pattern the widest figure prints as whole. A 1450 width can hold it in a
        // smaller font; a 900 width cannot, even at 6 points, so it must widen leftward.
        const double widest = 99999999999.99;
        const QString whole = QStringLiteral("99,99,99,99,999.99");
        QTest::newRow("fits") << "ASHA" << 1234.5 << 1500 << "1,234.50" << false << false;
        QTest::newRow("a little too wide: a smaller font")
            << "ASHA" << widest << 1450 << whole << true << false;
        QTest::newRow("too wide for the smallest font: into the room beside")
            << "ASHA" << widest << 900 << whole << false << true;
        QTest::newRow("a negative figure") << "ASHA" << -widest << 1450 << "-" + whole << true << false;
        // Eighteen W's at 8 points fill the Name field, leaving no free room beside the amount, so
        // the figure prints as a run of #.
        QTest::newRow("no room beside") << QString(18, u'W') << widest << 900 << "###" << false << false;
    }

    void figuresAreNeverCut()
    {
        QFETCH(QString, name);
        QFETCH(double, amount);
        QFETCH(int, width);
        QFETCH(QString, printed);
        QFETCH(bool, smaller);
        QFETCH(bool, wider);
        // The amount's left is 3900 minus its width, so its right edge stays at 3900 in every row.
        // Name spans 0 to 2950.
        Report report = reportOf(QStringLiteral(R"({"version": 1, "page": {"paper": 9},
          "sections": {"details": {"height": 300, "objects": [
            {"kind": "field", "name": "Name", "column": "Name", "top": 0, "left": 0, "width": 2950, "height": 240,
             "font": {"size": 8}},
            {"kind": "field", "name": "Amt", "column": "Amt", "numberFormat": "#,##,##0.00", "canGrow": true,
             "top": 0, "left": %1, "width": %2, "height": 240, "align": "right", "font": {"size": 8}}]}}})")
                                      .arg(3900 - width)
                                      .arg(width)
                                      .toUtf8());
        report.setDataSource(ReportData({"Name", "Amt"}, {{name, amount}}));
        const RenderedReport r = report.render();
        const QList<DisplayItem> items = itemsOf(r.pages[0], "Amt");
        QCOMPARE(items.size(), 1);
        const DisplayItem &item = items.first();
        const bool marked = printed == QStringLiteral("###");
        if (marked)
            QVERIFY2(item.text.startsWith(printed) && item.text.count(u'#') == item.text.size(), qPrintable(item.text));
        else
            QCOMPARE(item.text, printed);
        QCOMPARE(item.tooWide, marked);
        QCOMPARE(item.font.size < 8, smaller);
        QVERIFY(item.font.size >= 6);
        // The rectangle grows past its width only in the widening case.
        QCOMPARE(item.rect.width() > width, wider);
        // Whatever it does, the figure keeps its right edge and the row's
        // baseline, and stays clear of the name.
        QCOMPARE(item.rect.right(), 3900.0);
        QCOMPARE(item.baseline.y(), itemsOf(r.pages[0], "Name").first().baseline.y());
        QVERIFY(item.rect.left() >= 0);

        QTemporaryDir dir;
        // writePdf returns the names of objects printed as #, so only the marked case reports Amt.
        const QStringList tooWide = ReportPainter::writePdf(report, dir.filePath("figures.pdf"));
        QCOMPARE(tooWide, marked ? QStringList({"Amt"}) : QStringList());
    }

    void groupsPrintHeadersFootersAndSums()
    {
        // Issue is the outer group and Broker the inner. A summary adds up its column unless told
        // otherwise; "count" counts rows instead.
        Report report = reportOf(R"({"version": 1, "page": {"paper": 9},
          "sections": {"details": {"height": 200, "objects": [
            {"kind": "field", "name": "D", "column": "Client", "top": 0, "left": 0, "width": 2000, "height": 200}]},
            "reportFooter": {"height": 200, "objects": [
            {"kind": "summary", "name": "All", "column": "Amt", "top": 0, "left": 0, "width": 2000, "height": 200}]}},
          "groups": [
            {"column": "Issue",
             "header": {"height": 200, "objects": [{"kind": "field", "name": "IH", "column": "Issue", "top": 0, "left": 0, "width": 2000, "height": 200}]},
             "footer": {"height": 200, "objects": [{"kind": "summary", "name": "IS", "column": "Amt", "top": 0, "left": 0, "width": 2000, "height": 200}]}},
            {"column": "Broker",
             "header": {"height": 200, "objects": [{"kind": "field", "name": "BH", "column": "Broker", "top": 0, "left": 0, "width": 2000, "height": 200}]},
             "footer": {"height": 200, "objects": [{"kind": "summary", "name": "BC", "column": "Client", "summary": "count", "top": 0, "left": 0, "width": 2000, "height": 200}]}}]})");
        report.setDataSource(ReportData({"Issue", "Broker", "Client", "Amt"}, {{"ALPHA", "B1", "c1", 10.0},
                                                                               {"ALPHA", "B1", "c2", 5.0},
                                                                               {"ALPHA", "B2", "c3", 1.0},
                                                                               {"BETA", "B2", "c4", 100.0}}));
        const RenderedReport r = report.render();
        QStringList order;
        for (const DisplayItem &item : r.pages[0])
            order << item.objectName + '=' + item.text;
        // B1 under ALPHA has c1 and c2, so its count is 2. The B2 count restarts for c3, and again
        // under BETA because the outer group changed, even though the broker is the same. IS = 10
        // + 5 + 1 = 16, and All = 116.
        QCOMPARE(order, QStringList({"IH=ALPHA", "BH=B1", "D=c1", "D=c2", "BC=2", "BH=B2", "D=c3", "BC=1",
                                     "IS=16", "IH=BETA", "BH=B2", "D=c4", "BC=1", "IS=100", "All=116"}));
        // Each item must start strictly below the one before, so the bands stack in the order
        // listed.
        double y = -1;
        for (const DisplayItem &item : r.pages[0]) {
            QVERIFY(item.rect.top() > y);
            y = item.rect.top();
        }
    }

    void rowsCanBePlacedAtTheirOwnHeight()
    {
        // rowTopColumn places each row at the inches held in mTop, measured from the sheet top;
        // margins are 0, so nothing is added.
        Report report = reportOf(R"({"version": 1, "page": {"paper": 9, "margins": {"top": 0, "bottom": 0}},
          "sections": {"details": {"height": 216, "rowTopColumn": "mTop", "objects": [
            {"kind": "field", "name": "V", "column": "mTop", "top": 0, "left": 0, "width": 1000, "height": 216},
            {"kind": "line", "name": "Mark", "top": 0, "left": 0, "width": 1000, "height": 0}]}}})");
        // Out of order on purpose, and one beyond the A4 sheet (11.69 in).
        report.setDataSource(ReportData({"mTop"}, {{"0.3"}, {"5.25"}, {"1.05"}, {"12"}}));
        const RenderedReport r = report.render();
        QCOMPARE(r.pages.size(), 2);
        const QList<DisplayItem> marks = itemsOf(r.pages[0], "Mark");
        QCOMPARE(marks.size(), 3);
        // 0.3 in × 1440 = 432 twips. Rows keep their data order even when a later row sits higher
        // on the sheet, such as 1.05 after 5.25.
        QCOMPARE(marks[0].rect.top(), 0.3 * 1440);
        QCOMPARE(marks[1].rect.top(), 5.25 * 1440);
        QCOMPARE(marks[2].rect.top(), 1.05 * 1440);
        // 12 in is past the A4 sheet, so that row goes to page 2 at 12 × 1440 − 16837.8, about
        // 442.2 twips.
        QCOMPARE(itemsOf(r.pages[1], "Mark").first().rect.top(), 12 * 1440 - kA4Height);
    }

    void aRowPlacedOffThePaperIsRefused_data()
    {
        QTest::addColumn<QString>("top");
        QTest::newRow("huge") << "1e300";
        QTest::newRow("infinite") << "inf";
        // 20000 inches is 28,800,000 twips, about 1,710 A4 sheets.
        QTest::newRow("thousands of pages") << "20000";
        QTest::newRow("above the sheet") << "-0.5";
    }

    void aRowPlacedOffThePaperIsRefused()
    {
        QFETCH(QString, top);
        Report report = reportOf(R"({"version": 1, "page": {"paper": 9},
          "sections": {"details": {"height": 216, "rowTopColumn": "mTop", "objects": [
            {"kind": "field", "name": "V", "column": "mTop", "top": 0, "left": 0, "width": 1000, "height": 216}]}}})");
        report.setDataSource(ReportData({"mTop"}, {{"0.3"}, {top}}));
        try {
            report.render();
            QFAIL("laid out a row off the paper");
        } catch (const QuorvaneError &e) {
            // The message counts rows from 1, so the failing second row is "Row 2", and it names
            // the column in quotes.
            QVERIFY2(e.description().startsWith("Row 2 "), qPrintable(e.description()));
            QVERIFY2(e.description().contains("\"mTop\""), qPrintable(e.description()));
        }
    }

    void paperCodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<QSizeF>("millimetres");
        // Each row gives the name, the code it maps to and the sheet size; sizes need only agree
        // within half a millimetre.
        QTest::newRow("Tabloid") << "Tabloid" << 3 << QSizeF(279.4, 431.8);
        QTest::newRow("10X14") << "10X14" << 16 << QSizeF(254, 355.6);
        QTest::newRow("11X17") << "11X17" << 17 << QSizeF(279.4, 431.8);
        QTest::newRow("A3") << "A3" << 8 << QSizeF(297, 420);
        QTest::newRow("A4") << "A4" << 9 << QSizeF(210, 297);
        QTest::newRow("A4 Small") << "A4 Small" << 10 << QSizeF(210, 297);
        QTest::newRow("A5") << "A5" << 11 << QSizeF(148, 210);
        QTest::newRow("B4") << "B4" << 12 << QSizeF(257, 364);
        QTest::newRow("B5") << "B5" << 13 << QSizeF(182, 257);
        QTest::newRow("Legal") << "Legal" << 5 << QSizeF(215.9, 355.6);
        QTest::newRow("Letter") << "Letter" << 1 << QSizeF(215.9, 279.4);
        QTest::newRow("Latter Small") << "Latter Small" << 2 << QSizeF(215.9, 279.4);
        // An empty name gives code 8, the A3 size.
        QTest::newRow("no name chosen") << "" << 8 << QSizeF(297, 420);
    }

    void paperCodes()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QFETCH(QSizeF, millimetres);
        QCOMPARE(PaperSizes::codeForName(name), code);
        const QSizeF size = PaperSizes::pageSize(code).size(QPageSize::Millimeter);
        QVERIFY2(qAbs(size.width() - millimetres.width()) < 0.5 &&
                     qAbs(size.height() - millimetres.height()) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2 mm").arg(size.width()).arg(size.height())));
    }

    void thePaperListIsInItsOrder()
    {
        QStringList names;
        for (const PaperSizes::Paper &p : PaperSizes::list())
            names << QLatin1String(p.name);
        QCOMPARE(names, QStringList({"Tabloid", "10X14", "11X17", "A3", "A4", "A4 Small", "A5", "B4", "B5",
                                     "Legal", "Letter", "Latter Small"}));
        // Names are matched exactly, so lower-case "a4" is refused.
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, PaperSizes::codeForName("a4"));
    }

    void numberPatterns_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << 1234.5 << ""
                               << "1234.5";
        QTest::newRow("whole") << 100.0 << ""
                               << "100";
        QTest::newRow("decimals") << 2.5 << "0.00"
                                  << "2.50";
        QTest::newRow("rounded") << 2.675 << "0"
                                 << "3";
        QTest::newRow("thousands") << 1234567.891 << "#,##0.00"
                                   << "1,234,567.89";
        // From the right: 678, then pairs of digits, 45 and 23, then 1, giving 1,23,45,678.90.
        QTest::newRow("lakhs") << 12345678.9 << "#,##,##0.00"
                               << "1,23,45,678.90";
        QTest::newRow("small lakhs") << 999.0 << "#,##,##0"
                                     << "999";
        QTest::newRow("negative") << -1500.0 << "#,##0"
                                  << "-1,500";
        // A value that rounds to zero prints without a minus sign.
        QTest::newRow("negative zero") << -0.001 << "0.00"
                                       << "0.00";
        QTest::newRow("one group") << 1000.0 << "#,##0"
                                   << "1,000";
        QTest::newRow("just under a group") << 999.99 << "#,##0.00"
                                            << "999.99";
        QTest::newRow("crore") << 1000000000.0 << "#,##,##0"
                               << "1,00,00,00,000";
        // The group after the last comma sets the group size, here four digits.
        QTest::newRow("groups of four") << 123456789.0 << "#,####"
                                        << "1,2345,6789";
        // The optional # decimal still prints as a zero here, giving 2.50.
        QTest::newRow("decimals of both kinds") << 2.5 << "0.0#"
                                                << "2.50";
    }

    void numberPatterns()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(ReportValues::number(value, pattern), expected);
    }

    void ages_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("on");
        QTest::addColumn<int>("age");
        QTest::newRow("birthday") << QDate(1980, 3, 5) << QDate(2024, 3, 5) << 44;
        QTest::newRow("day before") << QDate(1980, 3, 5) << QDate(2024, 3, 4) << 43;
        // A 29 February birthday counts as 1 March in a common year, so on 28 February 2023 the
        // age is still 22.
        QTest::newRow("leap day, common year") << QDate(2000, 2, 29) << QDate(2023, 2, 28) << 22;
        QTest::newRow("leap day, next day") << QDate(2000, 2, 29) << QDate(2023, 3, 1) << 23;
        // A birth after the given date, or an invalid birth date, gives -1.
        QTest::newRow("born later") << QDate(2030, 1, 1) << QDate(2024, 1, 1) << -1;
        QTest::newRow("no birth date") << QDate() << QDate(2024, 1, 1) << -1;
    }

    void ages()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, on);
        QFETCH(int, age);
        QCOMPARE(ReportValues::age(birth, on), age);
    }
};

// The full main rather than the GUI-less one, since these tests measure text in fonts and write a
// PDF.
QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
