#include "core/app/Session.h"
#include "core/printing/CalibrationStore.h"
#include "core/printing/PrintMessages.h"
#include "core/printing/PrintRun.h"
#include "core/report/ReportFile.h"
#include "core/report/ReportPainter.h"
#include "printing/PrintOffice.h"
#include "printing/PrivateCups.h"
#include "report/PdfWords.h"
#include "support/CliRun.h"
#include "support/RecordingMessages.h"
#include "ui/printing/PrintFormScreen.h"
#include "ui/report/ReportViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Pages are compared as pictures at this resolution: the queue re-renders
// text through Ghostscript, so its PDF holds glyphs without words.
constexpr int kDpi = 50;
// How far (in pixels at kDpi) the ink of a field may lie from where the
// direct PDF has it.
constexpr int kTolerance = 2;

const double kTop = 0.5;
const double kLeft = 0.25;

FieldRow field(const QString &code, double left, double top, double width = 0, double spacing = 0)
{
    FieldRow row;
    row.code = code;
    row.left = Length::inches(left);
    row.top = Length::inches(top);
    row.width = Length::inches(width);
    row.spacing = spacing;
    row.bold = false;
    return row;
}

// The pages of a PDF as grey pictures, through pdftoppm.
QList<QImage> pages(const QString &pdf)
{
    const QString prefix = pdf + QStringLiteral("-page");
    QProcess p;
    // The queue's glyphs draw a warning each; unread, they would fill the pipe.
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<QImage> out;
    const QFileInfo info(prefix);
    for (const QFileInfo &f :
         QDir(info.path())
             .entryInfoList({info.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name))
        out << QImage(f.absoluteFilePath()).convertToFormat(QImage::Format_Grayscale8);
    return out;
}

// The smallest rectangle around the ink within `area`; empty without ink.
QRect inkWithin(const QImage &image, const QRect &area)
{
    const QRect within = area & image.rect();
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = within.left(); x <= within.right(); ++x) {
            if (line[x] < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect toPixels(const QRectF &twips)
{
    const double f = kDpi / 1440.0;
    return QRectF(twips.left() * f, twips.top() * f, twips.width() * f, twips.height() * f).toAlignedRect();
}

bool near(const QRect &a, const QRect &b)
{
    return qAbs(a.left() - b.left()) <= kTolerance && qAbs(a.top() - b.top()) <= kTolerance &&
           qAbs(a.right() - b.right()) <= kTolerance && qAbs(a.bottom() - b.bottom()) <= kTolerance;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

} // namespace

// The Print Form screen's real printer path (FormOutput on a QPrinter)
// through a CUPS queue into a PDF, checked against the same forms written
// directly as a PDF.
class TestCupsPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_cups = std::make_unique<PrivateCups>();
        if (!m_cups->skipReason().isEmpty())
            QSKIP(qPrintable(m_cups->skipReason()));
        QVERIFY2(m_cups->failure().isEmpty(), qPrintable(m_cups->failure()));
        // Asked of the scheduler each time: waited for, as a busy scheduler
        // may answer a moment after the fixture's own client did.
        QTRY_COMPARE_WITH_TIMEOUT(QPrinterInfo::defaultPrinter().printerName(), PrivateCups::QueueName, 30000);
    }

    void cleanupTestCase() { m_cups.reset(); }

    void formsComeOutOfTheQueueWhereTheFormatPutsThem_data()
    {
        QTest::addColumn<bool>("setPrinterPaper");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QSizeF>("printedOn"); // points; empty when the printer refuses
        // The queue's own paper is A4; the forms' paper is Tabloid.
        QTest::newRow("printer paper set") << true << "Tabloid" << QSizeF(792, 1224);
        QTest::newRow("printer's own paper") << false << "Tabloid" << QSizeF(595, 842);
        QTest::newRow("paper the printer lacks") << true << "10X14" << QSizeF();
    }
    void formsComeOutOfTheQueueWhereTheFormatPutsThem()
    {
        QFETCH(bool, setPrinterPaper);
        QFETCH(QString, paper);
        QFETCH(QSizeF, printedOn);

        RecordingMessages messages;
        PrintOffice office;
        office.addCurrentFormat("QUEUE TEST", kTop, kLeft,
                                {field("Name11", 1.0, 2.0, 4.0), field("City1", 3.5, 4.25),
                                 field("PinCode11", 2.0, 6.0, 2.5, 1), field("DataDate1", 5.0, 1.0),
                                 field("Remark1", 1.0, 7.0, 6.0), field("PanNo1", 1.0, 5.0, 2.0)});
        const QStringList names = {"ASHA", "BHARAT", "CHETAN"};
        const QStringList cities = {"PUNE", "AGRA", "GOA"};
        for (int i = 0; i < 3; ++i) {
            office.addClient(i + 1, names[i],
                             {{"City", cities[i]},
                              {"PinCode", QStringLiteral("41100%1").arg(i)},
                              {"PanNo", QStringLiteral("ABCDE123%1F").arg(i)}});
        }

        PrintFormScreen screen(office.session());
        screen.findChild<QCheckBox *>("chkPrinterPaper")->setChecked(setPrinterPaper);
        auto *papers = screen.findChild<QComboBox *>("cmbPaper");
        papers->setCurrentIndex(papers->findText(paper));
        QVERIFY(papers->currentIndex() >= 0);
        for (int row = 0; row < 3; ++row)
            screen.model()->setData(screen.model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        // The queue's A4 page cuts off fields the layout keeps low on the
        // Tabloid sheet: the clerk is asked first, by the fields' captions,
        // and goes on.
        const bool cutByThePrinter = !printedOn.isEmpty() && printedOn.height() < 1224;
        // The format gives no default quantity: the forms print without one,
        // as the clerk is asked first and agrees.
        messages.answer(true);
        if (cutByThePrinter)
            messages.answer(true);
        screen.findChild<QToolButton *>("cmdPrint")->click();
        QVERIFY(!messages.shown.isEmpty());
        QCOMPARE(messages.shown.takeFirst().text, PrintMessages::withoutQuantity(3));

        if (printedOn.isEmpty()) {
            // Refused before anything went to the queue, and before any
            // question about a paper that cannot be printed on: no log rows.
            QCOMPARE(messages.texts(), QStringList{"Printer Does Not Support 10X14 Paper Size"});
            QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Print").toInt(), 0);
            QCOMPARE(m_cups->waitForPdfs(m_printed + 1, 3000).size(), m_printed);
            return;
        }
        if (cutByThePrinter) {
            QCOMPARE(messages.texts().size(), 1);
            const QString question = messages.texts().first();
            QVERIFY2(question.startsWith("These fields lie outside the paper: ") &&
                         question.endsWith(".\r\nPrint Anyway ?") && question.contains("Date 3") &&
                         !question.contains("DataDate"),
                     qPrintable(question));
            messages.clear();
        }
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Print WHERE Issue = 'QUEUE TEST'").toInt(), 3);

        const QStringList written = m_cups->waitForPdfs(++m_printed);
        QVERIFY2(written.size() == m_printed, qPrintable(m_cups->log()));
        const QList<QImage> queued = pages(written.last());

        // The same forms written directly as a PDF, at the report's paper.
        FormRun run{{1, 2, 3},
                    screen.findChild<QDateEdit *>("dtpDate")->date(),
                    paper,
                    office.session().printMode(),
                    {}};
        const Report report = PrintRun::prepareForms(office.dir(), office.db(), run);
        const QString direct = office.path("direct.pdf");
        ReportPainter::writePdf(report, direct);
        const QList<QImage> expected = pages(direct);
        const RenderedReport rendered = report.render();
        QCOMPARE(queued.size(), 3);
        QCOMPARE(expected.size(), 3);

        const QSize paperPixels = (printedOn * kDpi / 72.0).toSize();
        int compared = 0;
        for (int p = 0; p < 3; ++p) {
            const QImage &out = queued[p];
            QVERIFY2(
                qAbs(out.width() - paperPixels.width()) <= 1 &&
                    qAbs(out.height() - paperPixels.height()) <= 1,
                qPrintable(QStringLiteral("page %1 is %2x%3").arg(p + 1).arg(out.width()).arg(out.height())));
            for (const DisplayItem &item : rendered.pages.at(p)) {
                if (item.kind != DisplayItem::Kind::Text || item.text.trimmed().isEmpty())
                    continue;
                const QRect area = toPixels(item.rect).adjusted(-3, -3, 3, 3);
                if (!out.rect().contains(area))
                    continue; // beyond the printer's own, smaller paper
                const QRect want = inkWithin(expected[p], area);
                if (want.isEmpty())
                    continue;
                const QRect got = inkWithin(out, area);
                QVERIFY2(near(got, want),
                         qPrintable(QStringLiteral("page %1, %2 \"%3\": queue %4, direct %5")
                                        .arg(p + 1)
                                        .arg(item.objectName, item.text, describe(got), describe(want))));
                ++compared;
            }
            // The format's own fields begin where it puts them, measured
            // from the paper's corner.
            const auto startsAt = [&](double left, double top) {
                const QPoint at(qRound((kLeft + left) * kDpi), qRound((kTop + top) * kDpi));
                const QRect ink = inkWithin(out, QRect(at - QPoint(3, 3), QSize(kDpi, kDpi / 4)));
                return !ink.isEmpty() && qAbs(ink.left() - at.x()) <= kTolerance + 1 &&
                       qAbs(ink.top() - at.y()) <= kDpi / 10;
            };
            QVERIFY2(startsAt(1.0, 2.0), "Name11");
            QVERIFY2(startsAt(3.5, 4.25), "City1");
            QVERIFY2(startsAt(2.0, 6.0), "PinCode11");
            QVERIFY2(startsAt(5.0, 1.0), "DataDate1");
            QVERIFY2(startsAt(1.0, 5.0), "PanNo1");
        }
        // Every field of the three forms that lies on the paper: at least
        // the six of the format on each.
        QVERIFY2(compared >= 18, qPrintable(QString::number(compared)));
    }

    // quorvane-cli sends the forms to a queue by name, painted through that
    // printer's calibration: a printer that lands everything 0.2 in to the
    // right and 0.1 in low gets forms moved back by as much.
    void theCommandLinePrintsToAQueueThroughItsCalibration()
    {
        PrintOffice office;
        office.addCurrentFormat("QUEUE CLI", kTop, kLeft, {field("Name11", 1.0, 2.0, 4.0)});
        office.addClient(1, "ASHA");
        CLI_ENDS(CliRun::of({"calibrate", office.dir(), "--printer", PrivateCups::QueueName, "--landed1",
                             "1.2,1.1", "--landed2", "7.2,10.1"}),
                 0);
        const CliRun run = CliRun::of({"print", office.dir(), "--printer", PrivateCups::QueueName, "--clients", "1"});
        CLI_ENDS_WITH(run, 0, "1 form(s) sent to the printer " + PrivateCups::QueueName);

        const QStringList written = m_cups->waitForPdfs(++m_printed);
        QVERIFY2(written.size() == m_printed, qPrintable(m_cups->log()));
        const QList<QImage> queued = pages(written.last());
        QCOMPARE(queued.size(), 1);
        const QPoint corrected(qRound((kLeft + 1.0 - 0.2) * kDpi), qRound((kTop + 2.0 - 0.1) * kDpi));
        const QRect ink = inkWithin(queued.first(), QRect(corrected - QPoint(8, 8), QSize(kDpi, kDpi / 3)));
        QVERIFY2(!ink.isEmpty() && qAbs(ink.left() - corrected.x()) <= kTolerance + 1 &&
                     qAbs(ink.top() - corrected.y()) <= kDpi / 10,
                 qPrintable(QStringLiteral("the name's ink is at %1, wanted from %2,%3")
                                .arg(describe(ink))
                                .arg(corrected.x())
                                .arg(corrected.y())));

        // A queue the machine does not have is named, and nothing is sent.
        CLI_ENDS_WITH(CliRun::of({"print", office.dir(), "--printer", "NoSuchQueue", "--clients", "1"}), 1,
                      "The printer \"NoSuchQueue\" is not installed.");
        QCOMPARE(m_cups->waitForPdfs(m_printed + 1, 3000).size(), m_printed);
    }

    // "Print..." of a viewer on a report screen follows the printer's profile
    // only when it says "Correct reports on this printer too"; the Print
    // Form preview's pages are forms and follow it always. Measured against
    // the same pages printed through the same queue with no calibration.
    void reportsFollowTheCalibrationOnlyWhenItSaysSo_data()
    {
        QTest::addColumn<bool>("reports"); // the profile's "Correct reports on this printer too"
        QTest::addColumn<bool>("forms");   // the viewer prints forms
        QTest::addColumn<bool>("moved");
        QTest::newRow("report, reports corrected") << true << false << true;
        QTest::newRow("report, reports left alone") << false << false << false;
        QTest::newRow("forms, reports left alone") << false << true << true;
    }
    void reportsFollowTheCalibrationOnlyWhenItSaysSo()
    {
        QFETCH(bool, reports);
        QFETCH(bool, forms);
        QFETCH(bool, moved);

        QTemporaryDir office;
        PrinterProfile profile;
        profile.printer = PrivateCups::QueueName;
        profile.offsetX = 0.2; // lands 0.2 in to the right and 0.1 in low
        profile.offsetY = 0.1;
        profile.reports = reports;
        CalibrationStore::save(office.path(), profile);

        Report report(
            ReportFile::parse("{\"version\": 1, \"page\": {\"paper\": 9},"
                              " \"sections\": {\"details\": {\"height\": 4000, \"objects\": ["
                              "  {\"kind\": \"field\", \"name\": \"N\", \"column\": \"Name\","
                              "   \"top\": 1440, \"left\": 1440, \"width\": 3000, \"height\": 240},"
                              "  {\"kind\": \"field\", \"name\": \"C\", \"column\": \"City\","
                              "   \"top\": 2880, \"left\": 5760, \"width\": 3000, \"height\": 240}]}}}",
                              QStringLiteral("calibrated")));
        report.setDataSource(ReportData({"Name", "City"}, {{"ASHA", "PUNE"}}));
        const auto printThrough = [&](const ReportPrinter::Calibration &calibration) {
            ReportViewer viewer;
            viewer.setSource(report);
            viewer.refresh();
            viewer.setCalibration(calibration);
            QPrinter printer(QPrinterInfo::printerInfo(PrivateCups::QueueName), QPrinter::HighResolution);
            viewer.printOn(printer);
            const QStringList written = m_cups->waitForPdfs(++m_printed);
            if (written.size() != m_printed)
                return QList<PdfWord>();
            return pdfWords(written.last());
        };
        const QList<PdfWord> plain = printThrough({});
        const QList<PdfWord> printed =
            printThrough({office.path(), forms ? ReportPrinter::Calibration::Pages::Forms
                                               : ReportPrinter::Calibration::Pages::Report});
        QVERIFY2(!plain.isEmpty() && plain.size() == printed.size(), qPrintable(m_cups->log()));
        const QPointF shift = moved ? QPointF(-0.2 * 72, -0.1 * 72) : QPointF();
        for (qsizetype i = 0; i < plain.size(); ++i) {
            QCOMPARE(printed[i].text, plain[i].text);
            const QPointF off = printed[i].box.topLeft() - plain[i].box.topLeft();
            QVERIFY2(
                qAbs(off.x() - shift.x()) <= 0.1 && qAbs(off.y() - shift.y()) <= 0.1,
                qPrintable(
                    QStringLiteral("%1 moved by %2, %3 pt").arg(printed[i].text).arg(off.x()).arg(off.y())));
        }
    }

private:
    std::unique_ptr<PrivateCups> m_cups;
    qsizetype m_printed = 0; // PDFs the queue has written so far
};

QTEST_MAIN(TestCupsPrinting)
#include "tst_cupsprinting.moc"
