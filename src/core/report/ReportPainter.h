#pragma once

#include "core/report/RenderedReport.h"
#include "core/report/ReportPages.h"

#include <QImage>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <functional>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class PageFeed;
class Report;

// Paints laid-out pages: on a printer, a PDF or a preview. Positions are
// from the paper's edge (full page, no margins), at their true size.
namespace ReportPainter {

// What a proof paints on every page beside the report's own items, in
// twips from the paper's edge and through the same correction: a picture
// under them and items over them. Empty for every real print.
struct PageDecoration
{
    QImage underlay;
    QRectF underlayRect;
    RenderedReport::Page overlay;

    bool isEmpty() const { return underlay.isNull() && overlay.isEmpty(); }
};

// Pages painted so far and the pages to paint in all.
using Progress = std::function<void(qsizetype done, qsizetype total)>;

// The pages `firstPage` to `lastPage` select (from 1; 0 for the first or
// the last page), as indexes from 0. Only a range that names pages needs
// the run counted; "to the end" is then -1. Throws QuorvaneError when the
// range selects no page.
std::pair<qsizetype, qsizetype> pageRange(ReportPages &pages, int firstPage, int lastPage);
// How many pages a range from pageRange holds; counts the run when it runs
// to the end.
qsizetype pagesIn(ReportPages &pages, std::pair<qsizetype, qsizetype> range);

// Sets the report's page on the device and paints the pages `firstPage` to
// `lastPage` (from 1; 0 for all), each laid out while the one before is
// painted. Throws QuorvaneError when the device cannot be painted on or the
// range holds no page. `correction`, in device units, is applied to every
// page before it is painted: a printer's calibration (none by default).
// Returns the names of the objects that printed a figure as "###" (too wide
// for its column), each once.
QStringList paint(ReportPages pages, QPagedPaintDevice &device, int firstPage = 0, int lastPage = 0,
                  const Progress &progress = {}, const QTransform &correction = {},
                  const PageDecoration &decoration = {});

// Paints the feed's pages with a painter begun on the device, a new page
// before each but the first, telling `progress` after each, each page
// through `correction`, each with `decoration`. Returns what paint() returns.
QStringList paintFeed(PageFeed &feed, QPainter &painter, QPagedPaintDevice &device, qsizetype total,
                      const Progress &progress, const QTransform &correction = {},
                      const PageDecoration &decoration = {});

// Paints one page with `painter`, `dpiX` and `dpiY` painter units to the
// inch: the device's resolution, or what a preview's zoom makes of it.
void paintPage(QPainter &painter, const RenderedReport::Page &page, double dpiX, double dpiY);

// Paints pages one after another as paintPage does, keeping the fonts that
// the pages share. Those fonts belong to the thread that made them: one
// PagePainter serves one thread.
class PagePainter
{
public:
    void paint(QPainter &painter, const RenderedReport::Page &page, double dpiX, double dpiY);
    // The objects painted so far whose figure did not fit ("###"), each once.
    const QStringList &tooWide() const { return m_tooWide; }

private:
    const QRawFont &rawFont(const ReportFont &font);

    std::vector<std::pair<ReportFont, QRawFont>> m_fonts;
    QStringList m_tooWide;
};

// Writes the pages to a PDF file, through `correction` (in units of
// Units::TwipsPerInch to the inch, the file's resolution). Throws
// QuorvaneError when it cannot. Returns what paint() returns.
QStringList writePdf(const Report &report, const QString &path, int firstPage = 0, int lastPage = 0,
                     const QTransform &correction = {}, const PageDecoration &decoration = {});

} // namespace ReportPainter
