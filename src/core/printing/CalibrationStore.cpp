/*
 * Reads and writes a printer's profile as offset, scale and reports keys in that printer's own
 * section of the office's calibration settings file. A profile counts as present only when its
 * ScaleX key has a value, and save writes that key last, so load either finds a profile whose last
 * write reached ScaleX or returns nothing.
 */
#include "core/printing/CalibrationStore.h"

#include "core/app/SettingsFiles.h"
#include "core/common/QuorvaneError.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSource = QStringLiteral("Printer calibration");
const QString kOffsetX = QStringLiteral("OffsetX");
const QString kOffsetY = QStringLiteral("OffsetY");
const QString kScaleX = QStringLiteral("ScaleX");
const QString kScaleY = QStringLiteral("ScaleY");
const QString kReports = QStringLiteral("Reports");

QString sectionOf(const QString &printer)
{
    // The printer "Laser" is kept under the section "Printer Laser".
    return QStringLiteral("Printer ") + printer;
}

} // namespace

namespace CalibrationStore {

std::optional<PrinterProfile> load(const QString &officeDir, const QString &printer)
{
    const QString path = SettingsFiles::pathIn(officeDir, FileName);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const Settings file(path);
    const QString section = sectionOf(printer);
    // A missing or empty ScaleX means no profile, even when the other keys remain from a write cut
    // short.
    if (file.readValue(section, kScaleX).isEmpty())
        return std::nullopt;
    auto number = [&](const QString &key) {
        bool ok = false;
        // Blanks around a value are ignored. An empty value fails like any other non-number and
        // throws.
        const double value = file.readValue(section, key).trimmed().toDouble(&ok);
        if (!ok)
            throw QuorvaneError(ErrorNumber::TypeMismatch, kSource,
                                QStringLiteral("%1 holds no number for %2 of the printer \"%3\": calibrate "
                                               "the printer again.")
                                    .arg(QDir::toNativeSeparators(path), key, printer));
        return value;
    };
    PrinterProfile profile;
    profile.printer = printer;
    profile.offsetX = number(kOffsetX);
    profile.offsetY = number(kOffsetY);
    profile.scaleX = number(kScaleX);
    profile.scaleY = number(kScaleY);
    // Only the exact text 1 turns reports on; a missing key or any other value reads as off.
    profile.reports = file.readValue(section, kReports).trimmed() == QLatin1String("1");
    return profile;
}

void save(const QString &officeDir, const PrinterProfile &profile)
{
    const QString section = sectionOf(profile.printer);
    // A new file says its unit first, so that no profile is half there.
    const Settings file = SettingsFiles::open(officeDir, FileName, QStringLiteral("Calibration"),
                                              QStringLiteral("Unit"), QStringLiteral("inches"));
    auto put = [&](const QString &key, const QString &value) {
        if (!file.writeValue(section, key, value))
            throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                                QStringLiteral("%1 could not be written: the printer \"%2\" keeps its former "
                                               "profile.")
                                    .arg(QDir::toNativeSeparators(file.iniFile()), profile.printer));
    };
    // Scale last: a profile is read only when its scale is there, so a write
    // cut short leaves no half profile in use.
    put(kOffsetX, QString::number(profile.offsetX, 'g', 10));
    put(kOffsetY, QString::number(profile.offsetY, 'g', 10));
    put(kScaleY, QString::number(profile.scaleY, 'g', 10));
    put(kReports, profile.reports ? QStringLiteral("1") : QStringLiteral("0"));
    put(kScaleX, QString::number(profile.scaleX, 'g', 10));
}

} // namespace CalibrationStore
