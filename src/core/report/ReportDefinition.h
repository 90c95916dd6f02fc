#pragma once

#include "core/report/ReportData.h"
#include "core/report/ReportFormula.h"
#include "core/report/ReportGroup.h"
#include "core/report/ReportSection.h"

#include <QList>
#include <QPageLayout>
#include <QString>

#include <optional>

// Everything a report file holds: page, sections, groups, formulas, title
// and any saved rows. A plain value; ReportFile reads and writes it.
struct ReportDefinition
{
    static constexpr int CurrentVersion = 1;

    struct Page
    {
        struct Margins
        {
            Length left;
            Length top;
            Length right;
            Length bottom;
            bool operator==(const Margins &) const = default;
        };

        int paper = 9; // Windows paper code
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        Margins margins;
        bool operator==(const Page &) const = default;
    };

    // The sections in their fixed order; the details section is the third.
    enum class SectionKind { ReportHeader = 1, PageHeader, Details, ReportFooter, PageFooter };

    QString title;
    Page page;
    QList<ReportFormula> formulas;
    ReportSection reportHeader;
    ReportSection pageHeader;
    ReportSection details;
    ReportSection reportFooter;
    ReportSection pageFooter;
    QList<ReportGroup> groups; // outermost first
    std::optional<ReportData> savedData;

    ReportSection &section(SectionKind kind);
    const ReportSection &section(SectionKind kind) const;

    // Case-blind; nullptr when the report has no such formula.
    ReportFormula *formula(const QString &name);
    const ReportFormula *formula(const QString &name) const;

    bool operator==(const ReportDefinition &) const = default;
};
