#pragma once

#include "core/printing/PrinterCalibration.h"

#include <optional>

// The printers' profiles of an office, in Calibration.ini beside the print
// option: a section per printer ("Printer <queue>"), lengths in inches.
// A profile belongs to the office's printers, not to a format, so a format
// laid out once prints right on every printer that has been calibrated.
namespace CalibrationStore {

inline const QString FileName = QStringLiteral("Calibration.ini");

// Nothing when the printer was never calibrated (or the file is missing).
// Throws QuorvaneError for a stored value that is not a number, naming the
// file and the printer.
std::optional<PrinterProfile> load(const QString &officeDir, const QString &printer);

// Replaces the printer's profile. Throws QuorvaneError when the file cannot
// be written.
void save(const QString &officeDir, const PrinterProfile &profile);

} // namespace CalibrationStore
