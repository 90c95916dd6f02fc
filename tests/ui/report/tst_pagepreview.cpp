/*
 * Checks PagePreview, a scrolling column of pages that it paints on demand through a painter
 * callback and caches. Each test opens a FakeDocument, whose painter fills page n with colourOf(n)
 * and logs the index and dots per inch it was asked for. The test then grabs the viewport and
 * reads pages back from its pixels with pageAt or pageNearest. The log shows which pages were
 * painted and how often, so a test can tell a cached page from a repainted one. A preview is sized
 * and shown with showAt, and usually fitted, before a grab is taken.
 */
#include "core/common/QuorvaneError.h"
#include "ui/report/PagePreview.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <stdexcept>

namespace {

// Every page is filled with a colour of its own, so a pixel of the screen
// tells which page is shown there. Green is always odd and blue above a
// floor, which no grey of the preview (ground, shadow, frame, white) is.
constexpr int BlueFloor = 64;

// Red holds the index mod 256, green holds the next seven bits as an odd number, and blue holds
// the rest above BlueFloor; index 1000 gives (232, 7, 64).
QColor colourOf(int index)
{
    return QColor(index % 256, 2 * ((index / 256) % 128) + 1, BlueFloor + index / 32768);
}

// The index of the page painted at `at`, or -1 where no page is.
int pageAt(const QImage &shot, QPoint at)
{
    // The point is in logical pixels; scaling it by the device pixel ratio reads the same spot on
    // a high-density screen.
    const QColor c = shot.pixelColor(at * shot.devicePixelRatio());
    // Rejects an even green and any blue outside the 191 values colourOf can give, so greys and
    // blended edges read as no page.
    if (c.green() % 2 == 0 || c.blue() < BlueFloor || c.blue() > BlueFloor + 190)
        return -1;
    // Inverts colourOf: (232, 7, 64) gives 232 + 256 * 3 = 1000, and (127, 27, 247) gives 127 +
    // 3328 + 32768 * 183 = 5,999,999, the last of six million pages.
    return c.red() + 256 * (c.green() / 2) + 32768 * (c.blue() - BlueFloor);
}

// The page nearest to `at` up or down its column, or -1 in a column without
// a page.
int pageNearest(const QImage &shot, QPoint at)
{
    // Height in logical pixels, to match the points pageAt takes.
    const int height = int(shot.height() / shot.devicePixelRatio());
    // Spreads out one pixel at a time and tries above before below, so a point in the gap between
    // two pages goes to the nearer page, or to the upper one on a tie; at distance zero the same
    // row is tried twice.
    for (int distance = 0; distance < height; ++distance) {
        for (int y : {at.y() - distance, at.y() + distance}) {
            if (y < 0 || y >= height)
                continue;
            if (const int page = pageAt(shot, {at.x(), y}); page >= 0)
                return page;
        }
    }
    return -1;
}

// Counts the pixels of exactly `colour` along row y, which measures how wide a page was drawn.
int pixelsOfRow(const QImage &shot, int y, const QColor &colour)
{
    int count = 0;
    for (int x = 0; x < shot.width(); ++x)
        count += shot.pixelColor(x, y) == colour;
    return count;
}

// Counts down column x, which measures how tall a page was drawn.
int pixelsOfColumn(const QImage &shot, int x, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        count += shot.pixelColor(x, y) == colour;
    return count;
}

// A document that paints each page in its colour and records what it was
// asked for. `failure` makes every page throw after it has painted.
struct FakeDocument
{
    // Program throws the application's own error type and Other throws a standard exception, so
    // both kinds of failure reach the preview.
    enum class Failure { None, Program, Other };

    // By default 2000 letter pages, so a page fitted to the width is taller than a 320-pixel view.
    int pages = 2000;
    QSizeF inches{8.5, 11};
    // Added to every index before colouring, so a second document's pages can be told from the
    // first one's.
    int firstColour = 0;
    Failure failure = Failure::None;
    // Indices in the order the painter was called, with repeats kept.
    QList<int> asked;
    QList<double> dotsPerInch;

    // The lambda captures this, so the preview must not paint after this FakeDocument is gone.
    PagePreview::PagePainter painter()
    {
        return [this](QPainter &painter, int index, double dpi) {
            asked << index;
            dotsPerInch << dpi;
            // A pixel over, so that no edge of the page is a blend of colours
            // whatever the rounding of its size.
            painter.fillRect(QRectF(0, 0, inches.width() * dpi + 1, inches.height() * dpi + 1),
                             colourOf(firstColour + index));
            // Throws only after filling the page, so a white page on screen shows that the preview
            // dropped what was painted.
            if (failure == Failure::Program)
                throw QuorvaneError(20525, QStringLiteral("Report"),
                                    QStringLiteral("Page cannot be laid out"));
            if (failure == Failure::Other)
                throw std::runtime_error("out of fonts");
        };
    }

    // Each call hands the preview a fresh painter; calling it again on the same preview replaces
    // the document.
    void open(PagePreview &preview) { preview.setDocument(pages, inches, painter()); }
};

QImage shot(PagePreview &preview)
{
    // Grabbing the viewport makes it paint, so each shot is also what drives calls into the
    // painter.
    return preview.viewport()->grab().toImage();
}

// The middle of the view as the preview takes it (QRect::center() is a
// pixel short of it on an even size).
QPoint middle(const PagePreview &preview)
{
    const QSize size = preview.viewport()->size();
    return {size.width() / 2, size.height() / 2};
}

void showAt(PagePreview &preview, QSize size)
{
    // Resizes before showing, so the first layout already has this size; waiting for exposure lets
    // later grabs see a laid-out window.
    preview.resize(size);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
}

} // namespace

class TestPagePreview : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheFirstPageOnly()
    {
        PagePreview preview;
        FakeDocument document;
        document.open(preview);
        showAt(preview, {420, 320});
        preview.fitToWidth();
        const QImage first = shot(preview);

        QCOMPARE(preview.pageCount(), 2000);
        QCOMPARE(preview.currentPage(), 1);
        QCOMPARE(pageAt(first, middle(preview)), 0);
        // A fitted letter page is taller than the view: nothing but it.
        QCOMPARE(QSet<int>(document.asked.begin(), document.asked.end()), QSet<int>{0});

        // A second grab of the same view must take the page from the cache and make no further
        // call to the painter.
        const qsizetype painted = document.asked.size();
        shot(preview);
        QCOMPARE(document.asked.size(), painted);
    }

    // `asked` is what setCurrentPage is given and `shown` is the page it settles on: numbers out
    // of range are clamped to 1..2000.
    void setCurrentPageShowsThatPage_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("shown");
        QTest::newRow("first") << 1 << 1;
        QTest::newRow("middle") << 1000 << 1000;
        QTest::newRow("last") << 2000 << 2000;
        QTest::newRow("past the end") << 5000 << 2000;
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -3 << 1;
    }

    void setCurrentPageShowsThatPage()
    {
        QFETCH(int, asked);
        QFETCH(int, shown);
        PagePreview preview;
        FakeDocument document;
        document.open(preview);
        showAt(preview, {420, 320});
        preview.fitToWidth();
        shot(preview);
        // Clears the log, so only the pages painted for the move are counted.
        document.asked.clear();
        QSignalSpy moved(&preview, &PagePreview::currentPageChanged);

        preview.setCurrentPage(asked);
        const QImage image = shot(preview);

        QCOMPARE(preview.currentPage(), shown);
        QCOMPARE(pageAt(image, middle(preview)), shown - 1);
        // Its top at the top of the view.
        QCOMPARE(pageAt(image, {middle(preview).x(), 1}), shown - 1);
        // The preview already sits on page 1, so asking for 1, 0 or -3 changes nothing and must
        // emit no signal; every other row emits once with the new page.
        QCOMPARE(moved.size(), shown == 1 ? 0 : 1);
        if (shown != 1) {
            QCOMPARE(moved.last().at(0).toInt(), shown);
            QVERIFY(document.asked.contains(shown - 1));
        }
        // The page fills the view from its top, so at most it and the page below it are painted.
        QVERIFY(QSet<int>(document.asked.begin(), document.asked.end()).size() <= 2);
    }

    void cachedPagesAreNotPaintedAgain()
    {
        PagePreview preview;
        FakeDocument document;
        document.open(preview);
        showAt(preview, {420, 320});
        preview.fitToWidth();

        // Going back and forth over four pages paints each of them once, in the order they were
        // first shown.
        for (int page : {1, 2, 3, 4, 3, 2, 1, 4}) {
            preview.setCurrentPage(page);
            shot(preview);
        }
        QCOMPARE(document.asked, (QList<int>{0, 1, 2, 3}));

        // Many pages later the first has been let go: the cache is bounded.
        for (int page = 5; page <= 5 + PagePreview::CachedPages; ++page) {
            preview.setCurrentPage(page);
            shot(preview);
        }
        document.asked.clear();
        preview.setCurrentPage(1);
        shot(preview);
        // Page 1 is painted again, and only page 1.
        QCOMPARE(document.asked, QList<int>{0});
    }

    // `place` sets the scroll bar as a fraction of its maximum; halfway allows a page either side
    // of 1000 for rounding.
    void currentPageIsThePageInTheMiddle_data()
    {
        QTest::addColumn<double>("place"); // of the scroll bar's range
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::newRow("top") << 0.0 << 1 << 1;
        QTest::newRow("halfway") << 0.5 << 999 << 1001;
        QTest::newRow("bottom") << 1.0 << 2000 << 2000;
    }

    void currentPageIsThePageInTheMiddle()
    {
        QFETCH(double, place);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        PagePreview preview;
        FakeDocument document;
        document.open(preview);
        showAt(preview, {420, 320});
        preview.fitToWidth();
        // Starting at page 700 makes every row move the current page, so exactly one
        // currentPageChanged is expected.
        preview.setCurrentPage(700);
        QSignalSpy moved(&preview, &PagePreview::currentPageChanged);

        QScrollBar *bar = preview.verticalScrollBar();
        bar->setValue(qRound(bar->maximum() * place));

        const int page = preview.currentPage();
        QVERIFY2(page >= lowest && page <= highest, qPrintable(QString::number(page)));
        // The middle may fall between two pages, so the nearest page up or down the column is
        // taken.
        QCOMPARE(pageNearest(shot(preview), middle(preview)), page - 1);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.last().at(0).toInt(), page);
    }

    // Page Up on page 1 and Page Down on page 2000 leave the page as it is; Home and End jump to
    // the ends.
    void keysMoveByPage_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("page");
        QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << 2;
        QTest::newRow("page down twice") << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown} << 3;
        QTest::newRow("page up at the first") << QList<int>{Qt::Key_PageUp} << 1;
        QTest::newRow("end") << QList<int>{Qt::Key_End} << 2000;
        QTest::newRow("end, page up") << QList<int>{Qt::Key_End, Qt::Key_PageUp} << 1999;
        QTest::newRow("end, page down") << QList<int>{Qt::Key_End, Qt::Key_PageDown} << 2000;
        QTest::newRow("end, home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 1;
    }

    void keysMoveByPage()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, page);
        PagePreview preview;
        FakeDocument document;
        document.open(preview);
        showAt(preview, {420, 320});
        preview.fitToWidth();

        for (int key : keys)
            QTest::keyClick(&preview, Qt::Key(key));

        QCOMPARE(preview.currentPage(), page);
        QCOMPARE(pageAt(shot(preview), middle(preview)), page - 1);
    }

    void zoomFactorSetsTheScale_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("half") << 0.5;
        QTest::newRow("true size") << 1.0;
        QTest::newRow("one and a half") << 1.5;
    }

    void zoomFactorSetsTheScale()
    {
        QFETCH(double, zoom);
        PagePreview preview;
        FakeDocument document;
        // A 2 by 1.5 inch page, so at a given dpi it is 2 * dpi pixels wide.
        document.inches = {2, 1.5};
        document.open(preview);
        showAt(preview, {420, 320});
        shot(preview);
        // The spy starts after the first grab, so only the change of zoom is counted.
        QSignalSpy changed(&preview, &PagePreview::previewChanged);

        preview.setZoomFactor(zoom);
        // Brings the top of the page into view, so row 2 crosses it.
        preview.setCurrentPage(1);
        const QImage image = shot(preview);

        // The painter must be given the screen's logical dpi times the zoom; at 96 dpi and zoom
        // 0.5 that is 48, and the page is then 96 pixels wide.
        const double dpi = preview.logicalDpiX() * zoom;
        QCOMPARE(preview.zoomFactor(), zoom);
        QCOMPARE(preview.zoomMode(), PagePreview::ZoomMode::Custom);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!document.dotsPerInch.isEmpty());
        QCOMPARE(document.dotsPerInch.last(), dpi);
        const int width = pixelsOfRow(image, 2, colourOf(0));
        // Allows one pixel for rounding.
        QVERIFY2(qAbs(width - 2 * dpi) <= 1, qPrintable(QString::number(width)));
    }

    void zoomingKeepsThePageAndComesBack()
    {
        PagePreview preview;
        FakeDocument document;
        document.open(preview);
        showAt(preview, {420, 320});
        preview.fitToWidth();
        preview.setCurrentPage(50);
        // The factor fitToWidth chose; one zoom in followed by one zoom out must return to it.
        const double fitted = preview.zoomFactor();

        preview.zoomIn();
        QVERIFY(preview.zoomFactor() > fitted);
        QCOMPARE(preview.zoomMode(), PagePreview::ZoomMode::Custom);
        // Zooming keeps the current page in the middle of the view.
        QCOMPARE(preview.currentPage(), 50);
        QCOMPARE(pageAt(shot(preview), middle(preview)), 49);

        preview.zoomOut();
        QCOMPARE(preview.zoomFactor(), fitted);
        preview.zoomOut();
        QVERIFY(preview.zoomFactor() < fitted);
        QCOMPARE(preview.currentPage(), 50);

        // Control and the wheel zoom; the wheel alone scrolls.
        const double before = preview.zoomFactor();
        const QPointF at = middle(preview);
        // An angle delta of 120 is one notch of the wheel upward, here with Control held.
        QWheelEvent up(at, preview.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(preview.viewport(), &up);
        QVERIFY(preview.zoomFactor() > before);
        const double zoomed = preview.zoomFactor();
        const int scrolled = preview.verticalScrollBar()->value();
        // One notch down with no modifier: the view scrolls toward later pages and the zoom stays
        // the same.
        QWheelEvent down(at, preview.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(preview.viewport(), &down);
        QCOMPARE(preview.zoomFactor(), zoomed);
        QVERIFY(preview.verticalScrollBar()->value() > scrolled);
    }

    void fitModesHoldAcrossResizes_data()
    {
        QTest::addColumn<PagePreview::ZoomMode>("mode");
        QTest::newRow("fit to width") << PagePreview::ZoomMode::FitToWidth;
        QTest::newRow("fit in view") << PagePreview::ZoomMode::FitInView;
    }

    void fitModesHoldAcrossResizes()
    {
        QFETCH(PagePreview::ZoomMode, mode);
        PagePreview preview;
        FakeDocument document;
        document.open(preview);
        showAt(preview, {420, 320});
        if (mode == PagePreview::ZoomMode::FitToWidth)
            preview.fitToWidth();
        else
            preview.fitInView();

        // The first size is the one the preview was shown at; the view then widens and then grows
        // tall, so both the width and the height get to be the limit.
        for (QSize size : {QSize(420, 320), QSize(640, 300), QSize(300, 700)}) {
            preview.resize(size);
            preview.setCurrentPage(1);
            const QImage image = shot(preview);
            // The room a fitted page may take: the viewport less Margin on each side.
            const QSize room = preview.viewport()->size() - QSize(2, 2) * PagePreview::Margin;
            const int width = pixelsOfRow(image, 2, colourOf(0));
            // Measures the height down the middle of the page, which starts Margin from the left
            // edge.
            const int height = pixelsOfColumn(image, room.width() / 2 + PagePreview::Margin, colourOf(0));
            const QString seen = QStringLiteral("%1 x %2 in %3 x %4")
                                     .arg(width)
                                     .arg(height)
                                     .arg(room.width())
                                     .arg(room.height());
            QCOMPARE(preview.zoomMode(), mode);
            if (mode == PagePreview::ZoomMode::FitToWidth) {
                // Fit to width fills the width of the room, within a pixel.
                QVERIFY2(qAbs(width - room.width()) <= 1, qPrintable(seen));
            } else {
                // Fit in view keeps the page inside the room, touching at least one pair of its
                // sides.
                QVERIFY2(width <= room.width() + 1 && height <= room.height() + 1, qPrintable(seen));
                QVERIFY2(qAbs(width - room.width()) <= 1 || qAbs(height - room.height()) <= 1,
                         qPrintable(seen));
            }
        }

        // A zoom by factor ends the fit.
        preview.zoomIn();
        const double zoomed = preview.zoomFactor();
        // zoomIn has set the mode to Custom, so a resize must leave the factor as it is.
        preview.resize(500, 500);
        QCOMPARE(preview.zoomFactor(), zoomed);
    }

    void aPageThatThrowsIsBlank_data()
    {
        // Each row gives the description that pageFailed must carry for that kind of failure.
        QTest::addColumn<FakeDocument::Failure>("failure");
        QTest::addColumn<QString>("description");
        QTest::newRow("program failure") << FakeDocument::Failure::Program << "Page cannot be laid out";
        QTest::newRow("other failure") << FakeDocument::Failure::Other << "out of fonts";
    }

    void aPageThatThrowsIsBlank()
    {
        QFETCH(FakeDocument::Failure, failure);
        QFETCH(QString, description);
        PagePreview preview;
        FakeDocument document;
        document.failure = failure;
        QSignalSpy failed(&preview, &PagePreview::pageFailed);
        document.open(preview);
        // The preview is sized and moved to page 3 before it is shown, so its first paint is of
        // the failing page.
        preview.resize(420, 320);
        preview.fitToWidth();
        preview.setCurrentPage(3);
        showAt(preview, {420, 320});

        // The colour painted before the throw is discarded: a failed page shows white.
        QCOMPARE(shot(preview).pixelColor(middle(preview)), QColor(Qt::white));
        // pageFailed is checked only after the event loop has run.
        QCoreApplication::processEvents();
        QCOMPARE(failed.size(), 1);
        // The arguments are the zero-based page index, 2 for page 3, and then the error's
        // description.
        QCOMPARE(failed.first().at(0).toInt(), 2);
        QCOMPARE(failed.first().at(1).toString(), description);

        // Once per document, however many pages fail.
        for (int page : {4, 5, 6}) {
            preview.setCurrentPage(page);
            shot(preview);
        }
        QCoreApplication::processEvents();
        QCOMPARE(failed.size(), 1);

        // Opening a document again, even the same one, allows another report, and its first page,
        // index 0, fails at once.
        document.open(preview);
        shot(preview);
        QCoreApplication::processEvents();
        QCOMPARE(failed.size(), 2);
        QCOMPARE(failed.last().at(0).toInt(), 0);
    }

    void documentsReplaceAndClear()
    {
        PagePreview preview;
        FakeDocument first;
        first.open(preview);
        showAt(preview, {420, 320});
        preview.fitToWidth();
        preview.setCurrentPage(10);
        shot(preview);

        // Another document, from its first page, none of the last one's
        // pictures left.
        FakeDocument second;
        second.pages = 3;
        // Colours from index 5000 on cannot be mistaken for any of the first document's 2000
        // pages.
        second.firstColour = 5000;
        QSignalSpy changed(&preview, &PagePreview::previewChanged);
        second.open(preview);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(preview.pageCount(), 3);
        QCOMPARE(preview.currentPage(), 1);
        // 5000 is the second document's page 0, so none of the first document's cached pictures is
        // shown.
        QCOMPARE(pageAt(shot(preview), middle(preview)), 5000);

        preview.clearDocument();
        first.asked.clear();
        second.asked.clear();
        const QImage empty = shot(preview);
        QCOMPARE(preview.pageCount(), 0);
        QCOMPARE(preview.currentPage(), 0);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(pageAt(empty, middle(preview)), -1);
        // The middle shows the same ground as a corner, so nothing is drawn there.
        QCOMPARE(empty.pixelColor(middle(preview)), empty.pixelColor(2, 2));
        preview.setCurrentPage(2);
        QCOMPARE(preview.currentPage(), 0);
        // Neither painter is called once the document is cleared, even when a page is asked for.
        QVERIFY(first.asked.isEmpty() && second.asked.isEmpty());

        // What cannot be shown is shown as no document.
        second.pages = 0;
        second.open(preview);
        QCOMPARE(preview.pageCount(), 0);
        QCOMPARE(preview.currentPage(), 0);
    }

    // Six million pages at the highest zoom are billions of pixels tall,
    // beyond a scroll bar's int: every page must still be reachable.
    void aColumnTallerThanTheScrollBarReachesEveryPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("first") << 1;
        QTest::newRow("middle") << 3'000'000;
        QTest::newRow("last but one") << 5'999'999;
        QTest::newRow("last") << 6'000'000;
    }

    void aColumnTallerThanTheScrollBarReachesEveryPage()
    {
        QFETCH(int, page);
        PagePreview preview;
        FakeDocument document;
        document.pages = 6'000'000;
        // One-inch pages keep each picture small while the column still outgrows the scroll bar.
        document.inches = {1, 1};
        document.open(preview);
        showAt(preview, {420, 320});
        preview.setZoomFactor(PagePreview::MaximumZoom);

        // The jump must land on exactly this page, even though the scroll bar cannot hold its
        // offset.
        preview.setCurrentPage(page);
        QCOMPARE(preview.currentPage(), page);
        QCOMPARE(pageAt(shot(preview), middle(preview)), page - 1);

        QScrollBar *bar = preview.verticalScrollBar();
        // The maximum of the bar must still reach the end of the column, with the last page in the
        // middle of the view.
        bar->setValue(bar->maximum());
        QCOMPARE(preview.currentPage(), 6'000'000);
        QCOMPARE(pageAt(shot(preview), middle(preview)), 5'999'999);
    }
};

QTEST_MAIN(TestPagePreview)
#include "tst_pagepreview.moc"
