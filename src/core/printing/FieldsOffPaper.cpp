#include "core/printing/FieldsOffPaper.h"

#include "core/report/PaperSizes.h"
#include "core/report/RenderedReport.h"
#include "core/report/Report.h"

namespace FieldsOffPaper {

namespace {

double bandHeight(const ReportSection &section)
{
    return section.suppressed || section.isEmpty() ? 0 : section.height;
}

} // namespace

QStringList names(const Report &fitted)
{
    const ReportDefinition &def = fitted.definition();
    ReportSheet sheet;
    sheet.pageSize = PaperSizes::pageSize(def.page.paper);
    sheet.orientation = def.page.orientation;
    const QSizeF paper = sheet.sheetSize();
    // The details of the first form start below the headers of the page.
    const double left = def.page.margins.left();
    const double top = def.page.margins.top() + bandHeight(def.reportHeader) + bandHeight(def.pageHeader);

    QStringList out;
    for (const ReportObject &object : def.details.objects) {
        if (object.suppressed || !object.isText())
            continue;
        // A field that starts on the paper prints what the paper holds of
        // it; one that starts past an edge prints nothing at all.
        if (left + object.left >= paper.width() || top + object.top >= paper.height())
            out.append(object.name);
    }
    return out;
}

QString describe(const QStringList &names)
{
    return QStringLiteral("These fields lie outside the paper: %1").arg(names.join(QStringLiteral(", ")));
}

} // namespace FieldsOffPaper
