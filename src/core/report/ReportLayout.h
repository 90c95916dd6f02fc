#pragma once

#include "core/report/RenderedReport.h"
#include "core/report/ReportData.h"
#include "core/report/ReportDefinition.h"

#include <QDate>

// Lays a report out into pages: one details band per row in the rows'
// order, group headers and footers where the group column's value changes,
// page header and footer on every page, can-grow objects pushing down what
// lies below them. Positions are in twips from the paper's edge: the page
// margins are added to every section's objects.
namespace ReportLayout {

// Throws QuorvaneError naming the object and column when the report reads
// a column that the data lack, or a formula the report lacks.
void checkBindings(const ReportDefinition &definition, const ReportData &data);

// Needs a QGuiApplication (fonts). `runDate` is the date of the run: what
// ages are counted to and what the run-date object prints.
RenderedReport render(const ReportDefinition &definition, const ReportData &data, const QDate &runDate);

} // namespace ReportLayout
