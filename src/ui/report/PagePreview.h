#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QSizeF>

#include <functional>
#include <list>

class QPainter;

// The pages of a document in one column on a grey ground, scrolled
// continuously. Only the pages in sight are painted, each into an image kept
// in a small cache, so a document of any length opens at once and holds a
// few pages in memory, never all of them. The document is a page count, a
// paper size and a callback that paints one page; the widget knows nothing
// of what is on the pages.
class PagePreview : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // Paints page `pageIndex` (from 0) with the painter's origin at the
    // page's top left corner, `dotsPerInch` painter units to the inch. It may
    // throw QuorvaneError or any std::exception: the page is then shown blank.
    using PagePainter = std::function<void(QPainter &painter, int pageIndex, double dotsPerInch)>;

    enum class ZoomMode { Custom, FitToWidth, FitInView };

    // Grey space around each page, in logical pixels.
    static constexpr int Margin = 10;
    // Pages kept painted besides those in sight.
    static constexpr int CachedPages = 6;
    static constexpr double MinimumZoom = 0.05;
    static constexpr double MaximumZoom = 4.0;

    explicit PagePreview(QWidget *parent = nullptr);
    ~PagePreview() override;

    // Shows a new document from its first page. A count below 1, an empty
    // paper or no painter leaves the preview empty.
    void setDocument(int pageCount, QSizeF pageSizeInches, PagePainter painter);
    void clearDocument();
    int pageCount() const { return m_pageCount; }

    // From 1: the page under the middle of the view, or the nearest one; 0
    // without a document.
    int currentPage() const { return m_currentPage; }
    // Clamped to the document; brings that page's top to the top of the view.
    void setCurrentPage(int page);

    // 1 is true size at the screen's logical resolution.
    double zoomFactor() const { return m_zoom; }
    ZoomMode zoomMode() const { return m_zoomMode; }
    // Zooming by a factor ends a fit mode; a fit mode holds across resizes.
    void setZoomFactor(double factor);
    void zoomIn(double factor = 1.1);
    void zoomOut(double factor = 1.1);
    void fitToWidth();
    void fitInView();

signals:
    void currentPageChanged(int page);
    // A new document or a new scale.
    void previewChanged();
    // The first page of a document that could not be painted.
    void pageFailed(int pageIndex, const QString &description);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct CachedPage
    {
        int index;
        QImage image;
    };

    double pixelsPerInch() const;
    double fittingZoom(ZoomMode mode) const;
    void applyZoom(double factor, ZoomMode mode);
    void layOut();
    void updateScrollBars();
    qint64 stride() const { return m_pageHeight + Margin; }
    qint64 documentHeight() const;
    qint64 pageTop(int index) const { return Margin + index * stride(); }
    qint64 verticalOffset() const;
    int horizontalOffset() const;
    QRect pageRect(int index) const;
    int pageNearest(qint64 y) const;
    void followScroll();
    void setCurrent(int page);
    QImage pageImage(int index, int firstShown, int lastShown);
    QImage paintPage(int index);
    void dropCache();

    int m_pageCount = 0;
    QSizeF m_pageInches;
    PagePainter m_painter;
    double m_zoom = 1.0;
    ZoomMode m_zoomMode = ZoomMode::FitToWidth;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    // Document pixels per step of the vertical scroll bar: more than 1 only
    // when the column is too tall for the bar's int range.
    qint64 m_scrollUnit = 1;
    int m_currentPage = 0;
    bool m_placing = false;
    bool m_failureReported = false;
    std::list<CachedPage> m_cache; // most recently shown first
};
