#include "core/report/ReportPainter.h"

#include "core/common/QuorvaneError.h"
#include "core/common/Units.h"
#include "core/report/PageFeed.h"
#include "core/report/Report.h"
#include "core/report/ReportErrors.h"

#include <QDir>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <optional>

namespace ReportPainter {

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
    painter.save();
    // Items are in twips; fonts are sized in points against the device's
    // own resolution, so undo the scale for them. A preview's image paints
    // at the zoom's resolution, which is not the image's own.
    painter.scale(dpiX / Units::TwipsPerInch, dpiY / Units::TwipsPerInch);
    const double fontScale = Units::TwipsPerInch / painter.device()->logicalDpiY();
    painter.setBrush(Qt::NoBrush);
    // Neighbouring items mostly share a font: resolving it again for each
    // was a good part of painting a form.
    std::optional<ReportFont> current;
    for (const DisplayItem &item : page) {
        switch (item.kind) {
        case DisplayItem::Kind::Text: {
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
            painter.setPen(QPen(item.color, item.lineWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case DisplayItem::Kind::Box:
            painter.setPen(QPen(item.color, item.lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.drawRect(item.rect);
            break;
        }
    }
    painter.restore();
}

void paint(ReportPages pages, QPagedPaintDevice &device, int firstPage, int lastPage, const Progress &progress)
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
    paintFeed(feed, painter, device, total, progress);
    painter.end();
}

void paintFeed(PageFeed &feed, QPainter &painter, QPagedPaintDevice &device, qsizetype total,
               const Progress &progress)
{
    RenderedReport::Page page;
    for (qsizetype done = 0; feed.next(page); ++done) {
        if (done > 0)
            device.newPage();
        paintPage(painter, page, device.logicalDpiX(), device.logicalDpiY());
        if (progress)
            progress(done + 1, total);
    }
}

void writePdf(const Report &report, const QString &path, int firstPage, int lastPage)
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWrite();
    {
        QPdfWriter writer(&file);
        writer.setResolution(int(Units::TwipsPerInch));
        writer.setCreator(QStringLiteral("Quorvane"));
        try {
            paint(std::move(pages), writer, firstPage, lastPage);
        } catch (const QuorvaneError &error) {
            file.cancelWriting();
            if (error.number() != ReportErrors::PrintFailed)
                throw;
            throw cannotWrite();
        }
    }
    if (file.size() == 0 || !file.commit())
        throw cannotWrite();
}

} // namespace ReportPainter
