/*
 * Looks up a definition's sections by kind and its formulas by name. Each lookup has one const
 * body, and the non-const overload casts its result back.
 */
#include "core/report/ReportDefinition.h"

ReportSection &ReportDefinition::section(SectionKind kind)
{
    return const_cast<ReportSection &>(std::as_const(*this).section(kind));
}

const ReportSection &ReportDefinition::section(SectionKind kind) const
{
    switch (kind) {
    case SectionKind::ReportHeader: return reportHeader;
    case SectionKind::PageHeader: return pageHeader;
    case SectionKind::Details: return details;
    case SectionKind::ReportFooter: return reportFooter;
    case SectionKind::PageFooter: return pageFooter;
    }
    // Reached only for a kind value outside the enum's five, which falls back to the details
    // section.
    return details;
}

ReportFormula *ReportDefinition::formula(const QString &name)
{
    return const_cast<ReportFormula *>(std::as_const(*this).formula(name));
}

const ReportFormula *ReportDefinition::formula(const QString &name) const
{
    // The first formula whose name matches without regard to case wins.
    for (const ReportFormula &f : formulas) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}
