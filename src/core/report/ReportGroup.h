#pragma once

#include "core/report/ReportSection.h"

// Consecutive rows with the same value of `column` form a group, printed
// between its header and footer. The data must come sorted by the group
// columns; the report does not sort.
struct ReportGroup
{
    QString column;
    ReportSection header;
    ReportSection footer;

    bool operator==(const ReportGroup &) const = default;
};
