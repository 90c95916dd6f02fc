#include "core/report/ReportPainter.h"

#include "core/common/QuorvaneError.h"
#include "core/common/Units.h"
#include "core/report/ReportErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace ReportPainter {

std::pair<qsizetype, qsizetype> pageRange(const RenderedReport &report, int firstPage, int lastPage)
{
    const qsizetype count = report.pages.size();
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

void paintPage(QPainter &painter, const RenderedReport::Page &page, double dpiX, double dpiY)
{
    painter.save();
    // Items are in twips; fonts are sized in points against the device's
    // resolution, so undo the scale for them.
    painter.scale(dpiX / Units::TwipsPerInch, dpiY / Units::TwipsPerInch);
    const double fontScale = Units::TwipsPerInch / dpiY;
    painter.setBrush(Qt::NoBrush);
    for (const DisplayItem &item : page) {
        switch (item.kind) {
        case DisplayItem::Kind::Text: {
            QFont font = item.font.toFont();
            font.setPointSizeF(item.font.size * fontScale);
            painter.setFont(font);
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

void paint(const RenderedReport &report, QPagedPaintDevice &device, int firstPage, int lastPage)
{
    const auto [first, last] = pageRange(report, firstPage, lastPage);
    if (!device.setPageLayout(report.pageLayout()))
        throw QuorvaneError(ReportErrors::PrintFailed, QStringLiteral("Report"),
                            QStringLiteral("The page of the report cannot be set on the output."));
    QPainter painter;
    if (!painter.begin(&device))
        throw QuorvaneError(ReportErrors::PrintFailed, QStringLiteral("Report"),
                            QStringLiteral("The output cannot be painted on."));
    for (qsizetype p = first; p <= last; ++p) {
        if (p > first)
            device.newPage();
        paintPage(painter, report.pages.at(p), device.logicalDpiX(), device.logicalDpiY());
    }
    painter.end();
}

void writePdf(const RenderedReport &report, const QString &path, int firstPage, int lastPage)
{
    pageRange(report, firstPage, lastPage); // before a file is made
    {
        QPdfWriter writer(path);
        writer.setResolution(int(Units::TwipsPerInch));
        writer.setCreator(QStringLiteral("Quorvane"));
        try {
            paint(report, writer, firstPage, lastPage);
        } catch (const QuorvaneError &) {
            throw QuorvaneError(
                ReportErrors::CannotWrite, QStringLiteral("Report"),
                QStringLiteral("The PDF file \"%1\" cannot be written.").arg(QDir::toNativeSeparators(path)));
        }
    }
    if (QFileInfo(path).size() == 0)
        throw QuorvaneError(
            ReportErrors::CannotWrite, QStringLiteral("Report"),
            QStringLiteral("The PDF file \"%1\" cannot be written.").arg(QDir::toNativeSeparators(path)));
}

} // namespace ReportPainter
