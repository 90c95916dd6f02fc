#pragma once

#include "core/report/ReportObject.h"

#include <QList>
#include <QString>

// A band of a report: printed once per row (details), per group, per page
// or per report.
struct ReportSection
{
    Length height; // grows when a can-grow object needs more
    bool suppressed = false;
    bool newPageBefore = false;
    bool newPageAfter = false;
    // Details only: each band is placed at its row's value of this column,
    // in inches below the top margin, instead of under the previous band.
    // Positions below the page continue on the next page, as on a tape.
    QString rowTopColumn;
    QList<ReportObject> objects;

    bool isEmpty() const { return height <= Length() && objects.isEmpty(); }

    bool operator==(const ReportSection &) const = default;
};
