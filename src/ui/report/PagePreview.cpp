/*
 * Shows a paged document as one vertical column of page images on a grey ground and paints the
 * pages on demand through a callback. setDocument stores the count, the paper size in inches and
 * the painter. layOut turns the inches and the zoom into page pixels and scroll ranges. paintEvent
 * works out which pages meet the view and gets each from pageImage, which serves it from a
 * most-recently-used list or paints it with paintPage. Vertical positions are 64-bit document
 * pixels, mapped onto the int scroll bar through m_scrollUnit. m_placing stops scrolling done in
 * code from moving the current page, which those callers then set themselves.
 */
#include "ui/report/PagePreview.h"

#include "core/common/QuorvaneError.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

namespace {

const QColor GroundColour{128, 128, 128};
const QColor ShadowColour{64, 64, 64};
const QColor FrameColour{32, 32, 32};
constexpr int ShadowOffset = 3;
// Document pixels per arrow step; the vertical bar divides this by the scroll unit.
constexpr int ScrollStep = 20;

// A scroll bar holds an int. Ten thousand pages at a high zoom already come
// near that, so a taller column is scrolled in steps of several pixels: the
// bar never goes beyond this many steps.
constexpr qint64 MaximumScrollSteps = qint64(1) << 30;

// Painted pages beyond this are let go even when fewer than CachedPages are
// kept (pages at a high zoom are tens of megabytes each); pages in sight are
// always kept.
constexpr qint64 CacheBytes = qint64(96) << 20;

} // namespace

PagePreview::PagePreview(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("preview"));
    setFocusPolicy(Qt::StrongFocus);
    // The bar always there keeps the width steady, so fitting to the width
    // cannot make the bar come and go and the scale with it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // paintEvent fills every exposed rect with the ground colour first, so Qt need not clear the
    // viewport.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    layOut();
}

PagePreview::~PagePreview() = default;

void PagePreview::setDocument(int pageCount, QSizeF pageSizeInches, PagePainter painter)
{
    if (pageCount < 1 || pageSizeInches.isEmpty() || !painter) {
        clearDocument();
        return;
    }
    // Cached images belong to the previous document.
    dropCache();
    m_pageCount = pageCount;
    m_pageInches = pageSizeInches;
    m_painter = std::move(painter);
    m_failureReported = false;
    // m_placing holds while the bars are reset, so their changes do not move the current page; the
    // page is set to 1 afterwards.
    m_placing = true;
    // A fit mode is worked out again for the new paper, and a custom zoom is kept.
    if (m_zoomMode != ZoomMode::Custom)
        m_zoom = fittingZoom(m_zoomMode);
    layOut();
    verticalScrollBar()->setValue(0);
    // The horizontal bar starts centred; when the column is narrower than the view,
    // horizontalOffset ignores the bar anyway.
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum() / 2);
    m_placing = false;
    setCurrent(1);
    emit previewChanged();
}

void PagePreview::clearDocument()
{
    dropCache();
    m_pageCount = 0;
    m_pageInches = QSizeF();
    m_painter = nullptr;
    m_placing = true;
    layOut();
    m_placing = false;
    setCurrent(0);
    emit previewChanged();
}

void PagePreview::setCurrentPage(int page)
{
    if (m_pageCount == 0)
        return;
    // A page outside the document is clamped (0 becomes 1). The bar value rounds down, so with a
    // unit above 1 the view may start a few pixels above the page.
    page = std::clamp(page, 1, m_pageCount);
    m_placing = true;
    verticalScrollBar()->setValue(int(pageTop(page - 1) / m_scrollUnit));
    m_placing = false;
    setCurrent(page);
    viewport()->update();
}

void PagePreview::setZoomFactor(double factor)
{
    applyZoom(factor, ZoomMode::Custom);
}

void PagePreview::zoomIn(double factor)
{
    applyZoom(m_zoom * factor, ZoomMode::Custom);
}

void PagePreview::zoomOut(double factor)
{
    applyZoom(m_zoom / factor, ZoomMode::Custom);
}

void PagePreview::fitToWidth()
{
    applyZoom(fittingZoom(ZoomMode::FitToWidth), ZoomMode::FitToWidth);
}

void PagePreview::fitInView()
{
    applyZoom(fittingZoom(ZoomMode::FitInView), ZoomMode::FitInView);
}

double PagePreview::pixelsPerInch() const
{
    // For example, 96 logical dpi at zoom 1.5 gives 144 pixels to the inch.
    return logicalDpiX() * m_zoom;
}

double PagePreview::fittingZoom(ZoomMode mode) const
{
    if (mode == ZoomMode::Custom || m_pageInches.isEmpty())
        return m_zoom;
    // For example, a viewport 836 wide leaves 816 of room; an 8.27 inch page at 96 dpi gives 816 /
    // 794 = 1.028. FitInView also takes the height ratio and keeps the smaller of the two. Both
    // axes use the horizontal dpi.
    const QSize room = viewport()->size() - QSize(2 * Margin, 2 * Margin);
    double zoom = room.width() / (m_pageInches.width() * logicalDpiX());
    if (mode == ZoomMode::FitInView)
        zoom = std::min(zoom, room.height() / (m_pageInches.height() * logicalDpiX()));
    return zoom;
}

void PagePreview::applyZoom(double factor, ZoomMode mode)
{
    // NaN and infinity are ignored; every other factor is clamped to 0.05 to 4.0.
    if (!std::isfinite(factor))
        return;
    factor = std::clamp(factor, MinimumZoom, MaximumZoom);
    m_zoomMode = mode;
    // The comparison comes after the clamp, so zooming past a limit sets the mode but emits
    // nothing.
    const bool changed = factor != m_zoom;

    // The page in sight stays in sight: the view keeps its place on the
    // current page, in proportion, and its middle across the column.
    const int anchor = std::max(m_currentPage, 1) - 1;
    // This is the view top's depth into the anchor page's stride, as a fraction: offset 600 over a
    // page top of 510 with stride 1000 gives 0.09, which is restored as 0.09 of the new stride.
    const double down = m_pageCount ? double(verticalOffset() - pageTop(anchor)) / stride() : 0;
    const int oldWidth = m_pageWidth + 2 * Margin;
    // This is the view's middle as a fraction of the old column width.
    const double across = double(horizontalOffset() + viewport()->width() / 2.0) / oldWidth;

    m_zoom = factor;
    m_placing = true;
    layOut();
    if (m_pageCount) {
        // The new top is kept at 0 or above, converted to bar steps and capped at INT_MAX.
        const qint64 top = std::max<qint64>(0, pageTop(anchor) + qRound64(down * stride()));
        verticalScrollBar()->setValue(int(std::min<qint64>(top / m_scrollUnit, INT_MAX)));
        const int width = m_pageWidth + 2 * Margin;
        horizontalScrollBar()->setValue(qRound(across * width - viewport()->width() / 2.0));
    }
    m_placing = false;
    if (changed)
        emit previewChanged();
}

void PagePreview::layOut()
{
    int width = 0;
    int height = 0;
    if (m_pageCount) {
        // Each page is at least one pixel each way even at the smallest zoom; with no document
        // both sizes are 0.
        width = std::max(1, qRound(m_pageInches.width() * pixelsPerInch()));
        height = std::max(1, qRound(m_pageInches.height() * pixelsPerInch()));
    }
    // A change of page size drops the cached images, and an unchanged size keeps them.
    if (width != m_pageWidth || height != m_pageHeight)
        dropCache();
    m_pageWidth = width;
    m_pageHeight = height;
    updateScrollBars();
    viewport()->update();
}

void PagePreview::updateScrollBars()
{
    const QSize view = viewport()->size();
    const qint64 total = documentHeight();
    // The unit is ceil(total / 2^30) and never less than 1.
    m_scrollUnit = std::max<qint64>(1, (total + MaximumScrollSteps - 1) / MaximumScrollSteps);
    const qint64 below = std::max<qint64>(0, total - view.height());
    QScrollBar *vertical = verticalScrollBar();
    // The range rounds up so the last pixels can be reached; verticalOffset caps the overshoot.
    vertical->setRange(0, int((below + m_scrollUnit - 1) / m_scrollUnit));
    vertical->setPageStep(std::max(1, int(view.height() / m_scrollUnit)));
    vertical->setSingleStep(std::max(1, int(ScrollStep / m_scrollUnit)));

    QScrollBar *horizontal = horizontalScrollBar();
    const int width = m_pageCount ? m_pageWidth + 2 * Margin : 0;
    horizontal->setRange(0, std::max(0, width - view.width()));
    horizontal->setPageStep(std::max(1, view.width()));
    horizontal->setSingleStep(ScrollStep);
}

qint64 PagePreview::documentHeight() const
{
    // The top margin, then each page's height plus the margin below it.
    return m_pageCount ? Margin + m_pageCount * stride() : 0;
}

qint64 PagePreview::verticalOffset() const
{
    const qint64 furthest = std::max<qint64>(0, documentHeight() - viewport()->height());
    // Because of the rounding up, value times unit can pass the furthest offset, so it is capped.
    return std::min(verticalScrollBar()->value() * m_scrollUnit, furthest);
}

int PagePreview::horizontalOffset() const
{
    const int width = m_pageWidth + 2 * Margin;
    const int view = viewport()->width();
    // A column narrower than the view stands in its middle.
    return width <= view ? -(view - width) / 2 : horizontalScrollBar()->value();
}

QRect PagePreview::pageRect(int index) const
{
    return QRect(Margin - horizontalOffset(), int(pageTop(index) - verticalOffset()), m_pageWidth,
                 m_pageHeight);
}

int PagePreview::pageNearest(qint64 y) const
{
    // Each page owns half the gap above and below it.
    const qint64 index = (y - Margin / 2) / stride();
    return int(std::clamp<qint64>(index, 0, m_pageCount - 1));
}

void PagePreview::followScroll()
{
    if (m_placing || m_pageCount == 0)
        return;
    // The current page follows the page under the middle of the view.
    setCurrent(pageNearest(verticalOffset() + viewport()->height() / 2) + 1);
}

void PagePreview::setCurrent(int page)
{
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    emit currentPageChanged(page);
}

void PagePreview::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), GroundColour);
    if (m_pageCount == 0)
        return;
    const qint64 top = verticalOffset();
    // These are pages whose stride band meets the view; one extra page at an edge can be included,
    // and the intersect test below skips it.
    const int first = int(std::clamp<qint64>((top - Margin) / stride(), 0, m_pageCount - 1));
    const int last =
        int(std::clamp<qint64>((top + viewport()->height() - Margin) / stride(), 0, m_pageCount - 1));
    for (int index = first; index <= last; ++index) {
        const QRect page = pageRect(index);
        if (!page.intersects(event->rect()) || !page.intersects(viewport()->rect()))
            continue;
        // The shadow is drawn first, offset by 3 pixels, so the page covers all of it but a strip
        // at the right and bottom.
        painter.fillRect(page.translated(ShadowOffset, ShadowOffset), ShadowColour);
        painter.drawImage(page.topLeft(), pageImage(index, first, last));
        painter.setPen(FrameColour);
        painter.setBrush(Qt::NoBrush);
        // Moving the top left out by one pixel puts the 1-pixel frame just outside the page image.
        painter.drawRect(page.adjusted(-1, -1, 0, 0));
    }
}

QImage PagePreview::pageImage(int index, int firstShown, int lastShown)
{
    // Only the front image is checked, because any change of ratio drops them all together.
    if (!m_cache.empty() && m_cache.front().image.devicePixelRatio() != viewport()->devicePixelRatioF())
        dropCache(); // moved to a screen of another pixel ratio
    auto found = std::find_if(m_cache.begin(), m_cache.end(),
                              [index](const CachedPage &page) { return page.index == index; });
    if (found != m_cache.end()) {
        // splice moves the hit to the front without copying and keeps the list in order of use.
        m_cache.splice(m_cache.begin(), m_cache, found);
        return m_cache.front().image;
    }
    m_cache.push_front({index, paintPage(index)});

    const auto shown = [&](const CachedPage &page) {
        return page.index >= firstShown && page.index <= lastShown;
    };
    // The limit is at least CachedPages, and more when more pages are in sight at once.
    const size_t limit = std::max<size_t>(CachedPages, size_t(lastShown - firstShown + 1));
    qint64 bytes = 0;
    for (const CachedPage &page : m_cache)
        bytes += page.image.sizeInBytes();
    // The loop walks from the least recent page toward the front and erases pages not in sight
    // until both the count and the bytes are within bounds. The front page, just painted, is never
    // visited, and pages in sight stay even over budget.
    for (auto it = std::prev(m_cache.end()); it != m_cache.begin();) {
        if (m_cache.size() <= limit && bytes <= CacheBytes)
            break;
        auto previous = std::prev(it);
        if (!shown(*it)) {
            bytes -= it->image.sizeInBytes();
            m_cache.erase(it);
        }
        it = previous;
    }
    return m_cache.front().image;
}

QImage PagePreview::paintPage(int index)
{
    const qreal ratio = viewport()->devicePixelRatioF();
    // The image is sized in device pixels: 816 x 1056 at ratio 1.5 gives 1224 x 1584.
    QImage image(QSize(qCeil(m_pageWidth * ratio), qCeil(m_pageHeight * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QString failure;
    bool failed = false;
    {
        // The painter is scoped so it ends before the image is filled again or returned.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        try {
            // Exceptions of other types pass out of paintPage.
            m_painter(painter, index, pixelsPerInch());
        } catch (const QuorvaneError &error) {
            failed = true;
            failure = error.description();
        } catch (const std::exception &error) {
            failed = true;
            failure = QString::fromLocal8Bit(error.what());
        }
    }
    if (failed) {
        // Half a page would pass for a whole one.
        image.fill(Qt::white);
        if (!m_failureReported) {
            // Only the first failure of a document is told; setDocument resets the flag.
            m_failureReported = true;
            // Told after the paint: whoever listens may well open a message
            // box, which must not run inside a paint event.
            QMetaObject::invokeMethod(
                this, [this, index, failure] { emit pageFailed(index, failure); }, Qt::QueuedConnection);
        }
    }
    return image;
}

void PagePreview::dropCache()
{
    m_cache.clear();
}

void PagePreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A fit mode is applied again on resize, and that lays out as well. Otherwise the layout
    // follows the new viewport size and the current page is worked out again.
    if (m_zoomMode != ZoomMode::Custom && m_pageCount) {
        applyZoom(fittingZoom(m_zoomMode), m_zoomMode);
        return;
    }
    layOut();
    followScroll();
}

void PagePreview::scrollContentsBy(int, int)
{
    // The offsets are not used: paintEvent derives everything from the bar values.
    viewport()->update();
    followScroll();
}

void PagePreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // These keys move by whole pages and are clamped at either end; without a document
    // setCurrentPage does nothing.
    case Qt::Key_PageDown: setCurrentPage(m_currentPage + 1); break;
    case Qt::Key_PageUp: setCurrentPage(m_currentPage - 1); break;
    case Qt::Key_Home: setCurrentPage(1); break;
    case Qt::Key_End: setCurrentPage(m_pageCount); break;
    // Other keys go to the scroll area, and only the handled keys are accepted here.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void PagePreview::wheelEvent(QWheelEvent *event)
{
    // Without Ctrl the wheel scrolls. With Ctrl each event zooms by 1.1 once, in the direction of
    // its vertical delta, whatever its size.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta > 0)
        zoomIn();
    else if (delta < 0)
        zoomOut();
    event->accept();
}
