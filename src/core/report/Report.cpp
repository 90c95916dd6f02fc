/*
 * Holds one report definition opened from its file and lets a run change it before layout. Each
 * setter edits the owned definition in place, so a later pages() or render() sees every change.
 * The rows laid out are the data source when one is given, else the rows saved in the file, else
 * an empty set.
 */
#include "core/report/Report.h"

#include "core/common/QuorvaneError.h"
#include "core/report/PaperSizes.h"
#include "core/report/ReportErrors.h"
#include "core/report/ReportFile.h"
#include "core/report/ReportBindings.h"

namespace {

const QString kSource = QStringLiteral("Report");

} // namespace

Report::Report(ReportDefinition definition, QString path)
    : m_path(std::move(path))
    , m_def(std::move(definition))
{}

Report Report::open(const QString &path)
{
    return Report(ReportFile::load(path), path);
}

void Report::setFormulaText(const QString &name, const QString &text)
{
    // The lookup yields null when the report has no formula of that name.
    ReportFormula *f = m_def.formula(name);
    if (!f)
        throw QuorvaneError(ReportErrors::UnknownFormula, kSource,
                            QStringLiteral("The report has no formula named \"%1\".").arg(name));
    // The text is parsed before it is stored, so a refused text leaves the old one in place.
    if (!ReportFormula::parse(text))
        throw QuorvaneError(
            ReportErrors::BadFormula, kSource,
            QStringLiteral("The text of the formula \"%1\" is not a quoted text, a number or a "
                           "{column}: %2")
                .arg(name, text));
    f->text = text;
}

QString Report::formulaText(const QString &name) const
{
    const ReportFormula *f = m_def.formula(name);
    if (!f)
        throw QuorvaneError(ReportErrors::UnknownFormula, kSource,
                            QStringLiteral("The report has no formula named \"%1\".").arg(name));
    return f->text;
}

void Report::setMargins(Length top, Length left)
{
    m_def.page.margins.top = top;
    m_def.page.margins.left = left;
}

ReportObject &Report::detailObject(int index)
{
    // Forwards to the const overload for the range check; the cast is sound because *this is not
    // const here.
    return const_cast<ReportObject &>(std::as_const(*this).detailObject(index));
}

const ReportObject &Report::detailObject(int index) const
{
    if (index < 1 || index > detailObjectCount())
        throw QuorvaneError(ReportErrors::UnknownObject, kSource,
                            QStringLiteral("The details section has no object %1 (it has %2).")
                                .arg(index)
                                .arg(detailObjectCount()));
    // Positions count from 1, so position 1 is the first object.
    return m_def.details.objects.at(index - 1);
}

void Report::setDataSource(ReportData data)
{
    m_data = std::move(data);
}

const ReportData &Report::rows() const
{
    // A static empty set lets a reference be returned when there are no rows at all.
    static const ReportData none;
    if (m_data)
        return *m_data;
    return m_def.savedData ? *m_def.savedData : none;
}

void Report::readRecords()
{
    ReportBindings::check(m_def, rows());
}

void Report::setPaperCode(int code)
{
    // Called only for its throw; the page size itself is not kept.
    PaperSizes::pageSize(code); // refuses an unknown code before it is kept
    m_def.page.paper = code;
}

QPageSize Report::pageSize() const
{
    return PaperSizes::pageSize(m_def.page.paper);
}

void Report::selectPrinter(const QString &driver, const QString &device, const QString &port)
{
    m_printer = {driver, device, port};
}

ReportPages Report::pages() const
{
    // The run date is fixed here, so a layout that starts before midnight counts ages to one day
    // throughout.
    return ReportPages(m_def, rows(), runDate());
}

RenderedReport Report::render() const
{
    ReportPages laidOut = pages();
    RenderedReport out;
    // Only the sheet part of the result is assigned.
    static_cast<ReportSheet &>(out) = laidOut.sheet();
    RenderedReport::Page page;
    // Pages are gathered until the run reports no more.
    while (laidOut.next(page))
        out.pages.append(std::move(page));
    return out;
}
