/*
 * Checks ReportViewer and ReportPrinter with real reports built from JSON layouts and rows of
 * data. A report is given to the viewer with setSource, laid out by refresh and put on screen by
 * showReport. The tests then drive the viewer's named actions, read the screen by colour, or save
 * and print to PDF files, whose words pdfWords reads back with their page and position. Printing
 * is tested through the viewer and through ReportPrinter's static calls, with and without a saved
 * calibration.
 */
#include "core/common/QuorvaneError.h"
#include "core/printing/CalibrationStore.h"
#include "core/report/Report.h"
#include "core/report/ReportErrors.h"
#include "core/report/ReportFile.h"
#include "report/PdfWords.h"
#include "support/RecordingMessages.h"
#include "ui/report/ReportPrinter.h"
#include "ui/report/ReportViewer.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QPrinter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// One page per row; the name 1 inch from the top left edge of the sheet.
Report threePages()
{
    // The details section starts a new page after each row, so three rows give three pages.
    const QByteArray json =
        "{\"version\": 1, \"page\": {\"paper\": 3},"
        " \"sections\": {\"details\": {\"height\": 2000, \"newPageAfter\": true, \"objects\": ["
        "  {\"kind\": \"field\", \"name\": \"N\", \"column\": \"Name\","
        "   \"top\": 1440, \"left\": 1440, \"width\": 3000, \"height\": 240}]}}}";
    Report report(ReportFile::parse(json, QStringLiteral("pages")));
    report.setDataSource(ReportData({"Name"}, {{"ONE"}, {"TWO"}, {"THREE"}}));
    return report;
}

// One page per row; each row's text in a colour of its own, so that the
// screen tells which row's page is shown.
QColor colourOfRow(int row)
{
    // Red runs over 200 values and green steps by 20 every 200 rows, so rows 0 to 1999 each get a
    // colour of their own, from (20, 10, 100) to (219, 190, 100).
    return QColor(20 + row % 200, 10 + 20 * (row / 200), 100);
}

Report longReport(int rows)
{
    const QByteArray json =
        "{\"version\": 1, \"page\": {\"paper\": 9},"
        " \"sections\": {\"pageHeader\": {\"height\": 400, \"objects\": ["
        "  {\"kind\": \"special\", \"name\": \"Pages\", \"special\": \"pageCount\","
        "   \"top\": 0, \"left\": 1440, \"width\": 2000, \"height\": 300}]},"
        " \"details\": {\"height\": 2000, \"newPageAfter\": true, \"objects\": ["
        "  {\"kind\": \"field\", \"name\": \"N\", \"column\": \"Name\", \"colorCondition\": \"{Colour}\","
        "   \"font\": {\"name\": \"DejaVu Sans\", \"size\": 40, \"bold\": true},"
        "   \"top\": 1440, \"left\": 1440, \"width\": 9000, \"height\": 1000}]}}}";
    Report report(ReportFile::parse(json, QStringLiteral("long")));
    // The Colour column feeds the field's colorCondition, which sets the colour of each row's
    // text.
    ReportData data({"Name", "Colour"});
    for (int r = 0; r < rows; ++r) {
        const QColor c = colourOfRow(r);
        // The colour is packed as red | green << 8 | blue << 16, so row 0 gives 20 + 2560 +
        // 6553600 = 6556180; large bold letters give many pixels of exactly that colour.
        data.addRow({QStringLiteral("WWWW"), QString::number(c.red() | c.green() << 8 | c.blue() << 16)});
    }
    report.setDataSource(data);
    return report;
}

// Scans every pixel and stops at the first one of exactly `colour`, so antialiased edges do not
// count.
bool shows(const QImage &shot, const QColor &colour)
{
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

QAction *action(const ReportViewer &viewer, const char *name)
{
    // Finds the action by its object name; when it is missing, qFatal ends the whole test run
    // rather than one test.
    auto *a = viewer.findChild<QAction *>(QLatin1String(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

void expectAtOneInch(const QList<PdfWord> &words, const QStringList &names)
{
    // One word per page, in order: word i must be on page i + 1.
    QCOMPARE(words.size(), names.size());
    for (int i = 0; i < words.size(); ++i) {
        QCOMPARE(words[i].page, i + 1);
        QCOMPARE(words[i].text, names[i]);
        // 72 points make one inch in PDF units, so each name must lie within half a point of one
        // inch from the top left of the sheet.
        QVERIFY2(qAbs(words[i].box.left() - 72) <= 0.5 && qAbs(words[i].box.top() - 72) <= 0.5,
                 qPrintable(QStringLiteral("%1, %2").arg(words[i].box.left()).arg(words[i].box.top())));
    }
}

} // namespace

class TestReportViewer : public QObject
{
    Q_OBJECT

private slots:
    void showsPagesWithNavigationAndZoom()
    {
        QWidget frame;
        frame.resize(900, 700);
        auto *viewer = new ReportViewer(&frame);
        frame.show();
        QCOMPARE(viewer->pageCount(), 0);
        // With no report, Next is disabled, and the navigation and zoom controls stay hidden until
        // enableDisplayOptions.
        QVERIFY(!action(*viewer, "actNextPage")->isEnabled());
        QVERIFY(!viewer->navigationShown() && !viewer->zoomShown());
        viewer->enableDisplayOptions();
        QVERIFY(viewer->navigationShown() && viewer->zoomShown());

        // A report is given, laid out and shown by these three calls, in this order, throughout
        // the tests.
        viewer->setSource(threePages());
        viewer->refresh();
        viewer->showReport();
        QCOMPARE(viewer->pageCount(), 3);
        QCOMPARE(viewer->currentPage(), 1);
        action(*viewer, "actNextPage")->trigger();
        QCOMPARE(viewer->currentPage(), 2);
        action(*viewer, "actLastPage")->trigger();
        QCOMPARE(viewer->currentPage(), 3);
        // Next on the last page stays on it.
        action(*viewer, "actNextPage")->trigger();
        QCOMPARE(viewer->currentPage(), 3);
        action(*viewer, "actFirstPage")->trigger();
        QCOMPARE(viewer->currentPage(), 1);
        // The spin box named pageNumber moves the viewer just as the actions do.
        viewer->findChild<QSpinBox *>(QStringLiteral("pageNumber"))->setValue(2);
        QCOMPARE(viewer->currentPage(), 2);

        const double zoom = viewer->zoomFactor();
        action(*viewer, "actZoomIn")->trigger();
        QVERIFY(viewer->zoomFactor() > zoom);
        action(*viewer, "actZoomOut")->trigger();
        // Zooming in and then out returns to the first factor, within rounding.
        QVERIFY(qAbs(viewer->zoomFactor() - zoom) < 1e-6);

        viewer->clearSource();
        QCOMPARE(viewer->pageCount(), 0);
        QVERIFY(!action(*viewer, "actSaveAsPdf")->isEnabled());
    }

    void aLongReportOpensAtItsFirstPageAndReachesItsLast()
    {
        QWidget frame;
        frame.resize(900, 700);
        auto *viewer = new ReportViewer(&frame);
        frame.show();
        viewer->enableDisplayOptions();
        viewer->setSource(longReport(2000));
        viewer->refresh();
        viewer->showReport();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(viewer->pageCount(), 2000);
        QCOMPARE(viewer->currentPage(), 1);
        // The preview is found by its object name as a scroll area, so its viewport can be
        // grabbed.
        auto *pages = viewer->findChild<QAbstractScrollArea *>(QStringLiteral("preview"));
        QVERIFY(pages);
        QImage shot = pages->viewport()->grab().toImage();
        // On the first page, row 0's colour is on screen and the last row's is not; on the last
        // page it is the other way round.
        QVERIFY(shows(shot, colourOfRow(0)));
        QVERIFY(!shows(shot, colourOfRow(1999)));

        action(*viewer, "actLastPage")->trigger();
        QCOMPARE(viewer->currentPage(), 2000);
        shot = pages->viewport()->grab().toImage();
        QVERIFY(shows(shot, colourOfRow(1999)));
        QVERIFY(!shows(shot, colourOfRow(0)));
    }

    void fillsItsFrameAndClosesWithTheCloseBox()
    {
        QWidget frame;
        frame.resize(640, 480);
        auto *viewer = new ReportViewer(&frame);
        viewer->setSource(threePages());
        viewer->refresh();
        viewer->showReport();
        frame.show();
        // The viewer fills its parent, both before and after the parent is resized.
        QCOMPARE(viewer->geometry(), frame.rect());
        frame.resize(1000, 750);
        QCOMPARE(viewer->geometry(), frame.rect());

        viewer->setCloseCaption(QStringLiteral(" X "));
        QCOMPARE(viewer->closeBox()->text(), QStringLiteral(" X "));
        QSignalSpy closed(viewer, &ReportViewer::closed);
        // Clicking the close box emits closed once and hides the viewer.
        QTest::mouseClick(viewer->closeBox(), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!viewer->isVisible());
    }

    void savesWhatItShowsAsPdf()
    {
        ReportViewer viewer;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("shown.pdf"));
        // Saving before any report is given throws the application's error.
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, viewer.saveAsPdf(pdf));
        Report report = threePages();
        viewer.setSource(report);
        // The viewer keeps the report as it was given.
        report.setDataSource(ReportData({"Name"}, {{"LATER"}}));
        viewer.refresh();
        // The PDF holds the three rows the report had when it was given to setSource.
        viewer.saveAsPdf(pdf);
        expectAtOneInch(pdfWords(pdf), {"ONE", "TWO", "THREE"});
    }

    // A printer has its own resolution and margins; the pages must still
    // come out at full page and true size.
    void printsAtFullPageOnAPrinter()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        // Prints only pages 2 to 3, so TWO is on the first page of the output; 20 mm margins and
        // the printer's own resolution must not move it.
        ReportPrinter::print(threePages(), printer, 2, 3);
        expectAtOneInch(pdfWords(pdf), {"TWO", "THREE"});
    }

    // A file is what the page is: even with a profile for files that asks
    // for reports to be corrected, "Print..." into a PDF file leaves the
    // report where it was laid out.
    void printingIntoAFileIsNeverCorrected()
    {
        QTemporaryDir dir;
        PrinterProfile profile;
        profile.printer = QStringLiteral("PDF");
        profile.offsetX = 0.2;
        profile.offsetY = 0.1;
        profile.reports = true;
        // Saves, in the temporary directory, a profile for the printer named PDF with offsets and
        // with reports switched on.
        CalibrationStore::save(dir.path(), profile);
        ReportViewer viewer;
        viewer.setSource(threePages());
        viewer.refresh();
        viewer.setCalibration({dir.path(), ReportPrinter::Calibration::Pages::Report});
        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // A printer writing to a PDF file gets the identity transform, asked for here with forms
        // pages.
        QCOMPARE(
            ReportPrinter::correctionFor(printer, {dir.path(), ReportPrinter::Calibration::Pages::Forms}),
            QTransform());
        // Prints page 1 through a viewer set to correct report pages; the name must still lie at
        // one inch.
        viewer.printOn(printer, 1, 1);
        expectAtOneInch(pdfWords(pdf), {"ONE"});
    }

    void aPrinterThatIsNotThereIsNamed()
    {
        Report report = threePages();
        report.selectPrinter(QStringLiteral("winspool"), QStringLiteral("No Such Printer"),
                             QStringLiteral("LPT9:"));
        try {
            // Must throw instead of printing; the error's number is NoPrinter and its description
            // names the printer.
            ReportPrinter::printOut(report);
            QFAIL("printed");
        } catch (const QuorvaneError &error) {
            QCOMPARE(error.number(), ReportErrors::NoPrinter);
            QVERIFY(error.description().contains(QLatin1String("No Such Printer")));
        }
    }
};

QTEST_MAIN(TestReportViewer)
#include "tst_reportviewer.moc"
