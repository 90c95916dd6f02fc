/*
 * Implements quorvane-cli calibrate, which does one of two things for a named printer. With
 * --sheet it writes the calibration sheet as a PDF on A4 or Letter paper; with both --landed1 and
 * --landed2 it computes a profile from where the two crosses landed and stores it in the office
 * with CalibrationStore. Input is checked in order: each landed point must parse, then exactly one
 * of the two modes must be chosen, then the folder must hold Data.mdb. Bad input returns 2; a
 * missing office or a thrown error returns 1.
 */
#include "Command.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/printing/CalibrationSheet.h"
#include "core/printing/CalibrationStore.h"
#include "core/printing/PrinterCalibration.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>

const CommandSyntax calibrateSyntax{
    "calibrate",
    "DIR --printer NAME (--landed1 X,Y --landed2 X,Y | --sheet FILE [--paper A4|Letter])",
    "keep a printer's offset and scale from where the calibration sheet's crosses landed (inches, or "
    "ending in mm), or write that sheet as a PDF",
    "usage: quorvane-cli calibrate DIR --printer NAME --landed1 X,Y --landed2 X,Y\n"
    "       quorvane-cli calibrate DIR --printer NAME --sheet FILE.pdf [--paper A4|Letter]\n"
    "  X,Y: where the cross meant for 1 in,1 in (--landed1) and for 7 in,10 in (--landed2)\n"
    "  landed, measured from the paper's top-left corner, in inches or ending in mm\n",
    {
        {"--printer", "NAME", "the printer (its CUPS queue) the profile or the sheet is for"},
        {"--landed1", "X,Y", "where the cross meant for 1 in,1 in landed"},
        {"--landed2", "X,Y", "where the cross meant for 7 in,10 in landed"},
        {"--sheet", "FILE", "write the calibration sheet as a PDF instead"},
        {"--paper", "A4|Letter", "the sheet's paper (default: A4)"},
    },
    "quorvane-cli calibrate ~/Quorvane --printer Office_Laser --landed1 1.05,0.98 --landed2 183mm,254mm",
};

int runCalibrate(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // A parse failure is refused with the usage only; the parser's error text is not printed.
    CommandLine line(calibrateSyntax);
    if (!line.parse(args))
        return line.refuse(err, {});
    std::optional<QPointF> landed1;
    std::optional<QPointF> landed2;
    // Every value given is parsed; the first bad one ends the command with status 2, otherwise the
    // last one given for each option is kept.
    for (const char *option : {"--landed1", "--landed2"}) {
        for (const QString &text : line.values(option)) {
            const std::optional<QPointF> point = PrinterCalibration::parsePoint(text);
            if (!point) {
                err << "quorvane-cli calibrate: " << option << " \"" << text
                    << "\" is not two lengths X,Y (inches, or ending in mm, with a decimal point)\n";
                return 2;
            }
            (qstrcmp(option, "--landed1") == 0 ? landed1 : landed2) = point;
        }
    }
    // At most one plain argument; having none is caught below, as dir stays empty.
    if (line.plain().size() > 1)
        return line.refuse(err, {});
    const QString dir = line.plain().isEmpty() ? QString() : QDir(line.plain().first()).absolutePath();
    const QString printer = line.value("--printer").trimmed();
    const QString sheet = line.value("--sheet");
    const QString paper = line.value("--paper", QStringLiteral("A4"));
    // Refused without a folder or printer, when both or neither of the points and --sheet are
    // given, or when only one point is: --landed1 alone leaves measured false and sheet empty, so
    // measured equals !sheet.isEmpty().
    const bool measured = landed1 && landed2;
    if (dir.isEmpty() || printer.isEmpty() || measured == !sheet.isEmpty() || (!measured && (landed1 || landed2)))
        return line.refuse(err, {});
    // Checked before anything is written, so even a sheet-only run needs an existing office
    // folder.
    if (!QFileInfo::exists(QDir(dir).filePath(Database::DataFile))) {
        err << "quorvane-cli calibrate: " << QDir::toNativeSeparators(dir) << " holds no office (no "
            << Database::DataFile << ")\n";
        return 1;
    }
    try {
        if (!sheet.isEmpty()) {
            QSizeF inches;
            // Matched without regard to case, so "a4" or "letter" works; any other paper returns 2
            // before a file is written.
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
        // Both points are set here: with sheet empty, the check above only let a measured run
        // through.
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
