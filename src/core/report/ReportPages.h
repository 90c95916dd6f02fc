#pragma once

#include "core/report/RenderedReport.h"
#include "core/report/ReportData.h"
#include "core/report/ReportDefinition.h"

#include <QDate>

#include <memory>
#include <optional>

// A report laid out one page at a time, so that a run holds one page in
// memory whatever its length. Pages come in order from next(). count() lays
// the run out once without making any page (heights only) and notes where
// each page starts; after it, seek() and page() reach any page without
// laying out the pages before it, and "page N of M" is filled in.
//
// It refers to the definition and the rows, which must outlive it. One
// instance belongs to one thread at a time; instances over the same
// definition and rows may work on several threads at once.
class ReportPages
{
public:
    // Throws QuorvaneError when the report reads a column the rows lack or
    // a formula the report lacks.
    ReportPages(const ReportDefinition &definition, const ReportData &data, const QDate &runDate);
    ReportPages(ReportPages &&) noexcept;
    ReportPages &operator=(ReportPages &&) noexcept;
    ~ReportPages();

    const ReportSheet &sheet() const;

    // How many pages the run has; laid out at the first call only.
    qsizetype count();
    // Lays out the next page; false after the last one. A report that prints
    // its page count is counted first.
    bool next(RenderedReport::Page &page);
    // Makes page `index` (from 0) the one next() lays out. Throws
    // QuorvaneError when the run has no such page.
    void seek(qsizetype index);
    // Page `index` alone.
    RenderedReport::Page page(qsizetype index);

    // Another instance over the same report and rows, knowing what counting
    // found, for laying out other pages of the run on another thread. Counts
    // the run first. None for a run whose rows are placed by their own
    // position: any of its pages is laid out from the run's start.
    std::optional<ReportPages> sibling();

private:
    struct State;
    std::unique_ptr<State> d;
};
