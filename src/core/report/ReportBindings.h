#pragma once

#include "core/report/ReportData.h"
#include "core/report/ReportDefinition.h"

// The checks of a report against its rows, before anything is laid out.
namespace ReportBindings {

// Throws QuorvaneError naming the object and column when the report reads
// a column that the data lack, or a formula the report lacks.
void check(const ReportDefinition &definition, const ReportData &data);

} // namespace ReportBindings
