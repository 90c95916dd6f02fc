#pragma once

#include "core/report/ReportData.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

// The rows the form layout prints: the columns of the client query
// `Qur_Record` for the chosen clients, exactly one row (one form) per
// client, ordered by first name and then serial number.
//
// `Qur_Record` itself joins the families and broker codes with inner joins,
// which the reports rely on; a form run must not print a client twice
// because the sub-broker has two codes, nor drop one whose family or code
// row is gone. So the run reads its own query: the family's name and the
// broker code are looked up for each client, and print empty when missing.
namespace PrintRecords {

// The columns handed to the layout, in order.
const QStringList &columns();

// `brokerCode` is the code chosen on the screen when the list was narrowed
// to one sub-broker; empty for the sub-broker's first code (lowest key).
// Throws QuorvaneError when the query fails.
ReportData read(const QSqlDatabase &db, const QList<int> &srNos, const QString &brokerCode = {});

} // namespace PrintRecords
