#include "Command.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/printing/CalibrationSheet.h"
#include "core/printing/CalibrationStore.h"
#include "core/printing/PrinterCalibration.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>

namespace {

const char *const kUsage =
    "usage: quorvane-cli calibrate DIR --printer NAME --landed1 X,Y --landed2 X,Y\n"
    "       quorvane-cli calibrate DIR --printer NAME --sheet FILE.pdf [--paper A4|Letter]\n"
    "  X,Y: where the cross meant for 1 in,1 in (--landed1) and for 7 in,10 in (--landed2)\n"
    "  landed, measured from the paper's top-left corner, in inches or ending in mm\n";

} // namespace

int runCalibrate(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString dir;
    QString printer;
    std::optional<QPointF> landed1;
    std::optional<QPointF> landed2;
    QString sheet;
    QString paper = QStringLiteral("A4");
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--printer") && hasValue) {
            printer = args[++i].trimmed();
        } else if (arg == QLatin1String("--sheet") && hasValue) {
            sheet = args[++i];
        } else if (arg == QLatin1String("--paper") && hasValue) {
            paper = args[++i];
        } else if ((arg == QLatin1String("--landed1") || arg == QLatin1String("--landed2")) && hasValue) {
            const QString text = args[++i];
            const std::optional<QPointF> point = PrinterCalibration::parsePoint(text);
            if (!point) {
                err << "quorvane-cli calibrate: " << arg << " \"" << text
                    << "\" is not two lengths X,Y (inches, or ending in mm, with a decimal point)\n";
                return 2;
            }
            (arg == QLatin1String("--landed1") ? landed1 : landed2) = point;
        } else if (!arg.startsWith(QLatin1String("--")) && dir.isEmpty()) {
            dir = QDir(arg).absolutePath();
        } else {
            err << kUsage;
            return 2;
        }
    }
    const bool measured = landed1 && landed2;
    if (dir.isEmpty() || printer.isEmpty() || measured == !sheet.isEmpty() || (!measured && (landed1 || landed2))) {
        err << kUsage;
        return 2;
    }
    if (!QFileInfo::exists(QDir(dir).filePath(Database::DataFile))) {
        err << "quorvane-cli calibrate: " << QDir::toNativeSeparators(dir) << " holds no office (no "
            << Database::DataFile << ")\n";
        return 1;
    }
    try {
        if (!sheet.isEmpty()) {
            QSizeF inches;
            if (paper.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
                inches = QPageSize(QPageSize::A4).size(QPageSize::Inch);
            else if (paper.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
                inches = QPageSize(QPageSize::Letter).size(QPageSize::Inch);
            else {
                err << "quorvane-cli calibrate: --paper is A4 or Letter, not \"" << paper << "\"\n";
                return 2;
            }
            CalibrationSheet::writePdf(QDir(sheet).absolutePath(), inches, printer);
            out << "calibration sheet for \"" << printer << "\" written to "
                << QDir::toNativeSeparators(QDir(sheet).absolutePath()) << '\n';
            return 0;
        }
        const PrinterProfile profile = PrinterCalibration::fromCrosses(printer, *landed1, *landed2);
        CalibrationStore::save(dir, profile);
        out << "Printer \"" << printer << "\" calibrated. " << PrinterCalibration::describe(profile)
            << " Its prints are corrected from now on.\n";
        return 0;
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli calibrate: " << error.description() << '\n';
        return 1;
    }
}
