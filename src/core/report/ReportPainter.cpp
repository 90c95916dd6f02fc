#include "core/report/ReportPainter.h"

#include "core/common/QuorvaneError.h"
#include "core/common/WholeFile.h"
#include "core/common/Units.h"
#include "core/report/PageFeed.h"
#include "core/report/Report.h"
#include "core/report/ReportErrors.h"

#include <QDir>
#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

namespace ReportPainter {

namespace {

// Pages are laid out in twips; from here on the painter takes them in those
// units, whatever the device's own resolution.
void paintInTwips(QPainter &painter, double dpiX, double dpiY)
{
    painter.scale(dpiX / Units::TwipsPerInch, dpiY / Units::TwipsPerInch);
}

} // namespace

std::pair<qsizetype, qsizetype> pageRange(ReportPages &pages, int firstPage, int lastPage)
{
    if (firstPage <= 1 && lastPage <= 0)
        return {0, -1};
    const qsizetype count = pages.count();
    const qsizetype first = firstPage <= 0 ? 0 : firstPage - 1;
    const qsizetype last = lastPage <= 0 ? count - 1 : qMin<qsizetype>(lastPage - 1, count - 1);
    if (first > last)
        throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("Report"),
                            QStringLiteral("The report has %1 page(s); pages %2 to %3 hold none of them.")
                                .arg(count)
                                .arg(firstPage)
                                .arg(lastPage));
    return {first, last};
}

qsizetype pagesIn(ReportPages &pages, std::pair<qsizetype, qsizetype> range)
{
    const auto [first, last] = range;
    return last >= 0 ? last - first + 1 : pages.count() - first;
}

void paintPage(QPainter &painter, const RenderedReport::Page &page, double dpiX, double dpiY)
{
    PagePainter().paint(painter, page, dpiX, dpiY);
}

void PagePainter::paint(QPainter &painter, const RenderedReport::Page &page, double dpiX, double dpiY)
{
    painter.save();
    // Items are in twips; fonts are sized in points against the device's
    // own resolution, so undo the scale for them. A preview's image paints
    // at the zoom's resolution, which is not the image's own.
    paintInTwips(painter, dpiX, dpiY);
    const double fontScale = Units::TwipsPerInch / painter.device()->logicalDpiY();
    painter.setBrush(Qt::NoBrush);
    // Neighbouring items mostly share a font: resolving it again for each
    // was a good part of painting a form.
    std::optional<ReportFont> current;
    // Shaped text goes out as one glyph run for each stretch of items in
    // one font and colour: the PDF engine sets up its font, colour and
    // text object once for the stretch instead of once for every item.
    // Nothing else is painted in between, so what overlaps stays in order.
    const ReportFont *runFont = nullptr;
    QColor runColor;
    QList<quint32> runGlyphs;
    QList<QPointF> runPositions;
    const auto paintRun = [&] {
        if (runGlyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(rawFont(*runFont));
        run.setGlyphIndexes(runGlyphs);
        run.setPositions(runPositions);
        painter.setPen(runColor);
        painter.drawGlyphRun(QPointF(), run);
        runGlyphs.clear();
        runPositions.clear();
    };
    for (const DisplayItem &item : page) {
        switch (item.kind) {
        case DisplayItem::Kind::Text: {
            if (item.tooWide && !m_tooWide.contains(item.objectName))
                m_tooWide.append(item.objectName);
            // The glyph run would draw one line under or through the whole
            // stretch, gaps included.
            if (item.glyphs && !item.font.underline && !item.font.strikeout) {
                if (!runGlyphs.isEmpty() && (runColor != item.color || !(*runFont == item.font)))
                    paintRun();
                runFont = &item.font;
                runColor = item.color;
                runGlyphs.append(item.glyphs->indexes);
                // The text engine starts a line on a 64th of a unit; so do
                // the glyphs, which then land exactly where it puts them.
                const QPointF origin(qRound(item.baseline.x() * 64) / 64.0, item.baseline.y());
                for (const QPointF &position : item.glyphs->positions)
                    runPositions.append(origin + position);
                break;
            }
            paintRun();
            if (!current || !(*current == item.font)) {
                QFont font = item.font.toFont();
                font.setPointSizeF(item.font.size * fontScale);
                painter.setFont(font);
                current = item.font;
            }
            painter.setPen(item.color);
            painter.drawText(item.baseline, item.text);
            break;
        }
        case DisplayItem::Kind::Line:
            paintRun();
            painter.setPen(QPen(item.color, item.lineWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case DisplayItem::Kind::Box:
            paintRun();
            painter.setPen(QPen(item.color, item.lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.drawRect(item.rect);
            break;
        }
    }
    paintRun();
    painter.restore();
}

// The layout shaped the glyphs in the font's own face at 1440 dots to the
// inch; painter units are twips, so the face is sized in twips.
const QRawFont &PagePainter::rawFont(const ReportFont &font)
{
    for (const auto &[known, raw] : m_fonts)
        if (known == font)
            return raw;
    QRawFont raw = QRawFont::fromFont(font.toFont());
    raw.setPixelSize(font.size * Units::TwipsPerPoint);
    return m_fonts.emplace_back(font, raw).second;
}

QStringList paint(ReportPages pages, QPagedPaintDevice &device, int firstPage, int lastPage,
                  const Progress &progress, const QTransform &correction, const PageDecoration &decoration)
{
    const auto range = pageRange(pages, firstPage, lastPage);
    // A caller that shows progress wants the whole to measure it against.
    const qsizetype total = progress ? pagesIn(pages, range) : -1;
    if (!device.setPageLayout(pages.sheet().pageLayout()))
        throw QuorvaneError(ReportErrors::PrintFailed, QStringLiteral("Report"),
                            QStringLiteral("The page of the report cannot be set on the output."));
    PageFeed feed(std::move(pages), range.first, range.second);
    QPainter painter;
    if (!painter.begin(&device))
        throw QuorvaneError(ReportErrors::PrintFailed, QStringLiteral("Report"),
                            QStringLiteral("The output cannot be painted on."));
    QStringList tooWide = paintFeed(feed, painter, device, total, progress, correction, decoration);
    painter.end();
    return tooWide;
}

QStringList paintFeed(PageFeed &feed, QPainter &painter, QPagedPaintDevice &device, qsizetype total,
                      const Progress &progress, const QTransform &correction, const PageDecoration &decoration)
{
    RenderedReport::Page page;
    PagePainter pagePainter;
    PagePainter overPainter; // its "###" are no figures of the report
    for (qsizetype done = 0; feed.next(page); ++done) {
        if (done > 0)
            device.newPage();
        painter.setWorldTransform(correction);
        if (!decoration.underlay.isNull()) {
            painter.save();
            paintInTwips(painter, device.logicalDpiX(), device.logicalDpiY());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(decoration.underlayRect, decoration.underlay);
            painter.restore();
        }
        pagePainter.paint(painter, page, device.logicalDpiX(), device.logicalDpiY());
        if (!decoration.overlay.isEmpty())
            overPainter.paint(painter, decoration.overlay, device.logicalDpiX(), device.logicalDpiY());
        if (progress)
            progress(done + 1, total);
    }
    return pagePainter.tooWide();
}

QStringList writePdf(const Report &report, const QString &path, int firstPage, int lastPage,
                     const QTransform &correction, const PageDecoration &decoration)
{
    const auto cannotWrite = [&] {
        return QuorvaneError(
            ReportErrors::CannotWrite, QStringLiteral("Report"),
            QStringLiteral("The PDF file \"%1\" cannot be written.").arg(QDir::toNativeSeparators(path)));
    };
    ReportPages pages = report.pages();
    pageRange(pages, firstPage, lastPage); // before a file is made
    // Pages are laid out while the file is written, so a run can fail half
    // way: the file appears only whole, and a file of that name stays as it
    // was until then.
    WholeFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw QuorvaneError(ReportErrors::CannotWrite, QStringLiteral("Report"), file.errorString());
    QStringList tooWide;
    {
        QPdfWriter writer(&file);
        writer.setResolution(int(Units::TwipsPerInch));
        writer.setCreator(QStringLiteral("Quorvane"));
        try {
            tooWide = paint(std::move(pages), writer, firstPage, lastPage, {}, correction, decoration);
        } catch (const QuorvaneError &error) {
            file.cancel();
            if (error.number() != ReportErrors::PrintFailed)
                throw;
            throw cannotWrite();
        }
    }
    if (file.size() == 0) {
        file.cancel();
        throw cannotWrite();
    }
    if (!file.commit())
        throw QuorvaneError(ReportErrors::CannotWrite, QStringLiteral("Report"), file.errorString());
    return tooWide;
}

} // namespace ReportPainter
