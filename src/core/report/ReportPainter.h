#pragma once

#include "core/report/RenderedReport.h"

#include <QString>

class QPagedPaintDevice;
class QPainter;

// Paints laid-out pages: on a printer, a PDF or a preview. Positions are
// from the paper's edge (full page, no margins), at their true size.
namespace ReportPainter {

// Sets the report's page on the device and paints pages `firstPage` to
// `lastPage` (from 1; 0 for all). Throws QuorvaneError when the device
// cannot be painted on or the range holds no page.
void paint(const RenderedReport &report, QPagedPaintDevice &device, int firstPage = 0, int lastPage = 0);

// Paints one page with `painter` on a device of the given resolution.
void paintPage(QPainter &painter, const RenderedReport::Page &page, double dpiX, double dpiY);

// Writes the pages to a PDF file. Throws QuorvaneError when it cannot.
void writePdf(const RenderedReport &report, const QString &path, int firstPage = 0, int lastPage = 0);

// The pages `firstPage` to `lastPage` select, as indexes from 0. Throws
// QuorvaneError when they select none.
std::pair<qsizetype, qsizetype> pageRange(const RenderedReport &report, int firstPage, int lastPage);

} // namespace ReportPainter
