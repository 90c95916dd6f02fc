/*
 * Qt Test cases for backdrops, scanned or PDF pictures of a paper form laid under a format.
 * BackdropFit turns two clicked points, or a stated resolution, into a BackdropPlacement: pixels
 * per inch on each axis and the paper position, in inches, of the scan's top-left pixel.
 * BackdropScan reads a PNG, JPEG or PDF page into image bytes with a suffix, size and resolution.
 * BackdropStore copies those bytes into the office's Backdrops folder and keeps a tbl_Backdrop row
 * for each format serial number. The helpers in the anonymous namespace build images, formats,
 * files and PDFs in temporary folders, and each test makes its own TestOffice.
 */
#include "core/common/QuorvaneError.h"
#include "core/formats/BackdropPlacement.h"
#include "core/formats/BackdropScan.h"
#include "core/formats/BackdropStore.h"
#include "core/formats/FormatEditing.h"
#include "core/formats/FormatStore.h"
#include "support/TestOffice.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Encodes a white image of the given size in the given format, and returns the encoded file's
// bytes with the resolution stored in them.
QByteArray imageBytes(const char *kind, QSize size, double dotsPerInch)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Qt stores resolution per metre, so 40 dots per inch becomes qRound(40 / 0.0254) =
    // qRound(1574.8) = 1575 dots per metre.
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, kind);
    return bytes;
}

// Saves a format with a single field row, Name1, one inch from the left and two inches down, and
// returns the serial number FormatStore::create gave it.
int addFormat(const TestOffice &office, const QString &name)
{
    Format f;
    f.header.name = name;
    FieldRow row;
    row.code = QStringLiteral("Name1");
    row.left = Length::inches(1);
    row.top = Length::inches(2);
    f.rows = {row};
    return FormatStore(office.db()).create(f);
}

// Returns an empty string when the file cannot be opened or is only partly written, so callers
// check isEmpty before using the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// A form sent as a PDF: two Letter pages, each with a black inch-wide bar
// where `bars` puts it (inches from the page's corner).
QString pdfForm(const QTemporaryDir &dir, const QList<QRectF> &bars)
{
    // The name is fixed, so a second call in the same folder overwrites the earlier PDF.
    const QString path = dir.filePath(QStringLiteral("form.pdf"));
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF());
    // At 300 dots per inch every inch becomes 300 units, so the bar (1, 1, 1, 0.5) is painted at
    // (300, 300, 300, 150).
    writer.setResolution(300);
    QPainter painter(&writer);
    for (qsizetype i = 0; i < bars.size(); ++i) {
        // A new page is started before every bar but the first, so there is one page per bar.
        if (i > 0)
            writer.newPage();
        const QRectF &r = bars[i];
        painter.fillRect(QRectF(r.x() * 300, r.y() * 300, r.width() * 300, r.height() * 300), Qt::black);
    }
    // An unfinished painter yields an empty path, which the callers check.
    return painter.end() ? path : QString();
}

} // namespace

class TestBackdrop : public QObject
{
    Q_OBJECT

private slots:
    // Two clicked points and where they are on the paper give the scale of
    // each axis and where the scan's corner lies; both points then land
    // exactly on their paper positions.
    void twoPointScale_data()
    {
        QTest::addColumn<QPointF>("pixel1");
        QTest::addColumn<QPointF>("pixel2");
        QTest::addColumn<QPointF>("paper1");
        QTest::addColumn<QPointF>("paper2");
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scaleY");
        QTest::addColumn<QPointF>("offset");

        // 1200 pixels across 6 inches and 1800 pixels down 9 inches both give 200; the offset is 1
        // − 200/200 = 0.
        QTest::newRow("200 dpi from the paper's corner")
            << QPointF(200, 200) << QPointF(1400, 2000) << QPointF(1, 1) << QPointF(7, 10) << 200.0 << 200.0
            << QPointF(0, 0);
        // The offset is 1 − 100/200 = 0.5 across and 1 − 50/200 = 0.75 down, so the scan's corner
        // lies inside the paper.
        QTest::newRow("scan fed in late and to the right")
            << QPointF(100, 50) << QPointF(1300, 1850) << QPointF(1, 1) << QPointF(7, 10) << 200.0 << 200.0
            << QPointF(0.5, 0.75);
        // The two axes are scaled apart: 1800 / 6 = 300 across and 2610 / 9 = 290 down.
        QTest::newRow("scanner stretches one axis")
            << QPointF(300, 290) << QPointF(2100, 2900) << QPointF(1, 1) << QPointF(7, 10) << 300.0 << 290.0
            << QPointF(0, 0);
        // 600 / 6 = 100 and 900 / 9 = 100; pixel (0, 0) sits at paper (2, 3), so that is the
        // offset.
        QTest::newRow("cropped scan starts inside the paper")
            << QPointF(0, 0) << QPointF(600, 900) << QPointF(2, 3) << QPointF(8, 12) << 100.0 << 100.0
            << QPointF(2, 3);
        // The same two points given in the other order must give the same fit.
        QTest::newRow("points clicked bottom right first")
            << QPointF(1400, 2000) << QPointF(200, 200) << QPointF(7, 10) << QPointF(1, 1) << 200.0 << 200.0
            << QPointF(0, 0);
    }

    void twoPointScale()
    {
        QFETCH(QPointF, pixel1);
        QFETCH(QPointF, pixel2);
        QFETCH(QPointF, paper1);
        QFETCH(QPointF, paper2);
        QFETCH(double, scaleX);
        QFETCH(double, scaleY);
        QFETCH(QPointF, offset);

        // The four points are passed in the order pixel1, pixel2, paper1, paper2; a good fit
        // returns a placement with an empty refusal.
        const BackdropFit::Outcome out = BackdropFit::fromTwoPoints({pixel1, pixel2, paper1, paper2});
        QVERIFY2(out.placement, qPrintable(out.refusal));
        QVERIFY(out.refusal.isEmpty());
        QCOMPARE(out.placement->pixelsPerInchX, scaleX);
        QCOMPARE(out.placement->pixelsPerInchY, scaleY);
        // The offsets are checked within 1e-9 rather than with QCOMPARE, because several expected
        // offsets are 0, where a relative comparison is of no use.
        QVERIFY(qAbs(out.placement->offsetX - offset.x()) < 1e-9);
        QVERIFY(qAbs(out.placement->offsetY - offset.y()) < 1e-9);
        // Mapping each clicked pixel back through sheetPoint must land on the paper point it was
        // clicked for.
        for (const auto &[pixel, paper] : {std::pair{pixel1, paper1}, std::pair{pixel2, paper2}}) {
            const QPointF landed = out.placement->sheetPoint(pixel);
            QVERIFY2(qAbs(landed.x() - paper.x()) < 1e-9 && qAbs(landed.y() - paper.y()) < 1e-9,
                     qPrintable(QStringLiteral("%1,%2").arg(landed.x()).arg(landed.y())));
        }
    }

    void twoPointRefusals_data()
    {
        QTest::addColumn<QPointF>("pixel1");
        QTest::addColumn<QPointF>("pixel2");
        QTest::addColumn<QPointF>("paper1");
        QTest::addColumn<QPointF>("paper2");
        QTest::addColumn<QString>("says");

        // The same point twice, points with no distance across, and points only half an inch
        // across are all refused with text that says apart.
        QTest::newRow("one point twice") << QPointF(200, 200) << QPointF(200, 200) << QPointF(1, 1)
                                         << QPointF(1, 1) << "apart";
        QTest::newRow("on one line down the page")
            << QPointF(200, 200) << QPointF(200, 2000) << QPointF(1, 1) << QPointF(1, 10) << "apart";
        QTest::newRow("half an inch across") << QPointF(200, 200) << QPointF(300, 2000) << QPointF(1, 1)
                                             << QPointF(1.5, 10) << "apart";
        // When paper x falls while pixel x rises, the scan would be mirrored, so the fit is
        // refused with text that says across; the next row does the same for down.
        QTest::newRow("mirrored across") << QPointF(200, 200) << QPointF(1400, 2000) << QPointF(7, 1)
                                         << QPointF(1, 10) << "across";
        QTest::newRow("mirrored down") << QPointF(200, 200) << QPointF(1400, 2000) << QPointF(1, 10)
                                       << QPointF(7, 1) << "down";
        // Millimetres typed where inches belong give a scale a scan never has.
        QTest::newRow("millimetres typed") << QPointF(200, 200) << QPointF(1400, 2000) << QPointF(25.4, 25.4)
                                           << QPointF(177.8, 254) << "outside";
        // 30000 pixels over 6 inches is 5000 per inch, again outside the range.
        QTest::newRow("far beyond a scanner") << QPointF(0, 0) << QPointF(30000, 30000) << QPointF(1, 1)
                                              << QPointF(7, 10) << "outside";
    }

    void twoPointRefusals()
    {
        QFETCH(QPointF, pixel1);
        QFETCH(QPointF, pixel2);
        QFETCH(QPointF, paper1);
        QFETCH(QPointF, paper2);
        QFETCH(QString, says);

        const BackdropFit::Outcome out = BackdropFit::fromTwoPoints({pixel1, pixel2, paper1, paper2});
        // A refusal returns no placement, and its text must contain the expected word.
        QVERIFY(!out.placement);
        QVERIFY2(out.refusal.contains(says), qPrintable(out.refusal));
    }

    void resolution_data()
    {
        QTest::addColumn<double>("dpiX");
        QTest::addColumn<double>("dpiY");
        QTest::addColumn<bool>("placed");
        QTest::newRow("300") << 300.0 << 300.0 << true;
        QTest::newRow("200 by 100") << 200.0 << 100.0 << true;
        // A resolution of 0 counts as none stated, so no placement is made.
        QTest::newRow("none stated") << 0.0 << 0.0 << false;
        // One axis at 9600 is enough to refuse the whole placement.
        QTest::newRow("one axis absurd") << 300.0 << 9600.0 << false;
    }

    void resolution()
    {
        QFETCH(double, dpiX);
        QFETCH(double, dpiY);
        QFETCH(bool, placed);
        const auto placement = BackdropFit::fromResolution(dpiX, dpiY);
        QCOMPARE(bool(placement), placed);
        if (placement)
            QCOMPARE(*placement, (BackdropPlacement{0, 0, dpiX, dpiY}));
    }

    // The scan is copied into the office under a name made from the
    // format's serial number, whatever the clerk's file was called, and its
    // placement reads back as stored; moving, hiding, replacing and
    // removing it keep file and row in step.
    void storageRoundTrip()
    {
        TestOffice office;
        const int srNo = addFormat(office, QStringLiteral("ISSUE A"));
        QTemporaryDir outside;
        // The clerk's file name has spaces in it; the stored name must not depend on it.
        const QString scanPath =
            writeFile(outside, QStringLiteral("scan of form.png"), imageBytes("PNG", {340, 440}, 40));
        QVERIFY(!scanPath.isEmpty());

        const BackdropScan scan = BackdropScan::read(scanPath);
        QCOMPARE(scan.suffix, QStringLiteral("png"));
        QCOMPARE(scan.size, QSize(340, 440));
        QCOMPARE(scan.dotsPerInchX, 40.0);

        BackdropStore store(office.db(), office.dir());
        // A negative offset and unequal scales check that each field is stored and read back
        // unchanged.
        const BackdropPlacement placed{0.25, -0.5, 40, 41};
        const Backdrop stored = store.attach(srNo, scan, placed);
        // The stored name is Format, then the serial number, then the scan's suffix.
        QCOMPARE(stored.image, QStringLiteral("Format%1.png").arg(srNo));
        const QString file = office.path(QStringLiteral("Backdrops/Format%1.png").arg(srNo));
        QVERIFY(QFileInfo(file).isFile());
        // The copied file must not be readable by group or others.
        QCOMPARE(QFileInfo(file).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        QCOMPARE(store.find(srNo), std::optional<Backdrop>(stored));
        QCOMPARE(store.image(stored).size(), QSize(340, 440));
        // The store of another connection on the same office finds it too.
        QCOMPARE(BackdropStore(office.db()).find(srNo), std::optional<Backdrop>(stored));

        const BackdropPlacement nudged{0.35, -0.4, 40, 41};
        // place replaces the placement and the shown flag; false hides the backdrop.
        store.place(srNo, nudged, false);
        const auto moved = store.find(srNo);
        QVERIFY(moved);
        QCOMPARE(moved->placement, nudged);
        QVERIFY(!moved->shown);

        // A JPEG in its place leaves no PNG behind.
        QTemporaryDir second;
        const BackdropScan jpeg = BackdropScan::read(writeFile(second, "s.jpg", imageBytes("JPEG", {50, 60}, 50)));
        QCOMPARE(jpeg.suffix, QStringLiteral("jpg"));
        // Attaching a JPEG over a PNG removes the old file and makes the backdrop shown again.
        store.attach(srNo, jpeg, placed);
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(store.find(srNo)->image, QStringLiteral("Format%1.jpg").arg(srNo));
        QVERIFY(store.find(srNo)->shown);

        // remove deletes both the row and the file, leaving the Backdrops folder empty.
        store.remove(srNo);
        QVERIFY(!store.find(srNo));
        QVERIFY(QDir(office.path(QStringLiteral("Backdrops"))).isEmpty());
    }

    // A format deleted takes its backdrop along: the next format given the
    // same serial number starts bare.
    void deletedFormatForgetsItsBackdrop()
    {
        TestOffice office;
        const int srNo = addFormat(office, QStringLiteral("ISSUE A"));
        BackdropStore store(office.db(), office.dir());
        // fromBytes builds a scan from bytes in memory, under the given name, with no file behind
        // it.
        store.attach(srNo, BackdropScan::fromBytes(imageBytes("PNG", {10, 10}, 100), "scan"),
                     BackdropPlacement{0, 0, 100, 100});
        FormatStore(office.db()).remove(srNo);
        // The deleted format held the largest serial number, so the new format is given the same
        // one.
        QCOMPARE(addFormat(office, QStringLiteral("ISSUE B")), srNo);
        QVERIFY(!store.find(srNo));
    }

    // An office whose upgrade has not made the table yet has no backdrops,
    // and a row edited to name a file outside the folder is not followed.
    void missingTableOrForeignNameReadsAsNone()
    {
        TestOffice office;
        const int srNo = addFormat(office, QStringLiteral("ISSUE A"));
        // The row names a file outside the Backdrops folder, and find must report no backdrop for
        // it.
        office.exec("INSERT INTO tbl_Backdrop (FormatSrNo, Image, OffsetX, OffsetY, ScaleX, ScaleY, Shown) "
                    "VALUES (?, '../Data.mdb', 0, 0, 100, 100, 1)",
                    {srNo});
        QVERIFY(!BackdropStore(office.db()).find(srNo));
        office.exec("DROP TABLE tbl_Backdrop");
        // With tbl_Backdrop dropped, find still answers none, and forget must not throw either.
        QVERIFY(!BackdropStore(office.db()).find(srNo));
        BackdropStore::forget(office.db(), srNo);
    }

    // A page of a PDF becomes a PNG that says its resolution, so the page
    // lies at its true size: its bar where the PDF put it, paper elsewhere.
    void pdfPageBecomesAPicture_data()
    {
        QTest::addColumn<int>("page");   // from 0
        QTest::addColumn<QRectF>("bar"); // inches
        QTest::newRow("first page") << 0 << QRectF(1, 1, 1, 0.5);
        QTest::newRow("second page") << 1 << QRectF(5, 8, 1, 0.5);
    }
    void pdfPageBecomesAPicture()
    {
        QFETCH(int, page);
        QFETCH(QRectF, bar);
        QTemporaryDir dir;
        const QString pdf = pdfForm(dir, {QRectF(1, 1, 1, 0.5), QRectF(5, 8, 1, 0.5)});
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(BackdropScan::pdfPageCount(pdf), 2);
        const BackdropScan scan = BackdropScan::read(pdf, page);
        QCOMPARE(scan.suffix, QStringLiteral("png"));
        // 8.5 × 150 = 1275 and 11 × 150 = 1650.
        QCOMPARE(scan.size, QSize(1275, 1650)); // 8.5 x 11 in at 150 dots to the inch
        QCOMPARE(scan.dotsPerInchX, BackdropScan::PdfDotsPerInch);
        QCOMPARE(scan.dotsPerInchY, BackdropScan::PdfDotsPerInch);

        TestOffice office;
        const int srNo = addFormat(office, QStringLiteral("ISSUE PDF"));
        BackdropStore store(office.db(), office.dir());
        // The PDF page states its resolution, so fromResolution alone places it at the paper's
        // corner.
        const auto placed = BackdropFit::fromResolution(scan.dotsPerInchX, scan.dotsPerInchY);
        QVERIFY(placed);
        const Backdrop stored = store.attach(srNo, scan, *placed);
        QCOMPARE(stored.image, QStringLiteral("Format%1.png").arg(srNo));
        const QImage image =
            QImage(store.imagePath(stored), "PNG").convertToFormat(QImage::Format_Grayscale8);
        QCOMPARE(image.size(), scan.size);
        const auto grey = [&](double x, double y) {
            // Turns inches into pixels at 150 per inch and reads the grey level, 0 for black and
            // 255 for white.
            return qGray(image.pixel(qRound(x * 150), qRound(y * 150)));
        };
        // Inside the bar, and a tenth of an inch beyond each of its edges.
        QVERIFY(grey(bar.center().x(), bar.center().y()) < 40);
        // Points 0.03 inch inside the bar's corners must be dark, which shows the bar is not
        // shifted.
        QVERIFY(grey(bar.left() + 0.03, bar.top() + 0.03) < 40);
        QVERIFY(grey(bar.right() - 0.03, bar.bottom() - 0.03) < 40);
        // Points 0.1 inch beyond each edge must be near white, which shows the bar is not
        // enlarged.
        QVERIFY(grey(bar.left() - 0.1, bar.center().y()) > 215);
        QVERIFY(grey(bar.right() + 0.1, bar.center().y()) > 215);
        QVERIFY(grey(bar.center().x(), bar.top() - 0.1) > 215);
        QVERIFY(grey(bar.center().x(), bar.bottom() + 0.1) > 215);
        // The other page's bar is not on this one.
        const QPointF other = page == 0 ? QPointF(5.5, 8.25) : QPointF(1.5, 1.25);
        QVERIFY(grey(other.x(), other.y()) > 215);
    }

    void pdfPageRefusals()
    {
        QTemporaryDir dir;
        const QString pdf = pdfForm(dir, {QRectF(1, 1, 1, 0.5)});
        try {
            // The page index counts from 0, so 1 asks for a second page; the message counts from 1
            // and gives the page count.
            BackdropScan::read(pdf, 1);
            QFAIL("read a page the PDF lacks");
        } catch (const QuorvaneError &error) {
            QVERIFY2(error.description().contains(QLatin1String("the PDF has no page 2; it has 1.")),
                     qPrintable(error.description()));
        }
        // Not a PDF: no pages to choose from, and nothing said.
        QCOMPARE(BackdropScan::pdfPageCount(writeFile(dir, "scan.png", imageBytes("PNG", {10, 10}, 100))), 0);
        QVERIFY_THROWS_EXCEPTION(QuorvaneError,
                                 BackdropScan::pdfPageCount(writeFile(dir, "cut.pdf", "%PDF-1.4\n")));
    }

    // The grid editor's Save As gives the copy the scan under its own name;
    // a scan whose image is lost is not copied, and the copy is saved all
    // the same.
    void saveAsCopiesTheScan_data()
    {
        QTest::addColumn<bool>("imageLost");
        QTest::newRow("scan kept") << false;
        QTest::newRow("image lost") << true;
    }
    void saveAsCopiesTheScan()
    {
        QFETCH(bool, imageLost);
        TestOffice office;
        const int srNo = addFormat(office, QStringLiteral("ISSUE A"));
        BackdropStore store(office.db(), office.dir());
        const BackdropPlacement placed{0.25, -0.1, 150, 151};
        const Backdrop original = store.attach(
            srNo, BackdropScan::fromBytes(imageBytes("JPEG", {60, 40}, 150), "scan"), placed, false);
        if (imageLost)
            QVERIFY(QFile::remove(store.imagePath(original)));

        FormatStore formats(office.db());
        FormatEditing editing(formats);
        HeaderInput input;
        input.name = QStringLiteral("ISSUE A");
        input.topMargin = input.leftMargin = input.quantity = input.amount = QStringLiteral("0");
        const EditOutcome copy =
            editing.gridSaveAs(input, QStringLiteral("ISSUE B"), formats.fieldRows(srNo), srNo);
        QVERIFY(copy.done() && copy.created);
        // The copy is created with an empty message even when the scan could not be copied.
        QVERIFY2(copy.message.isEmpty(), qPrintable(copy.message));
        const std::optional<Backdrop> copied = store.find(copy.srNo);
        QCOMPARE(copied.has_value(), !imageLost);
        if (imageLost)
            return;
        QCOMPARE(*copied,
                 (Backdrop{copy.srNo, QStringLiteral("Format%1.jpg").arg(copy.srNo), placed, false}));
        QCOMPARE(store.imageBytes(*copied), store.imageBytes(original));
        // A copy of a copy starts from the copy's own file.
        QVERIFY(QFile::remove(store.imagePath(original)));
        // With the original's file gone, copying from the copy back to srNo can only read the
        // copy's file; it succeeds and names the file after srNo again.
        QVERIFY(store.copy(copy.srNo, srNo));
        QCOMPARE(store.find(srNo)->image, original.image);
    }

    void scanRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        QTest::newRow("damaged PDF") << "form.pdf" << QByteArray("%PDF-1.4\n%\xe2\xe3\n1 0 obj\n")
                                     << "the PDF does not open";
        QTest::newRow("text named .png")
            << "form.png" << QByteArray("not an image") << "not a PNG, JPEG or PDF";
        // Only the first 60 bytes of a valid PNG are kept, so the file starts like a PNG but does
        // not decode.
        QTest::newRow("cut-off PNG") << "form.png" << imageBytes("PNG", {100, 100}, 100).left(60) << "does not read";
        QTest::newRow("folder") << "folder" << QByteArray() << "no such file";
    }

    void scanRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // An empty byte array stands for the folder case: a directory is made where the file would
        // be.
        if (bytes.isEmpty())
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(!writeFile(dir, name, bytes).isEmpty());
        try {
            BackdropScan::read(path);
            QFAIL("refused nothing");
        } catch (const QuorvaneError &error) {
            QVERIFY2(error.description().contains(says), qPrintable(error.description()));
        }
    }

    // A link where the office's folder of scans belongs is not written through.
    void linkedFolderIsRefused()
    {
        TestOffice office;
        const int srNo = addFormat(office, QStringLiteral("ISSUE A"));
        QTemporaryDir elsewhere;
        // The Backdrops folder is replaced by a link to another temporary folder before any scan
        // is stored.
        QVERIFY(QFile::link(elsewhere.path(), office.path(QStringLiteral("Backdrops"))));
        BackdropStore store(office.db(), office.dir());
        QVERIFY_THROWS_EXCEPTION(QuorvaneError,
                                 store.attach(srNo, BackdropScan::fromBytes(imageBytes("PNG", {10, 10}, 100), "s"),
                                              BackdropPlacement{0, 0, 100, 100}));
        // Nothing may be written through the link, and no row may be left behind.
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        QVERIFY(!store.find(srNo));
    }
};

QTEST_MAIN(TestBackdrop)
#include "tst_backdrop.moc"
