#include "core/report/ReportPages.h"

#include "core/common/QuorvaneError.h"
#include "core/common/Units.h"
#include "core/report/PaperSizes.h"
#include "core/report/ReportErrors.h"
#include "core/report/ReportLayout.h"
#include "core/report/ReportValues.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

using Kind = ReportObject::Kind;

const QString kSource = QStringLiteral("Report");

// Text is measured on a device of 1440 dots to the inch, so that every
// measure is in twips, and with the fonts that the PDF and printers use.
class Measure
{
public:
    // A line's width and, where painting may use them, its glyphs.
    struct Shaped
    {
        double width = 0;
        std::shared_ptr<const GlyphLine> glyphs;
    };

    // Counting pages needs only widths: glyphs would be thrown away.
    explicit Measure(bool withGlyphs)
        : m_device(1, 1, QImage::Format_ARGB32)
        , m_withGlyphs(withGlyphs)
    {
        const int dotsPerMeter = qRound(Units::TwipsPerInch / 0.0254);
        m_device.setDotsPerMeterX(dotsPerMeter);
        m_device.setDotsPerMeterY(dotsPerMeter);
    }

    const QFontMetricsF &metrics(const ReportFont &f) { return fontOf(f).metrics; }

    // The width of one line of text and its glyphs. A report repeats many
    // of its texts (names of issues and brokers, rates, amounts): each is
    // shaped once while it keeps coming.
    Shaped shape(const ReportFont &f, const QString &text)
    {
        FontEntry &font = fontOf(f);
        if (text.isEmpty())
            return {};
        if (const auto it = font.shaped.constFind(text); it != font.shaped.cend())
            return *it;
        // Plain ASCII needs no shaping to be measured: without kerning or
        // ligatures its width is the sum of its characters' advances, the
        // same sum the text engine makes. Counting pages measures every
        // growing name of a season's report this way, without a layout.
        const std::optional<double> asciiWidth = font.asciiWidth(text);
        if (asciiWidth && !m_withGlyphs)
            return {*asciiWidth, nullptr};
        Shaped shaped;
        if (!isPlain(text)) {
            shaped.width = font.metrics.horizontalAdvance(text);
        } else {
            QTextLayout &layout = *font.layout;
            layout.setText(text);
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            shaped.width = asciiWidth ? *asciiWidth : line.horizontalAdvance();
            if (m_withGlyphs)
                shaped.glyphs = glyphsOf(line, text, font);
        }
        // Texts met once (names, form numbers) pass through: starting over
        // now and then keeps the memory small and the repeated texts in.
        if (m_shapedCount >= kShapedTexts) {
            for (const std::unique_ptr<FontEntry> &entry : m_fonts)
                entry->shaped.clear();
            m_shapedCount = 0;
        }
        font.shaped.insert(text, shaped);
        ++m_shapedCount;
        return shaped;
    }

    QPaintDevice *device() { return &m_device; }

private:
    static constexpr qsizetype kShapedTexts = 1024;

    struct FontEntry
    {
        ReportFont reportFont;
        QFont font;
        QFontMetricsF metrics;
        QRawFont primary; // the font's own face, not one standing in
        // One layout for every text in the font: kept with its working
        // memory, it shapes a text in about half the time of a new one.
        std::unique_ptr<QTextLayout> layout;
        QHash<QString, Shaped> shaped;
        std::array<double, 0x7F - 0x20> advances{}; // of the printable ASCII characters

        std::optional<double> asciiWidth(const QString &text) const
        {
            double width = 0;
            for (const QChar c : text) {
                const char16_t u = c.unicode();
                if (u < 0x20 || u >= 0x7F)
                    return std::nullopt;
                width += advances[u - 0x20];
            }
            return width;
        }
    };

    // Found by the font's place in the definition, which outlives the
    // layout: building a key from the font's values for every object of
    // every row cost more than the lookup saved. Objects in the same font
    // share its entry.
    FontEntry &fontOf(const ReportFont &f)
    {
        if (const auto it = m_byObject.find(&f); it != m_byObject.end())
            return *it->second;
        auto same = std::find_if(m_fonts.begin(), m_fonts.end(),
                                 [&](const std::unique_ptr<FontEntry> &entry) { return entry->reportFont == f; });
        if (same == m_fonts.end()) {
            const QFont font(f.toFont(), &m_device);
            auto layout = std::make_unique<QTextLayout>(QString(), font, &m_device);
            layout->setCacheEnabled(true);
            m_fonts.push_back(std::make_unique<FontEntry>(FontEntry{
                f, font, QFontMetricsF(font, &m_device), QRawFont::fromFont(font), std::move(layout), {}, {}}));
            same = std::prev(m_fonts.end());
            FontEntry &entry = **same;
            for (char16_t u = 0x20; u < 0x7F; ++u)
                entry.advances[u - 0x20] = entry.metrics.horizontalAdvance(QChar(u));
        }
        m_byObject.emplace(&f, same->get());
        return **same;
    }

    // Text that shapes as the same in all text engines' cases: letters
    // written left to right one by one, no tabs or controls. Other text
    // keeps being measured and painted by the text engine in full.
    static bool isPlain(const QString &text)
    {
        return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            const char16_t u = c.unicode();
            return u >= 0x20 && u < 0x0590 && (u < 0x7F || u > 0x9F);
        });
    }

    // The glyphs as painting would place them, when they are one to a
    // character in the font's own face: a ligature or a character drawn
    // from another font is left to the text engine, which also tells a PDF
    // reader what such glyphs spell.
    static std::shared_ptr<const GlyphLine> glyphsOf(const QTextLine &line, const QString &text,
                                                     const FontEntry &font)
    {
        const QList<QGlyphRun> runs = line.glyphRuns();
        if (runs.size() != 1)
            return nullptr;
        const QGlyphRun &run = runs.front();
        if (run.rawFont() != font.primary || run.isRightToLeft() || run.glyphIndexes().size() != text.size())
            return nullptr;
        auto glyphs = std::make_shared<GlyphLine>();
        glyphs->indexes = run.glyphIndexes();
        glyphs->positions = run.positions();
        const QPointF baseline(line.x(), line.y() + line.ascent());
        for (QPointF &position : glyphs->positions)
            position -= baseline;
        return glyphs;
    }

    QImage m_device;
    const bool m_withGlyphs;
    std::vector<std::unique_ptr<FontEntry>> m_fonts;
    std::unordered_map<const ReportFont *, FontEntry *> m_byObject;
    qsizetype m_shapedCount = 0; // texts held in all the fonts' `shaped`
};

struct Line
{
    QString text;
    double top; // from the object's top
    double ascent;
    double height;
    double width; // natural width of the text
    std::shared_ptr<const GlyphLine> glyphs = nullptr;
};

// Which rows a band stands for: its row, and for summaries the range.
struct BandRows
{
    qsizetype row = -1;
    qsizetype first = 0;
    qsizetype last = -1;
};

struct Band
{
    QList<DisplayItem> items; // relative to the band's top left
    double height = 0;
    // Page number and count are known only when the page is finished.
    QList<std::pair<qsizetype, const ReportObject *>> pageSpecials;
};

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

bool isPageSpecial(const ReportObject &o)
{
    return o.kind == Kind::Special &&
           (o.special == ReportObject::Special::PageNumber || o.special == ReportObject::Special::PageCount);
}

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

// A figure is never wrapped or cut: a number that does not fit its column
// prints in a smaller font, then wider into free room beside it, and only
// then as "###", which nobody can mistake for a smaller amount.
constexpr double kFigureFloorPoints = 6.0;
constexpr double kFigureGap = 60; // twips kept clear of a neighbour's text

// The printed text of a number: digits with grouping commas, at most one
// point, perhaps a sign. Form numbers and PIN codes count too: cutting
// them is as wrong as cutting an amount.
bool isFigure(const ReportObject &o, const QString &text)
{
    if (o.kind != Kind::Field && o.kind != Kind::Formula && o.kind != Kind::Summary)
        return false;
    if (!o.spacingFormula.isEmpty())
        return false;
    bool digit = false;
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 0x80) {
            digit = true;
        } else if (c == QLatin1Char(',')) {
            if (!digit || point)
                return false;
        } else if (c == QLatin1Char('.')) {
            if (point)
                return false;
            point = true;
        } else if (!(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')))) {
            return false;
        }
    }
    return digit;
}

bool mayGrow(const ReportSection &section)
{
    return std::any_of(section.objects.begin(), section.objects.end(),
                       [](const ReportObject &o) { return o.canGrow && o.isText() && !o.suppressed; });
}

// Whether a growing object of the section lies wholly above another object,
// which its growth would push down.
bool mayPush(const ReportSection &section)
{
    for (const ReportObject &g : section.objects) {
        if (!g.canGrow || !g.isText() || g.suppressed)
            continue;
        for (const ReportObject &o : section.objects) {
            if (&o != &g && g.top + g.height <= o.top + 0.5)
                return true;
        }
    }
    return false;
}

} // namespace

// Lays a report out into pages: one details band per row in the rows'
// order, group headers and footers where the group column's value changes,
// page header and footer on every page, can-grow objects pushing down what
// lies below them. Positions are in twips from the paper's edge: the page
// margins are added to every section's objects.
//
// A run is a sequence of band events; a page depends only on the event that
// began it, so a page can be laid out from a PageStart noted by a counting
// pass. Counting (Mode::Heights) computes band heights and makes no items.
// A report whose rows are placed by their own position may put a row on any
// page, so its pages are all finished together at the end of the run.
namespace {

class Layouter
{
public:
    enum class Mode { Pages, Heights };

    Layouter(const ReportDefinition &d, const ReportData &data, const QDate &runDate, Mode mode);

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
    int column(const QString &name)
    {
        auto it = m_columns.find(name.toUpper());
        if (it == m_columns.end())
            it = m_columns.insert(name.toUpper(), m_data.columnIndex(name));
        return *it;
    }
    QVariant valueAt(qsizetype row, const QString &name)
    {
        const int c = column(name);
        return row < 0 || c < 0 ? QVariant() : m_data.value(row, c);
    }

    QVariant formulaValue(const QString &text, qsizetype row);
    double rowPosition(qsizetype row, double inches) const;
    bool conditionHolds(const ReportObject &o, qsizetype row);
    QString objectText(const ReportObject &o, const BandRows &rows);
    QColor objectColor(const ReportObject &o, qsizetype row);
    QList<Line> lines(const ReportObject &o, const QString &text, double *height);
    QList<Line> figureLine(const ReportObject &o, const QString &text, double *height);
    double lineLeft(const ReportObject &o, double textWidth) const
    {
        return lineLeft(o.align, o.left, o.width, textWidth);
    }
    static double lineLeft(ReportObject::Align align, double left, double width, double textWidth);
    const ReportFont &fontAt(const ReportFont &base, double size);
    double sizeToFit(const ReportFont &font, const QString &text, double naturalWidth, double width);

    void eventsOf(qsizetype row, QList<qsizetype> &groupStart, QList<BandEvent> &out);
    bool peekEvent(BandEvent &event);
    bool step();

    Band build(const ReportSection &section, const BandRows &rows);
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
    Measure m_measure;
    ReportSheet m_sheet;
    QSizeF m_sheetTwips;
    double m_bottomLimit = 0;
    double m_tallestPaper = 0; // inches
    int m_rowTop = -1;
    QList<int> m_groupColumns;
    QHash<QString, int> m_columns;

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
    // Smaller fonts that figures shrank to; Measure finds fonts by their
    // address, so each stays where it was made.
    std::vector<std::unique_ptr<ReportFont>> m_fitFonts;
};

Layouter::Layouter(const ReportDefinition &d, const ReportData &data, const QDate &runDate,
                                Mode mode)
    : needsPageCount(printsPageCount(d))
    , m_def(d)
    , m_data(data)
    , m_runDate(runDate.isValid() ? runDate : QDate::currentDate())
    , m_mode(mode)
    , m_measure(mode != Mode::Heights)
{
    m_sheet.pageSize = PaperSizes::pageSize(d.page.paper);
    m_sheet.orientation = d.page.orientation;
    m_sheetTwips = m_sheet.sheetSize();
    const double footerHeight = d.pageFooter.suppressed ? 0 : d.pageFooter.height;
    m_bottomLimit = m_sheetTwips.height() - d.page.margins.bottom() - footerHeight;
    for (const PaperSizes::Paper &paper : PaperSizes::list())
        m_tallestPaper =
            std::max(m_tallestPaper, PaperSizes::pageSize(paper.code).size(QPageSize::Inch).height());
    m_rowTop = d.details.rowTopColumn.isEmpty() ? -1 : column(d.details.rowTopColumn);
    for (const ReportGroup &g : d.groups)
        m_groupColumns << column(g.column);
    m_cursor.groupStart = QList<qsizetype>(d.groups.size(), 0);
}

QVariant Layouter::formulaValue(const QString &text, qsizetype row)
{
    const auto term = ReportFormula::parse(text);
    if (!term)
        return {};
    switch (term->kind) {
    case ReportFormula::Kind::Empty: return {};
    case ReportFormula::Kind::Text: return term->text;
    case ReportFormula::Kind::Number: return term->number;
    case ReportFormula::Kind::Column: return valueAt(row, term->text);
    }
    return {};
}

bool Layouter::conditionHolds(const ReportObject &o, qsizetype row)
{
    if (!o.when.isSet())
        return true;
    return valueAt(row, o.when.column)
               .toString()
               .trimmed()
               .compare(o.when.equals.trimmed(), Qt::CaseInsensitive) == 0;
}

QString Layouter::objectText(const ReportObject &o, const BandRows &rows)
{
    QString text;
    switch (o.kind) {
    case Kind::Field:
        if (o.display == ReportObject::Display::Age) {
            const int years =
                ReportValues::age(ReportValues::date(valueAt(rows.row, o.columns.first())), m_runDate);
            text = years < 0 ? QString() : QString::number(years);
        } else {
            for (const QString &c : o.columns)
                text += ReportValues::text(valueAt(rows.row, c), o.dateFormat, o.numberFormat);
        }
        break;
    case Kind::Formula: {
        const ReportFormula *f = m_def.formula(o.formula);
        text =
            f ? ReportValues::text(formulaValue(f->text, rows.row), o.dateFormat, o.numberFormat) : QString();
        break;
    }
    case Kind::Text: text = o.text; break;
    case Kind::Special:
        switch (o.special) {
        case ReportObject::Special::Title: text = m_def.title; break;
        case ReportObject::Special::RunDate: text = ReportValues::text(m_runDate, o.dateFormat); break;
        case ReportObject::Special::PageNumber:
        case ReportObject::Special::PageCount: break; // filled in when the page is finished
        }
        break;
    case Kind::Summary: {
        const int c = column(o.columns.first());
        double sum = 0;
        qsizetype count = 0;
        for (qsizetype r = rows.first; c >= 0 && r <= rows.last; ++r) {
            const QVariant v = m_data.value(r, c);
            if (v.isNull() || v.toString().isEmpty())
                continue;
            ++count;
            sum += v.toDouble();
        }
        text = ReportValues::number(o.summary == ReportObject::Summary::Sum ? sum : double(count),
                                    o.numberFormat);
        break;
    }
    case Kind::Line:
    case Kind::Box: break;
    }
    if (!o.spacingFormula.isEmpty() && !text.isEmpty()) {
        const ReportFormula *f = m_def.formula(o.spacingFormula);
        const QVariant v = f ? formulaValue(f->text, rows.row) : QVariant();
        bool ok = false;
        const double n = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        // Bounded as a double first: a spacing of 1e300 must not reach an int.
        const int blanks = ok && std::isfinite(n) ? int(std::lround(qBound(0.0, n, 50.0))) : 0;
        if (blanks > 0) {
            const QString gap(blanks, QLatin1Char(' '));
            QString spaced;
            spaced.reserve(text.size() * (blanks + 1));
            for (const QChar ch : text)
                spaced += ch + gap;
            text = spaced;
        }
    }
    return text;
}

QColor Layouter::objectColor(const ReportObject &o, qsizetype row)
{
    if (o.colorCondition.trimmed().isEmpty())
        return o.color;
    bool ok = false;
    const qlonglong n = formulaValue(o.colorCondition, row).toString().trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > 0xFFFFFF)
        return o.color;
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

// The lines of a text object. Within a width, text wraps at word
// boundaries (a word wider than the object breaks anywhere). An object that
// cannot grow shows the lines that fit in its height, at least the first;
// one that can grow shows all and reports the height they need.
QList<Line> Layouter::lines(const ReportObject &o, const QString &text, double *height)
{
    const QFontMetricsF &fm = m_measure.metrics(o.font);
    const auto shape = [&](const QString &line) { return m_measure.shape(o.font, line); };
    QList<Line> out;
    QStringList paragraphs;
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        QString plain = text;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        paragraphs = plain.split(QLatin1Char('\n'));
    } else {
        paragraphs = {text};
    }
    const double spacing = fm.lineSpacing();
    double y = 0;
    for (const QString &paragraph : std::as_const(paragraphs)) {
        const Measure::Shaped whole = shape(paragraph);
        if (o.width <= 0 || whole.width <= o.width) {
            out.append({paragraph, y, fm.ascent(), fm.height(), whole.width, whole.glyphs});
            y += spacing;
            continue;
        }
        QTextLayout layout(paragraph, o.font.toFont(), m_measure.device());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(o.width);
            const QString part = paragraph.mid(line.textStart(), line.textLength());
            out.append({part, y, fm.ascent(), fm.height(), line.naturalTextWidth(), shape(part).glyphs});
            y += spacing;
        }
        layout.endLayout();
    }
    if (!o.canGrow) {
        qsizetype keep = 1;
        while (keep < out.size() && (keep + 1) * spacing <= o.height + 0.5)
            ++keep;
        out.resize(qMin(keep, out.size()));
    }
    *height = out.size() * spacing;
    return out;
}

// A figure takes one line whatever its width: it is fitted to its column
// once the band's other objects are known.
QList<Line> Layouter::figureLine(const ReportObject &o, const QString &text, double *height)
{
    const QFontMetricsF &fm = m_measure.metrics(o.font);
    const Measure::Shaped whole = m_measure.shape(o.font, text);
    *height = fm.lineSpacing();
    return {{text, 0, fm.ascent(), fm.height(), whole.width, whole.glyphs}};
}

double Layouter::lineLeft(ReportObject::Align align, double left, double width, double textWidth)
{
    if (width <= 0)
        return left;
    switch (align) {
    case ReportObject::Align::Left: return left;
    case ReportObject::Align::Center: return left + (width - textWidth) / 2;
    case ReportObject::Align::Right: return left + width - textWidth;
    }
    return left;
}

const ReportFont &Layouter::fontAt(const ReportFont &base, double size)
{
    ReportFont wanted = base;
    wanted.size = size;
    for (const std::unique_ptr<ReportFont> &font : m_fitFonts)
        if (*font == wanted)
            return *font;
    return *m_fitFonts.emplace_back(std::make_unique<ReportFont>(wanted));
}

// The largest size, in half points from the font's own down to the floor,
// at which the text fits the width; 0 when even the floor is too wide.
// Widths grow with the size (fonts are unhinted), so the first guess is
// mostly right.
double Layouter::sizeToFit(const ReportFont &font, const QString &text, double naturalWidth, double width)
{
    const double floorSize = std::min(font.size, kFigureFloorPoints);
    if (naturalWidth <= width)
        return font.size;
    if (width <= 0 || naturalWidth <= 0)
        return 0;
    for (double size = std::floor(font.size * width / naturalWidth * 2) / 2; size >= floorSize; size -= 0.5) {
        if (m_measure.shape(fontAt(font, size), text).width <= width)
            return size;
    }
    return 0;
}

Band Layouter::build(const ReportSection &section, const BandRows &rows)
{
    Band band;
    band.height = section.height;
    const bool heightsOnly = m_mode == Mode::Heights;
    if (heightsOnly && !mayGrow(section))
        return band;

    struct Placed
    {
        const ReportObject *object;
        QList<Line> lines;
        double growth = 0;
        double shift = 0;
        // Where and in what font the text prints: the object's own, unless
        // a figure had to be fitted.
        const ReportFont *font = nullptr;
        double left = 0;
        double width = 0;
        bool figure = false;
        bool tooWide = false;
    };
    QList<Placed> placed;
    placed.reserve(section.objects.size());
    bool figuresToFit = false;
    // Counting needs only what may change the band's height: the growing
    // objects, and the others only where a growing one may push them down.
    const bool onlyGrowing = heightsOnly && !mayPush(section);
    for (const ReportObject &o : section.objects) {
        if ((onlyGrowing && !o.canGrow) || o.suppressed || !conditionHolds(o, rows.row))
            continue;
        Placed p{&o, {}, 0, 0, &o.font, o.left, o.width};
        if (o.isText()) {
            const bool pageSpecial = isPageSpecial(o);
            const QString text = objectText(o, rows);
            if (text.isEmpty() && !pageSpecial)
                continue;
            double needed = 0;
            const QFontMetricsF &fm = m_measure.metrics(o.font);
            p.figure = !pageSpecial && isFigure(o, text);
            if (pageSpecial)
                p.lines = {{QString(), 0, fm.ascent(), fm.height(), 0}};
            else if (p.figure && (!heightsOnly || o.canGrow))
                p.lines = figureLine(o, text, &needed);
            else if (!heightsOnly || o.canGrow)
                p.lines = lines(o, text, &needed);
            if (o.canGrow && needed > o.height)
                p.growth = needed - o.height;
            figuresToFit = figuresToFit || (p.figure && o.width > 0 && !p.lines.isEmpty() &&
                                            p.lines.front().width > o.width + 0.5);
        }
        placed.append(p);
    }

    // An object is pushed down by every growing object that ends above it,
    // by as much as that object grew and was itself pushed.
    QList<qsizetype> order(placed.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return placed[a].object->top < placed[b].object->top; });
    for (qsizetype i : order) {
        Placed &p = placed[i];
        for (qsizetype j : order) {
            const Placed &g = placed[j];
            if (g.object->top >= p.object->top)
                break;
            if (g.growth > 0 && g.object->top + g.object->height <= p.object->top + 0.5)
                p.shift = qMax(p.shift, g.shift + g.growth);
        }
        if (p.growth > 0 || p.shift > 0)
            band.height = qMax(band.height, p.object->top + p.shift + p.object->height + p.growth);
    }
    if (heightsOnly)
        return band;

    // The room a figure may widen into: up to its neighbours' text on the
    // same lines, within the page's margins.
    const auto inkOf = [&](const Placed &q) {
        double from = std::numeric_limits<double>::max();
        double to = std::numeric_limits<double>::lowest();
        for (const Line &line : q.lines) {
            const double left = lineLeft(q.object->align, q.left, q.width, line.width);
            from = std::min(from, left);
            to = std::max(to, left + line.width);
        }
        return std::pair(from, to);
    };
    const double printable = m_sheetTwips.width() - m_def.page.margins.left() - m_def.page.margins.right();
    for (qsizetype i = 0; figuresToFit && i < placed.size(); ++i) {
        Placed &p = placed[i];
        const ReportObject &o = *p.object;
        if (!p.figure || o.width <= 0 || p.lines.isEmpty() || p.lines.front().width <= o.width + 0.5)
            continue;
        Line &line = p.lines.front();
        // Its own column in a smaller font first.
        double size = sizeToFit(o.font, line.text, line.width, o.width);
        if (size <= 0) {
            double roomLeft = 0;
            double roomRight = std::max(printable, o.left + o.width);
            const double top = o.top + p.shift;
            const double bottom = top + o.height + p.growth;
            for (const Placed &q : std::as_const(placed)) {
                if (&q == &p || q.lines.isEmpty() || !q.object->isText())
                    continue;
                const double qTop = q.object->top + q.shift;
                if (qTop >= bottom || qTop + q.object->height + q.growth <= top)
                    continue;
                const auto [from, to] = inkOf(q);
                if (from > to)
                    continue;
                if ((from + to) / 2 < o.left + o.width / 2)
                    roomLeft = std::max(roomLeft, to + kFigureGap);
                else
                    roomRight = std::min(roomRight, from - kFigureGap);
            }
            double left = o.left;
            double right = o.left + o.width;
            switch (o.align) {
            case ReportObject::Align::Right: left = std::min(left, roomLeft); break;
            case ReportObject::Align::Left: right = std::max(right, roomRight); break;
            case ReportObject::Align::Center: {
                const double half = std::max(o.width / 2, std::min(o.left + o.width / 2 - roomLeft,
                                                                   roomRight - o.left - o.width / 2));
                left = o.left + o.width / 2 - half;
                right = o.left + o.width / 2 + half;
                break;
            }
            }
            size = sizeToFit(o.font, line.text, line.width, right - left);
            if (size > 0) {
                p.left = left;
                p.width = right - left;
            }
        }
        if (size > 0) {
            p.font = size == o.font.size ? &o.font : &fontAt(o.font, size);
            const Measure::Shaped shaped = m_measure.shape(*p.font, line.text);
            line.width = shaped.width;
            line.glyphs = shaped.glyphs;
            continue;
        }
        // Nowhere to go: a mark that cannot be read as a smaller amount.
        const double hash = m_measure.shape(o.font, QStringLiteral("#")).width;
        line.text = QString(std::max<qsizetype>(1, qsizetype(o.width / std::max(hash, 1.0))), QLatin1Char('#'));
        const Measure::Shaped shaped = m_measure.shape(o.font, line.text);
        line.width = shaped.width;
        line.glyphs = shaped.glyphs;
        p.tooWide = true;
    }

    band.items.reserve(placed.size());
    for (const Placed &p : placed) {
        const ReportObject &o = *p.object;
        const double top = o.top + p.shift;
        DisplayItem item;
        item.objectName = o.name;
        item.color = o.isText() ? objectColor(o, rows.row) : o.color;
        if (!o.isText()) {
            item.kind = o.kind == Kind::Line ? DisplayItem::Kind::Line : DisplayItem::Kind::Box;
            item.rect = QRectF(o.left, top, o.width, o.height);
            item.lineWidth = o.lineWidth;
            band.items.append(item);
            continue;
        }
        item.font = *p.font;
        item.tooWide = p.tooWide;
        for (const Line &line : p.lines) {
            item.text = line.text;
            item.glyphs = line.glyphs;
            item.rect = QRectF(p.left, top + line.top, p.width, line.height);
            // A figure in a smaller font keeps the row's baseline.
            item.baseline = QPointF(lineLeft(o.align, p.left, p.width, line.width), top + line.top + line.ascent);
            if (o.kind == Kind::Special && item.text.isEmpty())
                band.pageSpecials.append({band.items.size(), &o});
            band.items.append(item);
        }
    }
    return band;
}

void Layouter::putBand(const Band &band, OpenPage &target, double y)
{
    if (m_mode == Mode::Heights)
        return;
    const QPointF offset(m_def.page.margins.left(), y);
    const qsizetype base = target.items.size();
    for (const DisplayItem &bandItem : band.items) {
        DisplayItem &item = target.items.emplace_back(bandItem);
        item.rect.translate(offset);
        item.baseline += offset;
    }
    for (const auto &[index, object] : band.pageSpecials)
        target.specials.append({base + index, object});
}

void Layouter::startPage(qsizetype row)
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
    m_y = m_def.page.margins.top();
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

void Layouter::finishFirstOpenPage()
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
        const double width = m_measure.metrics(object->font).horizontalAdvance(item.text);
        item.baseline.setX(m_def.page.margins.left() + lineLeft(*object, width));
    }
    m_ready.push_back(std::move(page.items));
}

// Places a body band under the previous one, on a new page when it does
// not fit (a band taller than an empty page is placed anyway).
void Layouter::place(const ReportSection &section, const BandRows &rows)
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
        band.height = section.height;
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
double Layouter::rowPosition(qsizetype row, double inches) const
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
void Layouter::placeRowAt(const ReportSection &section, const BandRows &rows, double position)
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

void Layouter::eventsOf(qsizetype row, QList<qsizetype> &groupStart, QList<BandEvent> &out)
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

bool Layouter::peekEvent(BandEvent &event)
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
bool Layouter::step()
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

bool Layouter::nextPage(RenderedReport::Page &out)
{
    while (m_ready.empty() && step()) {
    }
    if (m_ready.empty())
        return false;
    out = std::move(m_ready.front());
    m_ready.pop_front();
    return true;
}

void Layouter::runToEnd()
{
    while (step()) {
    }
}

void Layouter::restart()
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

void Layouter::resumeAt(qsizetype page, const PageStart &start)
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
        , layouter(definition, data, runDate, Layouter::Mode::Pages)
    {}

    const ReportDefinition &definition;
    const ReportData &data;
    const QDate runDate;
    Layouter layouter;
    qsizetype count = -1;
    QList<PageStart> starts; // from counting
};

ReportPages::ReportPages(const ReportDefinition &definition, const ReportData &data, const QDate &runDate)
{
    ReportLayout::checkBindings(definition, data);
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
        Layouter counter(d->definition, d->data, d->runDate, Layouter::Mode::Heights);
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
