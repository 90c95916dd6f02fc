#pragma once

#include "core/report/ReportData.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

// The rows the form layout prints: the chosen clients' rows of the client
// query `Qur_Record`, one form per row, ordered by first name and then
// serial number. A client whose sub-broker has two broker codes comes out
// twice; one without a family or broker code row does not come out at all.
namespace PrintRecords {

// The columns handed to the layout, in order.
const QStringList &columns();

// Throws QuorvaneError when the query fails.
ReportData read(const QSqlDatabase &db, const QList<int> &srNos);

} // namespace PrintRecords
