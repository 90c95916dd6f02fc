/*
 * Checks before layout that every column and formula the report's sections read exists, throwing
 * QuorvaneError at the first one missing. check walks the five fixed sections, then each group's
 * column with its header and footer, then the details section's row-top column. checkObject covers
 * one object: its columns, the column of its condition, the formula it shows, its spacing formula
 * and its colour condition. A formula only needs a column when its text is a {column}.
 */
#include "core/report/ReportBindings.h"

#include "core/common/QuorvaneError.h"
#include "core/report/ReportErrors.h"

namespace {

using SK = ReportDefinition::SectionKind;

const QString kSource = QStringLiteral("Report");

QString describe(const ReportObject &o)
{
    // An unnamed object is described generically so the message still reads as a sentence.
    return o.name.isEmpty() ? QStringLiteral("an object of the report")
                            : QStringLiteral("\"%1\"").arg(o.name);
}

void checkObject(const ReportDefinition &d, const ReportData &data, const ReportObject &o)
{
    auto need = [&](const QString &column) {
        if (data.columnIndex(column) < 0)
            throw QuorvaneError(
                ReportErrors::MissingColumn, kSource,
                QStringLiteral("The report's object %1 reads the column \"%2\", which its data "
                               "do not have.")
                    .arg(describe(o), column));
    };
    auto formulaColumn = [&](const QString &text) {
        // A quoted text or a number reads no column; a text that does not parse is passed over
        // here.
        const auto term = ReportFormula::parse(text);
        if (term && term->kind == ReportFormula::Kind::Column)
            need(term->text);
    };
    for (const QString &c : o.columns)
        need(c);
    if (o.when.isSet())
        need(o.when.column);
    if (o.kind == ReportObject::Kind::Formula) {
        // A formula object must name a formula the report has, and that formula's column must
        // exist.
        const ReportFormula *f = d.formula(o.formula);
        if (!f)
            throw QuorvaneError(
                ReportErrors::UnknownFormula, kSource,
                QStringLiteral("The report's object %1 shows the formula \"%2\", which the report "
                               "does not have.")
                    .arg(describe(o), o.formula));
        formulaColumn(f->text);
    }
    if (!o.spacingFormula.isEmpty()) {
        // Unlike the formula an object shows, a spacing formula the report lacks raises nothing
        // here; only one that is found is checked for its column.
        if (const ReportFormula *f = d.formula(o.spacingFormula))
            formulaColumn(f->text);
    }
    // The colour condition must parse before its column is looked up.
    if (!ReportFormula::parse(o.colorCondition))
        throw QuorvaneError(
            ReportErrors::BadFormula, kSource,
            QStringLiteral("The colour condition of the report's object %1 is not a quoted text, a "
                           "number or a {column}: %2")
                .arg(describe(o), o.colorCondition));
    formulaColumn(o.colorCondition);
}

void checkSection(const ReportDefinition &d, const ReportData &data, const ReportSection &s)
{
    for (const ReportObject &o : s.objects)
        checkObject(d, data, o);
}

} // namespace

namespace ReportBindings {

void check(const ReportDefinition &d, const ReportData &data)
{
    // Sections are checked in this order and the first failure stops the check, so the message
    // names only one missing column.
    for (SK kind : {SK::ReportHeader, SK::PageHeader, SK::Details, SK::ReportFooter, SK::PageFooter})
        checkSection(d, data, d.section(kind));
    for (const ReportGroup &g : d.groups) {
        // A group's own column is checked before the objects of its header and footer.
        if (data.columnIndex(g.column) < 0)
            throw QuorvaneError(
                ReportErrors::MissingColumn, kSource,
                QStringLiteral("The report groups by the column \"%1\", which its data do not have.")
                    .arg(g.column));
        checkSection(d, data, g.header);
        checkSection(d, data, g.footer);
    }
    // Checked only when the details section names a row-top column.
    if (!d.details.rowTopColumn.isEmpty() && data.columnIndex(d.details.rowTopColumn) < 0)
        throw QuorvaneError(
            ReportErrors::MissingColumn, kSource,
            QStringLiteral("The report places its rows by the column \"%1\", which its data do "
                           "not have.")
                .arg(d.details.rowTopColumn));
}

} // namespace ReportBindings
