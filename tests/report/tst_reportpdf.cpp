/*
 * Writes a small report sheet to PDF and reads the words back from the file to check where they
 * land. Every expected place is built from the sheet's twip positions plus the margins and the
 * page header, then turned into points. The checks cover per-page data rows, fixed-pitch character
 * spacing, right alignment, fractional tops, and a page range writing only the pages asked for.
 */
#include "core/report/Report.h"
#include "core/report/ReportFile.h"
#include "core/report/ReportPainter.h"
#include "report/PdfWords.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Every position in twips; the PDF gives points (20 twips each).
const QByteArray kSheet = R"({"version": 1, "page": {"paper": 9, "margins": {"top": 0, "left": 0}},
  "formulas": [{"name": "Spc", "text": "'2'"}, {"name": "Remark", "text": "''"}],
  "sections": {
    "pageHeader": {"height": 500, "objects": [
      {"kind": "special", "name": "Title", "special": "title", "top": 200, "left": 720, "width": 6000, "height": 300,
       "font": {"name": "DejaVu Serif", "size": 14, "bold": true}}]},
    "details": {"height": 4000, "newPageAfter": true, "objects": [
      {"kind": "field", "name": "Name11", "column": "Name", "top": 1440, "left": 1440, "width": 4000, "height": 240},
      {"kind": "field", "name": "Amount", "column": "Amt", "numberFormat": "#,##0.00", "align": "right",
       "top": 2000.5, "left": 5000, "width": 3000, "height": 240},
      {"kind": "field", "name": "PinCode11", "column": "Pin", "spacing": "Spc", "top": 2600, "left": 1000, "width": 5000, "height": 240,
       "font": {"name": "DejaVu Sans Mono", "size": 10}},
      {"kind": "formula", "name": "Remark1", "formula": "Remark", "top": 3200, "left": 7000, "width": 3000, "height": 240,
       "font": {"name": "DejaVu Sans", "size": 8}}]}}})";

// One word the PDF must contain, with the twip position of its box's top-left corner; compareWords
// divides both by 20 to get points.
struct Expected
{
    QString word;
    double left; // twips from the paper's edge
    double top;
};

// For each expected word, takes the first word with that text on the given page and checks its
// left and top. A word absent from the page fails and ends the helper.
void compareWords(const QList<PdfWord> &words, int page, const QList<Expected> &expected)
{
    for (const Expected &e : expected) {
        const auto it = std::find_if(words.begin(), words.end(),
                                     [&](const PdfWord &w) { return w.page == page && w.text == e.word; });
        QVERIFY2(it != words.end(),
                 qPrintable(QStringLiteral("\"%1\" not on page %2").arg(e.word).arg(page)));
        const QString at = QStringLiteral("%1 at %2, %3 pt, expected %4, %5")
                               .arg(e.word)
                               .arg(it->box.left())
                               .arg(it->box.top())
                               .arg(e.left / 20)
                               .arg(e.top / 20);
        // Half a point of slack either way: an expected 1440 twips is 72 pt, so anything from 71.5
        // to 72.5 passes.
        QVERIFY2(qAbs(it->box.left() - e.left / 20) <= 0.5, qPrintable(at));
        QVERIFY2(qAbs(it->box.top() - e.top / 20) <= 0.5, qPrintable(at));
    }
}

} // namespace

class TestReportPdf : public QObject
{
    Q_OBJECT

private slots:
    void textLandsWhereTheDefinitionPutsIt()
    {
        Report report(ReportFile::parse(kSheet, QStringLiteral("sheet")));
        report.setTitle(QStringLiteral("Firm"));
        report.setDataSource(
            ReportData({"Name", "Amt", "Pin"}, {{"ASHA", 1234.5, "5601"}, {"RAVI", 7.0, "4000"}}));
        report.readRecords();
        // The sheet defines Remark as an empty string; giving it this text makes object Remark1
        // print "Urgent".
        report.setFormulaText("Remark", "'Urgent'");
        // Margins move everything that is not on the paper's edge already.
        report.setMargins(Length::twips(720), Length::twips(360));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        ReportPainter::writePdf(report, pdf);

        const QList<PdfWord> words = pdfWords(pdf);
        // Details begin below the top margin and the 500-twip header: the name at 1440 lands at
        // 1220 + 1440 = 2660 twips, 133 pt.
        const double top = 720 + 500; // margin and page header
        const double left = 360;
        // newPageAfter gives each row its own page, so ASHA is on page 1 and RAVI on page 2. The
        // title repeats on both.
        for (int page : {1, 2}) {
            compareWords(words, page,
                         {{"Firm", left + 720, 720 + 200},
                          {page == 1 ? "ASHA" : "RAVI", left + 1440, top + 1440},
                          {"Urgent", left + 7000, top + 3200}});
        }
        // Box characters at a fixed pitch: each followed by two blanks.
        const auto five =
            std::find_if(words.begin(), words.end(), [](const PdfWord &w) { return w.text == "5"; });
        QVERIFY(five != words.end());
        // Spacing formula Spc is '2', so two blanks follow each character and one step is three
        // glyph widths, in points. 20 * pitch converts a step back to twips.
        const double pitch = 3 * five->box.width();
        compareWords(words, 1,
                     {{"5", left + 1000, top + 2600},
                      {"6", left + 1000 + 20 * pitch, top + 2600},
                      {"0", left + 1000 + 40 * pitch, top + 2600},
                      {"1", left + 1000 + 60 * pitch, top + 2600}});
        // Right-aligned: the amount ends at the object's right edge.
        const auto amount =
            std::find_if(words.begin(), words.end(), [](const PdfWord &w) { return w.text == "1,234.50"; });
        QVERIFY(amount != words.end());
        // The amount's right edge must sit at 5000 + 3000 twips plus the left margin. Its top
        // checks that the half twip of 2000.5 is kept.
        QVERIFY2(qAbs(amount->box.right() - (left + 8000) / 20) <= 0.5,
                 qPrintable(QString::number(amount->box.right())));
        QVERIFY2(qAbs(amount->box.top() - (top + 2000.5) / 20) <= 0.5,
                 qPrintable(QString::number(amount->box.top())));
    }

    void aPageRangeWritesThosePagesOnly()
    {
        Report report(ReportFile::parse(kSheet, QStringLiteral("sheet")));
        report.setDataSource(
            ReportData({"Name", "Amt", "Pin"}, {{"ONE", 1.0, ""}, {"TWO", 2.0, ""}, {"THREE", 3.0, ""}}));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("range.pdf"));
        // Only the second row's page is written, and it becomes the PDF's page 1. The empty Pin
        // leaves just the name and its amount.
        ReportPainter::writePdf(report, pdf, 2, 2);
        QStringList names;
        for (const PdfWord &w : pdfWords(pdf))
            names << QStringLiteral("%1:%2").arg(w.page).arg(w.text);
        QCOMPARE(names, QStringList({"1:TWO", "1:2.00"}));
    }
};

QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
