#pragma once

#include "core/report/DisplayItem.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

// A report laid out into pages: what a preview, a printer and a PDF all
// paint, so the three always agree.
struct RenderedReport
{
    using Page = QList<DisplayItem>;

    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<Page> pages;

    // The sheet in twips, turned for landscape.
    QSizeF sheetSize() const;
    // Full page, no margins: positions are measured from the paper edge.
    QPageLayout pageLayout() const;
};
