#include "core/printing/FieldsOffPaper.h"

#include "core/formats/FieldCatalog.h"
#include "core/report/PaperSizes.h"
#include "core/report/RenderedReport.h"
#include "core/report/Report.h"

namespace FieldsOffPaper {

namespace {

Length bandHeight(const ReportSection &section)
{
    return section.suppressed || section.isEmpty() ? Length() : section.height;
}

} // namespace

QStringList names(const Report &fitted, const std::optional<QSizeF> &printerPage)
{
    const ReportDefinition &def = fitted.definition();
    ReportSheet sheet;
    sheet.pageSize = PaperSizes::pageSize(def.page.paper);
    sheet.orientation = def.page.orientation;
    QSizeF paper = sheet.sheetSize();
    // Whichever edge comes first cuts the field off.
    if (printerPage)
        paper = paper.boundedTo(*printerPage);
    // The details of the first form start below the headers of the page.
    const Length left = def.page.margins.left;
    const Length top = def.page.margins.top + bandHeight(def.reportHeader) + bandHeight(def.pageHeader);

    QStringList out;
    for (const ReportObject &object : def.details.objects) {
        if (object.suppressed || !object.isText())
            continue;
        // A field that starts on the paper prints what the paper holds of
        // it; one that starts past an edge prints nothing at all.
        if (left + object.left >= Length::twips(paper.width()) ||
            top + object.top >= Length::twips(paper.height()))
            out.append(object.name);
    }
    return out;
}

QStringList captions(const QStringList &names)
{
    QStringList out;
    out.reserve(names.size());
    for (const QString &name : names) {
        const FieldEntry *field = FieldCatalog::findByLayoutName(name);
        if (!field)
            out.append(name);
        else if (!field->designerCaption.isEmpty())
            out.append(QString(field->designerCaption));
        else
            out.append(QString(field->gridFieldName));
    }
    return out;
}

QString describe(const QStringList &captions)
{
    return QStringLiteral("These fields lie outside the paper: %1").arg(captions.join(QStringLiteral(", ")));
}

} // namespace FieldsOffPaper
