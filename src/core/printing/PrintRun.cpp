/*
 * Prepares the form run and the measurement sheet as Reports. prepare checks the layout file and
 * reads one row per client through PrintRecords. It then opens a fresh copy of the layout, checks
 * its formulas, and picks the format by serial or by the current mark. Finally it fits the layout
 * with FormFitting, loads the rows, and sets the remark, date and paper code. prepareMeasurement
 * takes the same path with the rows of Qur_Map and no format.
 */
#include "core/printing/PrintRun.h"

#include "core/app/SettingsFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/formats/FormatStore.h"
#include "core/printing/FormFitting.h"
#include "core/printing/PrintErrors.h"
#include "core/printing/PrintMessages.h"
#include "core/printing/PrintRecords.h"
#include "core/report/PaperSizes.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Print run");

QString layoutPath(const QString &programDir, const QString &file)
{
    const QString path = QDir(programDir).filePath(file);
    // isFile rather than exists, so a folder carrying the layout's name also counts as missing.
    if (!QFileInfo(path).isFile())
        throw QuorvaneError(PrintErrors::LayoutMissing, kSource, PrintRun::fileNotFound(path));
    return path;
}

ReportData measurementRows(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The column selected as mTOp is handed to the layout under the name mTop.
    if (!query.exec(QStringLiteral("SELECT mTOp FROM Qur_Map")))
        Database::fail(kSource, query.lastError());
    ReportData data({QStringLiteral("mTop")});
    while (query.next())
        data.addRow({query.value(0)});
    return data;
}

} // namespace

namespace PrintRun {

QString fileNotFound(const QString &path)
{
    return FileNotFoundText + QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
}

const QStringList &formFormulas()
{
    static const QStringList names = {"mSpace",   "mSpace1", "mSpace2", "mSpace3",  "mSpace4",
                                      "mSpcID1",  "mSpcID2", "mSpcID3", "mSpcID12", "mSpcID22",
                                      "mSpcID32", "Remark",  "SetOccu"};
    return names;
}

QString literal(const QString &text)
{
    // For example, the remark ABC becomes 'ABC', which the formula yields as the text ABC.
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString remark(const QString &programDir)
{
    const Settings file =
        SettingsFiles::open(programDir, SettingsFiles::RemarkIni, SettingsFiles::Version200Section,
                            SettingsFiles::RemarkKey, SettingsFiles::DefaultRemark);
    return file.readValue(SettingsFiles::Version200Section, SettingsFiles::RemarkKey);
}

PreparedForms prepare(const QString &programDir, const QSqlDatabase &db, const FormRun &run,
                      std::optional<int> formatSrNo)
{
    const QString path = layoutPath(programDir, FormLayout);
    ReportData rows = PrintRecords::read(db, run.srNos, run.brokerCode);
    // Clients removed from the records since the list was loaded give no rows. An empty result
    // stops here, before the layout is opened.
    if (rows.rowCount() == 0)
        throw QuorvaneError(PrintErrors::NothingToPrint, kSource, PrintMessages::NothingToPrint);
    QStringList names;
    names.reserve(rows.rowCount());
    // The names are taken from FirstName1 in the rows' final order, so they match the forms one to
    // one for the print log.
    const int nameColumn = rows.columnIndex(QStringLiteral("FirstName1"));
    for (qsizetype i = 0; i < rows.rowCount(); ++i)
        names.append(rows.value(i, nameColumn).toString());

    Report report = Report::open(path);
    for (const QString &name : formFormulas())
        report.formulaText(name); // a layout without one of them is not the form layout

    const FormatStore formats(db);
    std::optional<Format> format;
    // An explicit serial picks that stored format by its header and then loads it by name. A
    // serial that is not stored fails as NoCurrentFormat too.
    if (formatSrNo) {
        const std::optional<FormatHeader> chosen = formats.header(*formatSrNo);
        if (!chosen)
            throw QuorvaneError(PrintErrors::NoCurrentFormat, kSource,
                                QStringLiteral("The format with serial number %1 is not stored.")
                                    .arg(*formatSrNo));
        format = formats.load(chosen->name);
    } else {
        format = formats.loadCurrent();
    }
    // Either branch can leave no format, and both cases stop the run with the same error number.
    if (!format)
        throw QuorvaneError(PrintErrors::NoCurrentFormat, kSource,
                            QStringLiteral("No form format is marked current. Choose one with Select Form "
                                           "Format or on the Print Form screen."));
    FormFitting::apply(report, *format, run.printMode);

    // Any data saved in the layout file is dropped before the run's rows are set.
    report.discardSavedData();
    report.setDataSource(std::move(rows));
    report.readRecords();
    report.setFormulaText(QStringLiteral("Remark"), literal(remark(programDir)));
    // SetOccu receives the run date as day and month; for example, 5 March becomes '05/03'.
    report.setFormulaText(QStringLiteral("SetOccu"), literal(run.date.toString(QStringLiteral("dd/MM"))));
    report.setRunDate(run.date);
    report.setPaperCode(PaperSizes::codeForName(run.paperName));
    // currentCount is kept so formatNotice can warn when several formats carry the mark. The
    // decoration stays empty for forms.
    return {std::move(report), names, format->header, formats.currentCount(), {}};
}

Report prepareForms(const QString &programDir, const QSqlDatabase &db, const FormRun &run)
{
    return prepare(programDir, db, run).report;
}

QString formatNotice(const PreparedForms &forms)
{
    if (forms.currentMarks <= 1)
        return {};
    return PrintMessages::severalCurrent(forms.format.name);
}

Report prepareMeasurement(const QString &programDir, const QSqlDatabase &db, const QString &paperName)
{
    const QString path = layoutPath(programDir, MeasurementLayout);
    ReportData rows = measurementRows(db);
    Report report = Report::open(path);
    report.discardSavedData();
    report.setDataSource(std::move(rows));
    report.readRecords();
    // No format is fitted here, so the sheet keeps the layout's own fields; only the paper is set.
    report.setPaperCode(PaperSizes::codeForName(paperName));
    return report;
}

} // namespace PrintRun
