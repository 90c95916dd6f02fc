#include "core/report/RenderedReport.h"

#include "core/common/Units.h"

QSizeF ReportSheet::sheetSize() const
{
    // From the size as defined: the page size in points is rounded to whole
    // points, which would put an A4 sheet's bottom 2 twips too low.
    QSizeF twips;
    switch (pageSize.definitionUnits()) {
    case QPageSize::Inch: twips = pageSize.definitionSize() * Units::TwipsPerInch; break;
    case QPageSize::Point: twips = pageSize.definitionSize() * Units::TwipsPerPoint; break;
    default: twips = pageSize.size(QPageSize::Millimeter) * (Units::TwipsPerInch / 25.4); break;
    }
    return orientation == QPageLayout::Landscape ? twips.transposed() : twips;
}

QPageLayout ReportSheet::pageLayout() const
{
    QPageLayout layout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point,
                       QMarginsF(0, 0, 0, 0));
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}
