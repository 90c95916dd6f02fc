#pragma once

#include "core/report/ReportDefinition.h"

#include <QByteArray>
#include <QString>

// Reads and writes report files: JSON with a version, described in
// docs/report-format.md. Reading checks the whole definition, so a report
// that loads can be laid out; every failure is a QuorvaneError that names
// the file and the element at fault.
namespace ReportFile {

ReportDefinition load(const QString &path);
// `fileName` only names the source in messages.
ReportDefinition parse(const QByteArray &json, const QString &fileName);

QByteArray toJson(const ReportDefinition &definition);
// Writes through a temporary file, so a failed save leaves the old file.
void save(const ReportDefinition &definition, const QString &path);

} // namespace ReportFile
