#include "core/report/ReportPages.h"

#include "core/common/QuorvaneError.h"
#include "core/common/Units.h"
#include "core/report/BandLayouter.h"
#include "core/report/PaperSizes.h"
#include "core/report/ReportBindings.h"
#include "core/report/ReportErrors.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

using Kind = ReportObject::Kind;

const QString kSource = QStringLiteral("Report");

// One band to place, in the order of the run: the group footers that end
// before a row, the group headers that start at it, its details band; at
// the end the last footers and the report footer.
struct BandEvent
{
    const ReportSection *section = nullptr;
    BandRows rows;
    double position = -1; // twips; a details band placed by its row's own position
};

// Where the run stands between two bands: the row whose bands come next,
// how many of them are placed, and where each group began before that row.
struct Cursor
{
    qsizetype row = 0;
    qsizetype next = 0;
    QList<qsizetype> groupStart;
};

// Everything a page needs to be laid out alone: where the run stood when it
// began and the row that began it (the page header's row).
struct PageStart
{
    Cursor cursor;
    qsizetype row = -1;
};

struct OpenPage
{
    RenderedReport::Page items;
    double bodyTop = 0;     // below the page header
    qsizetype lastRow = -1; // the last row printed on it: its footer's row
    QList<std::pair<qsizetype, const ReportObject *>> specials; // item, object
};

bool printsPageCount(const ReportDefinition &d)
{
    auto inSection = [](const ReportSection &s) {
        return std::any_of(s.objects.begin(), s.objects.end(), [](const ReportObject &o) {
            return o.kind == Kind::Special && o.special == ReportObject::Special::PageCount;
        });
    };
    using SK = ReportDefinition::SectionKind;
    for (SK kind : {SK::ReportHeader, SK::PageHeader, SK::Details, SK::ReportFooter, SK::PageFooter}) {
        if (inSection(d.section(kind)))
            return true;
    }
    return std::any_of(d.groups.begin(), d.groups.end(),
                       [&](const ReportGroup &g) { return inSection(g.header) || inSection(g.footer); });
}

ReportSheet sheetOf(const ReportDefinition &d)
{
    ReportSheet sheet;
    sheet.pageSize = PaperSizes::pageSize(d.page.paper);
    sheet.orientation = d.page.orientation;
    return sheet;
}

} // namespace

// Puts a report's bands onto pages: one details band per row in the rows'
// order, group headers and footers where the group column's value changes,
// page header and footer on every page, a band that does not fit on a new
// page. The bands themselves come from BandLayouter. Positions are in twips
// from the paper's edge: the page margins are added to every band.
//
// A run is a sequence of band events; a page depends only on the event that
// began it, so a page can be laid out from a PageStart noted by a counting
// pass. Counting (LayoutMode::Heights) computes band heights and makes no
// items.
// A report whose rows are placed by their own position may put a row on any
// page, so its pages are all finished together at the end of the run.
namespace {

class Pager
{
public:
    using Mode = LayoutMode;

    Pager(const ReportDefinition &d, const ReportData &data, const QDate &runDate, Mode mode);

    const ReportSheet &sheet() const { return m_sheet; }
    bool nextPage(RenderedReport::Page &out);
    void restart();
    void resumeAt(qsizetype page, const PageStart &start);
    bool placesRowsByPosition() const { return m_rowTop >= 0; }

    // Counting: runs to the end; then the pages made and where each began.
    void runToEnd();
    qsizetype pagesStarted() const { return m_pagesStarted; }
    QList<PageStart> takeStarts() { return std::move(m_starts); }

    qsizetype pageCount = -1; // when known: fills "page N of M"
    const bool needsPageCount;

private:
    double rowPosition(qsizetype row, double inches) const;

    void eventsOf(qsizetype row, QList<qsizetype> &groupStart, QList<BandEvent> &out);
    bool peekEvent(BandEvent &event);
    bool step();

    Band build(const ReportSection &section, const BandRows &rows) { return m_bands.build(section, rows); }
    void place(const ReportSection &section, const BandRows &rows);
    void placeRowAt(const ReportSection &section, const BandRows &rows, double position);
    void putBand(const Band &band, OpenPage &target, double y);
    void startPage(qsizetype row);
    void finishFirstOpenPage();
    OpenPage &open(qsizetype page) { return m_open[size_t(page - m_firstOpen)]; }

    const ReportDefinition &m_def;
    const ReportData &m_data;
    const QDate m_runDate;
    const Mode m_mode;
    ReportSheet m_sheet;
    QSizeF m_sheetTwips;
    BandLayouter m_bands;
    double m_bottomLimit = 0;
    double m_tallestPaper = 0; // inches
    int m_rowTop = -1;
    QList<int> m_groupColumns;

    // The run's progress.
    bool m_started = false;
    bool m_done = false;
    Cursor m_cursor;
    qsizetype m_eventsRow = -1; // the row m_events belong to
    QList<BandEvent> m_events;
    QList<qsizetype> m_groupAfter; // group starts after m_eventsRow's events

    // Pages: those not finished yet, and those finished and not handed out.
    std::deque<OpenPage> m_open;
    qsizetype m_firstOpen = 0; // the page number of m_open's first page
    qsizetype m_page = -1;     // the page bands go onto
    qsizetype m_pagesStarted = 0;
    double m_y = 0;            // where the next band goes on it
    double m_firstBodyTop = 0; // page 1's: rows placed by position run from there
    bool m_breakPending = false;
    std::deque<RenderedReport::Page> m_ready;
    QList<PageStart> m_starts; // counting only
};

Pager::Pager(const ReportDefinition &d, const ReportData &data, const QDate &runDate, Mode mode)
    : needsPageCount(printsPageCount(d))
    , m_def(d)
    , m_data(data)
    , m_runDate(runDate.isValid() ? runDate : QDate::currentDate())
    , m_mode(mode)
    , m_sheet(sheetOf(d))
    , m_sheetTwips(m_sheet.sheetSize())
    , m_bands(d, data, m_runDate, m_sheetTwips.width(), mode)
{
    const double footerHeight = d.pageFooter.suppressed ? 0 : d.pageFooter.height.inTwips();
    m_bottomLimit = m_sheetTwips.height() - d.page.margins.bottom.inTwips() - footerHeight;
    for (const PaperSizes::Paper &paper : PaperSizes::list())
        m_tallestPaper =
            std::max(m_tallestPaper, PaperSizes::pageSize(paper.code).size(QPageSize::Inch).height());
    m_rowTop = d.details.rowTopColumn.isEmpty() ? -1 : m_bands.column(d.details.rowTopColumn);
    for (const ReportGroup &g : d.groups)
        m_groupColumns << m_bands.column(g.column);
    m_cursor.groupStart = QList<qsizetype>(d.groups.size(), 0);
}

void Pager::putBand(const Band &band, OpenPage &target, double y)
{
    if (m_mode == Mode::Heights)
        return;
    const QPointF offset(m_def.page.margins.left.inTwips(), y);
    const qsizetype base = target.items.size();
    for (const DisplayItem &bandItem : band.items) {
        DisplayItem &item = target.items.emplace_back(bandItem);
        item.rect.translate(offset);
        item.baseline += offset;
    }
    for (const auto &[index, object] : band.pageSpecials)
        target.specials.append({base + index, object});
}

void Pager::startPage(qsizetype row)
{
    // Rows placed by position may still land on any page; other runs only
    // go forward, so the page before is finished now.
    if (m_rowTop < 0 && !m_open.empty())
        finishFirstOpenPage();
    m_page = m_firstOpen + qsizetype(m_open.size());
    if (m_mode == Mode::Heights && m_rowTop < 0)
        m_starts.append({m_cursor, row});
    m_open.emplace_back();
    ++m_pagesStarted;
    m_y = m_def.page.margins.top.inTwips();
    open(m_page).lastRow = row;
    if (m_page == 0 && !m_def.reportHeader.suppressed && !m_def.reportHeader.isEmpty()) {
        const Band band = build(m_def.reportHeader, {row, 0, m_data.rowCount() - 1});
        putBand(band, open(m_page), m_y);
        m_y += band.height;
        m_breakPending = m_def.reportHeader.newPageAfter;
    }
    if (!m_def.pageHeader.suppressed && !m_def.pageHeader.isEmpty()) {
        const Band band = build(m_def.pageHeader, {row, 0, m_data.rowCount() - 1});
        putBand(band, open(m_page), m_y);
        m_y += band.height;
    }
    open(m_page).bodyTop = m_y;
    if (m_page == 0)
        m_firstBodyTop = m_y;
}

void Pager::finishFirstOpenPage()
{
    OpenPage page = std::move(m_open.front());
    m_open.pop_front();
    const qsizetype index = m_firstOpen++;
    if (m_mode == Mode::Heights)
        return;
    if (!m_def.pageFooter.suppressed && !m_def.pageFooter.isEmpty())
        putBand(build(m_def.pageFooter, {page.lastRow, 0, m_data.rowCount() - 1}), page, m_bottomLimit);
    const qsizetype count = pageCount >= 0 ? pageCount : m_pagesStarted;
    for (const auto &[at, object] : page.specials) {
        DisplayItem &item = page.items[at];
        item.text =
            QString::number(object->special == ReportObject::Special::PageNumber ? index + 1 : count);
        const double width = m_bands.measure().metrics(object->font).horizontalAdvance(item.text);
        item.baseline.setX(m_def.page.margins.left.inTwips() + BandLayouter::lineLeft(*object, width));
    }
    m_ready.push_back(std::move(page.items));
}

// Places a body band under the previous one, on a new page when it does
// not fit (a band taller than an empty page is placed anyway).
void Pager::place(const ReportSection &section, const BandRows &rows)
{
    if (section.suppressed || section.isEmpty())
        return;
    const bool pageHasBody = m_y > open(m_page).bodyTop + 0.5;
    if (m_breakPending || (section.newPageBefore && pageHasBody))
        startPage(rows.row);
    m_breakPending = false;
    Band band;
    // Whatever follows such a band goes onto a new page: counting needs
    // nothing of it (a form per page counts without measuring a word).
    if (m_mode == Mode::Heights && section.newPageAfter && !(m_y > open(m_page).bodyTop + 0.5))
        band.height = section.height.inTwips();
    else
        band = build(section, rows);
    if (m_y + band.height > m_bottomLimit + 0.5 && m_y > open(m_page).bodyTop + 0.5)
        startPage(rows.row);
    putBand(band, open(m_page), m_y);
    m_y += band.height;
    if (rows.row >= 0)
        open(m_page).lastRow = rows.row;
    m_breakPending = section.newPageAfter;
}

// A row's own position in twips. The rows of one tape may run over several
// sheets of a small paper, but never beyond the tallest paper there is: such
// a position is a fault of the data, not a reason to lay out thousands of
// pages (or to overflow).
double Pager::rowPosition(qsizetype row, double inches) const
{
    if (!std::isfinite(inches) || inches < 0.0 || inches > m_tallestPaper) {
        throw QuorvaneError(
            ReportErrors::BadReportFile, kSource,
            QStringLiteral("Row %1 is placed at %2 inches by its column \"%3\", outside the page "
                           "(0 to %4 inches).")
                .arg(row + 1)
                .arg(QLocale::c().toString(inches, 'g', 6), m_def.details.rowTopColumn)
                .arg(QLocale::c().toString(m_tallestPaper, 'g', 6)));
    }
    return Units::inchesToTwips(inches);
}

// A band placed by its row's own position: the body of each page is one
// stretch of a long tape, and the row lands where its position falls.
void Pager::placeRowAt(const ReportSection &section, const BandRows &rows, double position)
{
    if (section.suppressed || section.isEmpty())
        return;
    const double bodyHeight = m_bottomLimit - m_firstBodyTop;
    qsizetype page = 0;
    if (bodyHeight > 0 && position > 0)
        page = qsizetype(std::floor(position / bodyHeight));
    while (m_pagesStarted <= page)
        startPage(rows.row);
    const double y = open(page).bodyTop + position - double(page) * bodyHeight;
    const Band band = build(section, rows);
    putBand(band, open(page), y);
    m_page = page;
    m_y = qMax(m_y, y + band.height);
    open(page).lastRow = rows.row;
    m_breakPending = false;
}

void Pager::eventsOf(qsizetype row, QList<qsizetype> &groupStart, QList<BandEvent> &out)
{
    out.clear();
    const qsizetype rowCount = m_data.rowCount();
    const qsizetype levels = m_def.groups.size();
    auto groupValue = [&](qsizetype r, qsizetype level) {
        const int c = m_groupColumns[level];
        return c < 0 ? QString() : m_data.value(r, c).toString();
    };
    if (row >= rowCount) {
        for (qsizetype l = levels - 1; l >= 0 && rowCount > 0; --l)
            out.append({&m_def.groups[l].footer, {rowCount - 1, groupStart[l], rowCount - 1}});
        out.append({&m_def.reportFooter, {rowCount - 1, 0, rowCount - 1}});
        return;
    }
    // The outermost group whose value changes here.
    qsizetype changed = levels;
    for (qsizetype l = 0; l < levels; ++l) {
        if (row == 0 || groupValue(row, l) != groupValue(row - 1, l)) {
            changed = l;
            break;
        }
    }
    if (row > 0) {
        for (qsizetype l = levels - 1; l >= changed; --l)
            out.append({&m_def.groups[l].footer, {row - 1, groupStart[l], row - 1}});
    }
    for (qsizetype l = changed; l < levels; ++l) {
        groupStart[l] = row;
        // The group's last row, for the header's summaries.
        qsizetype end = row;
        while (end + 1 < rowCount) {
            bool same = true;
            for (qsizetype k = 0; k <= l && same; ++k)
                same = groupValue(end + 1, k) == groupValue(row, k);
            if (!same)
                break;
            ++end;
        }
        out.append({&m_def.groups[l].header, {row, row, end}});
    }
    double position = -1;
    if (m_rowTop >= 0) {
        bool ok = false;
        const double inches = QLocale::c().toDouble(m_data.value(row, m_rowTop).toString().trimmed(), &ok);
        if (ok)
            position = rowPosition(row, inches);
    }
    out.append({&m_def.details, {row, row, row}, position});
}

bool Pager::peekEvent(BandEvent &event)
{
    for (;;) {
        if (m_cursor.row > m_data.rowCount())
            return false;
        if (m_eventsRow != m_cursor.row) {
            m_groupAfter = m_cursor.groupStart;
            eventsOf(m_cursor.row, m_groupAfter, m_events);
            m_eventsRow = m_cursor.row;
        }
        if (m_cursor.next < m_events.size()) {
            event = m_events.at(m_cursor.next);
            return true;
        }
        ++m_cursor.row;
        m_cursor.next = 0;
        m_cursor.groupStart = m_groupAfter;
    }
}

// One step of the run: its start, one band, or its end. False once over.
bool Pager::step()
{
    if (m_done)
        return false;
    if (!m_started) {
        m_started = true;
        startPage(m_data.rowCount() > 0 ? 0 : -1);
        return true;
    }
    BandEvent event;
    if (!peekEvent(event)) {
        if (pageCount < 0)
            pageCount = m_pagesStarted;
        while (!m_open.empty())
            finishFirstOpenPage();
        m_done = true;
        return true;
    }
    if (event.position >= 0)
        placeRowAt(*event.section, event.rows, event.position);
    else
        place(*event.section, event.rows);
    ++m_cursor.next;
    return true;
}

bool Pager::nextPage(RenderedReport::Page &out)
{
    while (m_ready.empty() && step()) {
    }
    if (m_ready.empty())
        return false;
    out = std::move(m_ready.front());
    m_ready.pop_front();
    return true;
}

void Pager::runToEnd()
{
    while (step()) {
    }
}

void Pager::restart()
{
    m_started = false;
    m_done = false;
    m_cursor = Cursor{0, 0, QList<qsizetype>(m_def.groups.size(), 0)};
    m_eventsRow = -1;
    m_open.clear();
    m_ready.clear();
    m_firstOpen = 0;
    m_page = -1;
    m_pagesStarted = 0;
    m_breakPending = false;
}

void Pager::resumeAt(qsizetype page, const PageStart &start)
{
    restart();
    m_started = true;
    m_cursor = start.cursor;
    m_firstOpen = page;
    m_pagesStarted = page;
    startPage(start.row);
}

} // namespace

struct ReportPages::State
{
    State(const ReportDefinition &definition, const ReportData &data, const QDate &runDate)
        : definition(definition)
        , data(data)
        , runDate(runDate)
        , layouter(definition, data, runDate, Pager::Mode::Pages)
    {}

    const ReportDefinition &definition;
    const ReportData &data;
    const QDate runDate;
    Pager layouter;
    qsizetype count = -1;
    QList<PageStart> starts; // from counting
};

ReportPages::ReportPages(const ReportDefinition &definition, const ReportData &data, const QDate &runDate)
{
    ReportBindings::check(definition, data);
    d = std::make_unique<State>(definition, data, runDate);
}

ReportPages::ReportPages(ReportPages &&) noexcept = default;
ReportPages &ReportPages::operator=(ReportPages &&) noexcept = default;
ReportPages::~ReportPages() = default;

const ReportSheet &ReportPages::sheet() const
{
    return d->layouter.sheet();
}

qsizetype ReportPages::count()
{
    if (d->count < 0) {
        Pager counter(d->definition, d->data, d->runDate, Pager::Mode::Heights);
        counter.runToEnd();
        d->count = counter.pagesStarted();
        d->starts = counter.takeStarts();
        d->layouter.pageCount = d->count;
    }
    return d->count;
}

bool ReportPages::next(RenderedReport::Page &page)
{
    if (d->layouter.needsPageCount)
        count();
    return d->layouter.nextPage(page);
}

void ReportPages::seek(qsizetype index)
{
    const qsizetype pages = count();
    if (index < 0 || index >= pages)
        throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                            QStringLiteral("The report has %1 page(s); it has no page %2.").arg(pages).arg(index + 1));
    if (index == 0 || d->layouter.placesRowsByPosition()) {
        // Rows placed by position may land on any page: such a run is laid
        // out from its start (it is a sheet or two).
        d->layouter.restart();
        RenderedReport::Page skipped;
        for (qsizetype p = 0; p < index; ++p)
            d->layouter.nextPage(skipped);
        return;
    }
    d->layouter.resumeAt(index, d->starts.at(index));
}

std::optional<ReportPages> ReportPages::sibling()
{
    if (d->layouter.placesRowsByPosition())
        return std::nullopt;
    count();
    ReportPages other(d->definition, d->data, d->runDate);
    other.d->count = d->count;
    other.d->starts = d->starts;
    other.d->layouter.pageCount = d->count;
    return other;
}

RenderedReport::Page ReportPages::page(qsizetype index)
{
    seek(index);
    RenderedReport::Page out;
    next(out);
    return out;
}
