#pragma once

#include "core/report/DisplayItem.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

// The sheet a report is laid out on.
struct ReportSheet
{
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    // The sheet in twips, turned for landscape.
    QSizeF sheetSize() const;
    // Full page, no margins: positions are measured from the paper edge.
    QPageLayout pageLayout() const;
};

// A report laid out into pages, all held at once: for the small reports and
// checks that want every page in hand. Print runs take their pages one at a
// time from ReportPages instead.
struct RenderedReport : ReportSheet
{
    using Page = QList<DisplayItem>;

    QList<Page> pages;
};
