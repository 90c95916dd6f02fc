#pragma once

#include "core/report/RenderedReport.h"
#include "core/report/ReportData.h"
#include "core/report/ReportDefinition.h"

#include <QDate>

// The checks of a report against its rows, and its layout as a whole. Pages
// are laid out by ReportPages, one at a time.
namespace ReportLayout {

// Throws QuorvaneError naming the object and column when the report reads
// a column that the data lack, or a formula the report lacks.
void checkBindings(const ReportDefinition &definition, const ReportData &data);

// Every page at once, for the reports and checks that want them all in
// hand. Needs a QGuiApplication (fonts). `runDate` is the date of the run:
// what ages are counted to and what the run-date object prints.
RenderedReport render(const ReportDefinition &definition, const ReportData &data, const QDate &runDate);

} // namespace ReportLayout
