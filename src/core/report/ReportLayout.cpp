/*
 * Lays out a report definition over its data as pages of display items, measured in twips. render
 * first checks that every column and formula the definition names exists, then a Layouter walks
 * the rows once: at each row it closes the groups whose value changed, opens the new ones, and
 * places the detail band either under the previous band or at the row's own position. Each band is
 * built by measuring its objects and pushing objects below growing ones down, then copied onto a
 * page shifted by the margins. Page footers and page numbers and counts are filled in only after
 * all pages exist, since the count is not known before.
 */
#include "core/report/ReportLayout.h"

#include "core/common/QuorvaneError.h"
#include "core/common/Units.h"
#include "core/report/PaperSizes.h"
#include "core/report/ReportErrors.h"
#include "core/report/ReportValues.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace {

using Kind = ReportObject::Kind;
using SK = ReportDefinition::SectionKind;

// Named as the source of every error this layout throws.
const QString kSource = QStringLiteral("Report");

QString describe(const ReportObject &o)
{
    return o.name.isEmpty() ? QStringLiteral("an object of the report")
                            : QStringLiteral("\"%1\"").arg(o.name);
}

// Text is measured on a device of 1440 dots to the inch, so that every
// measure is in twips, and with the fonts that the PDF and printers use.
class Measure
{
public:
    Measure()
        : m_device(1, 1, QImage::Format_ARGB32)
    {
        // Dots per inch divided by 0.0254 gives dots per meter, the unit QImage takes; at 1440 to
        // the inch that is about 56693 after rounding.
        const int dotsPerMeter = qRound(Units::TwipsPerInch / 0.0254);
        m_device.setDotsPerMeterX(dotsPerMeter);
        m_device.setDotsPerMeterY(dotsPerMeter);
    }

    const QFontMetricsF &metrics(const ReportFont &f)
    {
        // Metrics are kept per font description, so each font is built and measured once per
        // report.
        const QString key = fontKey(f);
        auto it = m_metrics.find(key);
        if (it == m_metrics.end())
            it = m_metrics.insert(key, QFontMetricsF(f.toFont(), &m_device));
        return *it;
    }

    QFont font(const ReportFont &f) { return f.toFont(); }
    QPaintDevice *device() { return &m_device; }

private:
    static QString fontKey(const ReportFont &f)
    {
        // The four style flags fold into one number, so DejaVu Sans at 10 points, bold and
        // underlined, keys as "DejaVu Sans|10|5".
        return f.name + QLatin1Char('|') + QString::number(f.size) + QLatin1Char('|') +
               QString::number(int(f.bold) | int(f.italic) << 1 | int(f.underline) << 2 |
                               int(f.strikeout) << 3);
    }

    QImage m_device;
    QHash<QString, QFontMetricsF> m_metrics;
};

// One printed line of a text object, in twips.
struct Line
{
    QString text;
    double top; // from the object's top
    double ascent;
    double height;
    double width; // natural width of the text
};

// Which rows a band stands for: its row, and for summaries the range.
struct BandRows
{
    // `row` is the row that fields read, -1 for none; `first` to `last` is the inclusive range
    // summaries add up, empty when `last` is below `first`.
    qsizetype row = -1;
    qsizetype first = 0;
    qsizetype last = -1;
};

struct Band
{
    QList<DisplayItem> items; // relative to the band's top left
    double height = 0;
    // Page number and count are known only when the band is placed; their
    // items are completed at the end.
    QList<std::pair<qsizetype, const ReportObject *>> pageSpecials;
};

class Layouter
{
public:
    Layouter(const ReportDefinition &d, const ReportData &data, const QDate &runDate)
        : m_def(d)
        , m_data(data)
        , m_runDate(runDate.isValid() ? runDate : QDate::currentDate())
    {
        m_out.pageSize = PaperSizes::pageSize(d.page.paper);
        m_out.orientation = d.page.orientation;
        m_sheet = m_out.sheetSize();
        const QMarginsF &m = d.page.margins;
        m_footerHeight = d.pageFooter.suppressed ? 0 : d.pageFooter.height;
        m_bottomLimit = m_sheet.height() - m.bottom() - m_footerHeight;
    }

    RenderedReport run();

private:
    // Columns are looked up once per report, not per row.
    int column(const QString &name)
    {
        // The cache key is upper-cased, so names that differ only in case share one entry; a
        // column the data lack is cached as -1 too.
        auto it = m_columns.find(name.toUpper());
        if (it == m_columns.end())
            it = m_columns.insert(name.toUpper(), m_data.columnIndex(name));
        return *it;
    }
    QVariant valueAt(qsizetype row, const QString &name)
    {
        const int c = column(name);
        // No row (-1) or an unknown column gives a null value.
        return row < 0 || c < 0 ? QVariant() : m_data.value(row, c);
    }

    QVariant formulaValue(const QString &text, qsizetype row);
    double rowPosition(qsizetype row, double inches) const;
    bool conditionHolds(const ReportObject &o, qsizetype row);
    QString objectText(const ReportObject &o, const BandRows &rows);
    QColor objectColor(const ReportObject &o, qsizetype row);
    QList<Line> lines(const ReportObject &o, const QString &text, double *height);
    double lineLeft(const ReportObject &o, double textWidth) const;

    Band build(const ReportSection &section, const BandRows &rows);
    bool place(const ReportSection &section, const BandRows &rows);
    void putBand(const Band &band, qsizetype page, double y);
    void startPage(qsizetype row);
    void finishPages();
    void placeRowAt(const ReportSection &section, const BandRows &rows, double position);

    const ReportDefinition &m_def;
    const ReportData &m_data;
    QDate m_runDate;
    Measure m_measure;
    RenderedReport m_out;
    QSizeF m_sheet;
    double m_footerHeight = 0;
    double m_bottomLimit = 0;
    QHash<QString, int> m_columns;

    qsizetype m_page = -1;      // the page bands go onto
    double m_y = 0;             // where the next band goes on it
    QList<double> m_bodyTop;    // per page: below the page header
    QList<qsizetype> m_lastRow; // per page: the last row printed on it
    bool m_breakPending = false;
    QList<std::tuple<qsizetype, qsizetype, const ReportObject *>> m_pageSpecials; // page, item, object
};

QVariant Layouter::formulaValue(const QString &text, qsizetype row)
{
    // Text and numbers are constants and a column reads the row's value; a formula that does not
    // parse, or is empty, gives a null value.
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
    // An object without a condition always shows; otherwise both sides are trimmed and compared
    // without case, so " yes " matches "YES".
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
            // Only the first column is read; a negative age prints nothing.
            const int years =
                ReportValues::age(ReportValues::date(valueAt(rows.row, o.columns.first())), m_runDate);
            text = years < 0 ? QString() : QString::number(years);
        } else {
            // The formatted values of all listed columns are joined with no separator.
            for (const QString &c : o.columns)
                text += ReportValues::text(valueAt(rows.row, c), o.dateFormat, o.numberFormat);
        }
        break;
    case Kind::Formula: {
        const ReportFormula *f = m_def.formula(o.formula);
        // A formula the report lacks gives empty text, which build then leaves out.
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
        case ReportObject::Special::PageCount: break; // completed when the pages are known
        }
        break;
    case Kind::Summary: {
        // Summaries count the non-blank values and add them as numbers: over 2, "" and 3.5, the
        // count is 2 and the sum 5.5. An unknown column skips the loop and gives 0.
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
            // Every character, the last included, is followed by the gap: "AB" with 2 blanks
            // becomes "A␣␣B␣␣".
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
    // A blank condition keeps the object's own colour.
    if (o.colorCondition.trimmed().isEmpty())
        return o.color;
    bool ok = false;
    const qlonglong n = formulaValue(o.colorCondition, row).toString().trimmed().toLongLong(&ok);
    // The condition's value must be a whole number from 0 to 0xFFFFFF; anything else keeps the
    // object's colour.
    if (!ok || n < 0 || n > 0xFFFFFF)
        return o.color;
    // The low byte is red and the high byte blue, so 255 gives red and 0xFF0000 gives blue.
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

// The lines of a text object. Within a width, text wraps at word
// boundaries (a word wider than the object breaks anywhere). An object that
// cannot grow shows the lines that fit in its height, at least the first;
// one that can grow shows all and reports the height they need.
QList<Line> Layouter::lines(const ReportObject &o, const QString &text, double *height)
{
    const QFontMetricsF &fm = m_measure.metrics(o.font);
    QList<Line> out;
    QString plain = text;
    // "\r\n" is turned into one break first, so it does not make two paragraphs.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = plain.split(QLatin1Char('\n'));
    const double spacing = fm.lineSpacing();
    double y = 0;
    for (const QString &paragraph : paragraphs) {
        // A paragraph that fits, or any paragraph of an object without a width, is one line,
        // measured without a text layout.
        const bool fits = o.width <= 0 || fm.horizontalAdvance(paragraph) <= o.width;
        if (fits) {
            out.append({paragraph, y, fm.ascent(), fm.height(), fm.horizontalAdvance(paragraph)});
            y += spacing;
            continue;
        }
        // The layout uses the same 1440-dot device, so its widths are in twips like the cached
        // metrics.
        QTextLayout layout(paragraph, m_measure.font(o.font), m_measure.device());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Each line gets the object's width; its start and length slice the paragraph into the
            // part it holds.
            line.setLineWidth(o.width);
            const QString part = paragraph.mid(line.textStart(), line.textLength());
            out.append({part, y, fm.ascent(), fm.height(), line.naturalTextWidth()});
            y += spacing;
        }
        layout.endLayout();
    }
    if (!o.canGrow) {
        // With a spacing of 240 and a height of 500, two lines fit (480 ≤ 500.5) and a third does
        // not (720); the half twip absorbs rounding. The first line is kept even when none fits.
        qsizetype keep = 1;
        while (keep < out.size() && (keep + 1) * spacing <= o.height + 0.5)
            ++keep;
        out.resize(qMin(keep, out.size()));
    }
    *height = out.size() * spacing;
    return out;
}

double Layouter::lineLeft(const ReportObject &o, double textWidth) const
{
    // Without a width there is no box to align in, so text starts at the object's left.
    if (o.width <= 0)
        return o.left;
    switch (o.align) {
    case ReportObject::Align::Left: return o.left;
    // Centred text of width 400 in an object at 100 that is 1000 wide starts at 400.
    case ReportObject::Align::Center: return o.left + (o.width - textWidth) / 2;
    case ReportObject::Align::Right: return o.left + o.width - textWidth;
    }
    return o.left;
}

Band Layouter::build(const ReportSection &section, const BandRows &rows)
{
    Band band;
    // The band starts at its designed height and only grows from it.
    band.height = section.height;

    struct Placed
    {
        const ReportObject *object;
        QList<Line> lines;
        double growth = 0;
        double shift = 0;
    };
    QList<Placed> placed;
    for (const ReportObject &o : section.objects) {
        if (o.suppressed || !conditionHolds(o, rows.row))
            continue;
        Placed p{&o, {}, 0, 0};
        if (o.isText()) {
            const QString text = objectText(o, rows);
            const bool pageSpecial =
                o.kind == Kind::Special && (o.special == ReportObject::Special::PageNumber ||
                                            o.special == ReportObject::Special::PageCount);
            // An empty text object is left out, but a page number or count keeps its place, since
            // its text is filled in after the pages are known.
            if (text.isEmpty() && !pageSpecial)
                continue;
            double needed = 0;
            const QFontMetricsF &fm = m_measure.metrics(o.font);
            // A page special gets one blank line with its font's ascent and height, and no width
            // yet.
            p.lines = pageSpecial ? QList<Line>{{QString(), 0, fm.ascent(), fm.height(), 0}}
                                  : lines(o, text, &needed);
            if (o.canGrow && needed > o.height)
                p.growth = needed - o.height;
        }
        placed.append(p);
    }

    // An object is pushed down by every growing object that ends above it,
    // by as much as that object grew and was itself pushed.
    QList<qsizetype> order(placed.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps objects with the same top in section order. Going down from the top,
    // each object's shift is final before any object below reads it.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return placed[a].object->top < placed[b].object->top; });
    for (qsizetype i : order) {
        Placed &p = placed[i];
        for (qsizetype j : order) {
            const Placed &g = placed[j];
            // The order is by top, so the first object at or below this one ends the search.
            if (g.object->top >= p.object->top)
                break;
            // A at top 0, 200 high, grows by 100, so B at top 200 shifts by 100; C at 400 also
            // shifts by 100 through A, or by 150 if B itself grew by 50. An object counts as
            // ending above within half a twip.
            if (g.growth > 0 && g.object->top + g.object->height <= p.object->top + 0.5)
                p.shift = qMax(p.shift, g.shift + g.growth);
        }
        if (p.growth > 0 || p.shift > 0)
            band.height = qMax(band.height, p.object->top + p.shift + p.object->height + p.growth);
    }

    for (const Placed &p : placed) {
        const ReportObject &o = *p.object;
        const double top = o.top + p.shift;
        DisplayItem item;
        item.objectName = o.name;
        // Only text objects take the colour condition; lines and boxes keep their own colour.
        item.color = o.isText() ? objectColor(o, rows.row) : o.color;
        if (!o.isText()) {
            item.kind = o.kind == Kind::Line ? DisplayItem::Kind::Line : DisplayItem::Kind::Box;
            item.rect = QRectF(o.left, top, o.width, o.height);
            item.lineWidth = o.lineWidth;
            band.items.append(item);
            continue;
        }
        item.font = o.font;
        for (const Line &line : p.lines) {
            item.text = line.text;
            // Each line becomes its own item, as wide as the object and as tall as one line.
            item.rect = QRectF(o.left, top + line.top, o.width, line.height);
            item.baseline = QPointF(lineLeft(o, line.width), top + line.top + line.ascent);
            // The index is taken before the append, so it is this item's position in the band.
            if (o.kind == Kind::Special && item.text.isEmpty())
                band.pageSpecials.append({band.items.size(), &o});
            band.items.append(item);
        }
    }
    return band;
}

void Layouter::putBand(const Band &band, qsizetype page, double y)
{
    // Band items are relative to the band, so they move by the left margin and the band's y.
    const QPointF offset(m_def.page.margins.left(), y);
    RenderedReport::Page &items = m_out.pages[page];
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        DisplayItem item = band.items.at(i);
        item.rect.translate(offset);
        item.baseline += offset;
        items.append(item);
    }
    for (const auto &[index, object] : band.pageSpecials)
        m_pageSpecials.append({page, items.size() - band.items.size() + index, object});
}

void Layouter::startPage(qsizetype row)
{
    m_out.pages.append(RenderedReport::Page());
    // Each new page starts at the top margin and records as its last row the row that opened it.
    m_page = m_out.pages.size() - 1;
    m_y = m_def.page.margins.top();
    m_lastRow.append(row);
    // The report header goes only on the first page; its page break is held until the next body
    // band is placed.
    if (m_page == 0 && !m_def.reportHeader.suppressed && !m_def.reportHeader.isEmpty()) {
        const Band band = build(m_def.reportHeader, {row, 0, m_data.rowCount() - 1});
        putBand(band, m_page, m_y);
        m_y += band.height;
        m_breakPending = m_def.reportHeader.newPageAfter;
    }
    if (!m_def.pageHeader.suppressed && !m_def.pageHeader.isEmpty()) {
        // Every page gets the page header, built for the row that opens the page.
        const Band band = build(m_def.pageHeader, {row, 0, m_data.rowCount() - 1});
        putBand(band, m_page, m_y);
        m_y += band.height;
    }
    // Where the body begins on this page, so place and placeRowAt can tell whether the page has
    // body yet.
    m_bodyTop.append(m_y);
}

// Places a body band under the previous one, on a new page when it does
// not fit (a band taller than an empty page is placed anyway).
bool Layouter::place(const ReportSection &section, const BandRows &rows)
{
    if (section.suppressed || section.isEmpty())
        return false;
    // Half a twip of tolerance, so rounding alone does not count as body.
    const bool pageHasBody = m_y > m_bodyTop[m_page] + 0.5;
    // A break before a section is taken only when the page already has body, so it never leaves a
    // blank page.
    if (m_breakPending || (section.newPageBefore && pageHasBody))
        startPage(rows.row);
    // A pending break is used up by this band, whether or not it started the page.
    m_breakPending = false;
    const Band band = build(section, rows);
    // The second test stops a band that fits no page from starting one new page after another.
    if (m_y + band.height > m_bottomLimit + 0.5 && m_y > m_bodyTop[m_page] + 0.5)
        startPage(rows.row);
    putBand(band, m_page, m_y);
    m_y += band.height;
    // The report footer of an empty report has row -1 and does not become a page's last row.
    if (rows.row >= 0)
        m_lastRow[m_page] = rows.row;
    // A break after a section waits for the next band, so the last band of the report leaves no
    // empty page.
    m_breakPending = section.newPageAfter;
    return true;
}

// A row's own position in twips. The rows of one tape may run over several
// sheets of a small paper, but never beyond the tallest paper there is: such
// a position is a fault of the data, not a reason to lay out thousands of
// pages (or to overflow).
double Layouter::rowPosition(qsizetype row, double inches) const
{
    double tallest = 0;
    // The limit is the height of the tallest paper the list holds, in inches.
    for (const PaperSizes::Paper &paper : PaperSizes::list())
        tallest = std::max(tallest, PaperSizes::pageSize(paper.code).size(QPageSize::Inch).height());
    // Infinite, NaN and negative positions fail as well; the message numbers rows from 1.
    if (!std::isfinite(inches) || inches < 0.0 || inches > tallest) {
        throw QuorvaneError(
            ReportErrors::BadReportFile, kSource,
            QStringLiteral("Row %1 is placed at %2 inches by its column \"%3\", outside the page "
                           "(0 to %4 inches).")
                .arg(row + 1)
                .arg(QLocale::c().toString(inches, 'g', 6), m_def.details.rowTopColumn)
                .arg(QLocale::c().toString(tallest, 'g', 6)));
    }
    return Units::inchesToTwips(inches);
}

// A band placed by its row's own position: the body of each page is one
// stretch of a long tape, and the row lands where its position falls.
void Layouter::placeRowAt(const ReportSection &section, const BandRows &rows, double position)
{
    if (section.suppressed || section.isEmpty())
        return;
    // Every page's stretch of the tape is as tall as the first page's body.
    const double bodyHeight = m_bottomLimit - m_bodyTop.first();
    qsizetype page = 0;
    if (bodyHeight > 0 && position > 0)
        page = qsizetype(std::floor(position / bodyHeight));
    // Pages before it are made even when nothing lands on them, each opened with this row.
    while (m_out.pages.size() <= page)
        startPage(rows.row);
    const double y = m_bodyTop[page] + position - double(page) * bodyHeight;
    const Band band = build(section, rows);
    // The band goes where its position falls, without checking whether it fits below the previous
    // one.
    putBand(band, page, y);
    m_page = page;
    m_y = qMax(m_y, y + band.height);
    // The page footer of this page will read this row.
    m_lastRow[page] = rows.row;
    // A break after the details does not apply to rows placed by position.
    m_breakPending = false;
}

void Layouter::finishPages()
{
    const qsizetype count = m_out.pages.size();
    if (!m_def.pageFooter.suppressed && !m_def.pageFooter.isEmpty()) {
        // Each page gets the footer at the bottom limit, built for the last row printed on that
        // page.
        for (qsizetype p = 0; p < count; ++p)
            putBand(build(m_def.pageFooter, {m_lastRow[p], 0, m_data.rowCount() - 1}), p, m_bottomLimit);
    }
    for (const auto &[page, index, object] : m_pageSpecials) {
        DisplayItem &item = m_out.pages[page][index];
        // Page numbers start at 1; the count is the number of pages laid out.
        item.text = QString::number(object->special == ReportObject::Special::PageNumber ? page + 1 : count);
        // The text was empty when the band was built, so it is measured and aligned again now.
        const double width = m_measure.metrics(object->font).horizontalAdvance(item.text);
        // lineLeft gives a band position, so the left margin is added as putBand added it to the
        // other items.
        item.baseline.setX(m_def.page.margins.left() + lineLeft(*object, width));
    }
}

RenderedReport Layouter::run()
{
    const qsizetype rowCount = m_data.rowCount();
    // With no data the first page is opened for row -1.
    startPage(rowCount > 0 ? 0 : -1);

    QList<int> groupColumns;
    for (const ReportGroup &g : m_def.groups)
        groupColumns << column(g.column);
    const qsizetype levels = m_def.groups.size();
    auto groupValue = [&](qsizetype row, qsizetype level) {
        const int c = groupColumns[level];
        // Group values are compared as text; an unknown column reads as empty, so it never splits
        // a group.
        return c < 0 ? QString() : m_data.value(row, c).toString();
    };
    QList<qsizetype> groupStart(levels, 0);
    // The last row of the group that starts at `row` on `level`.
    auto groupEnd = [&](qsizetype row, qsizetype level) {
        // A group on one level runs while the values of that level and all outer levels stay the
        // same: over (A,1), (A,1), (A,2), (B,2), the inner group from row 0 ends at row 1 and the
        // outer one at row 2.
        qsizetype end = row;
        while (end + 1 < rowCount) {
            bool same = true;
            for (qsizetype l = 0; l <= level && same; ++l)
                same = groupValue(end + 1, l) == groupValue(row, l);
            if (!same)
                break;
            ++end;
        }
        return end;
    };

    const int rowTop = m_def.details.rowTopColumn.isEmpty() ? -1 : column(m_def.details.rowTopColumn);
    for (qsizetype row = 0; row < rowCount; ++row) {
        // The outermost group whose value changes here.
        qsizetype changed = levels;
        for (qsizetype l = 0; l < levels; ++l) {
            if (row == 0 || groupValue(row, l) != groupValue(row - 1, l)) {
                changed = l;
                break;
            }
        }
        if (row > 0) {
            // Footers close innermost first, each over the rows from its group's start to the
            // previous row.
            for (qsizetype l = levels - 1; l >= changed; --l)
                place(m_def.groups[l].footer, {row - 1, groupStart[l], row - 1});
        }
        for (qsizetype l = changed; l < levels; ++l) {
            groupStart[l] = row;
            // Headers open outermost first, over the rows up to their group's end, so a summary in
            // a header totals the group that follows.
            place(m_def.groups[l].header, {row, row, groupEnd(row, l)});
        }
        if (rowTop >= 0) {
            bool ok = false;
            // The position is in inches, read in the C locale; a value that does not parse places
            // the row under the previous band instead.
            const double inches = QLocale::c().toDouble(m_data.value(row, rowTop).toString().trimmed(), &ok);
            if (ok) {
                placeRowAt(m_def.details, {row, row, row}, rowPosition(row, inches));
                continue;
            }
        }
        place(m_def.details, {row, row, row});
    }
    // The groups still open close after the last row; with no rows there are none.
    for (qsizetype l = levels - 1; l >= 0 && rowCount > 0; --l)
        place(m_def.groups[l].footer, {rowCount - 1, groupStart[l], rowCount - 1});
    // With no rows, the report footer reads row -1 over an empty range.
    place(m_def.reportFooter, {rowCount - 1, 0, rowCount - 1});
    finishPages();
    return m_out;
}

void checkObject(const ReportDefinition &d, const ReportData &data, const ReportObject &o)
{
    auto need = [&](const QString &column) {
        // Throws for the first column the data lack, naming the object.
        if (data.columnIndex(column) < 0)
            throw QuorvaneError(
                ReportErrors::MissingColumn, kSource,
                QStringLiteral("The report's object %1 reads the column \"%2\", which its data "
                               "do not have.")
                    .arg(describe(o), column));
    };
    auto formulaColumn = [&](const QString &text) {
        // Only a {column} term reads data; texts, numbers and formulas that do not parse need no
        // column.
        const auto term = ReportFormula::parse(text);
        if (term && term->kind == ReportFormula::Kind::Column)
            need(term->text);
    };
    for (const QString &c : o.columns)
        need(c);
    if (o.when.isSet())
        need(o.when.column);
    if (o.kind == Kind::Formula) {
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
        // A spacing formula the report lacks is no error here; objectText then adds no spacing.
        if (const ReportFormula *f = d.formula(o.spacingFormula))
            formulaColumn(f->text);
    }
    // An empty condition parses as an empty term and passes; text that does not parse fails the
    // whole report.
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

namespace ReportLayout {

void checkBindings(const ReportDefinition &d, const ReportData &data)
{
    // The sections are checked in this order, so the first missing binding found is the one
    // reported.
    for (SK kind : {SK::ReportHeader, SK::PageHeader, SK::Details, SK::ReportFooter, SK::PageFooter})
        checkSection(d, data, d.section(kind));
    for (const ReportGroup &g : d.groups) {
        // The grouping column is checked before the group's own sections.
        if (data.columnIndex(g.column) < 0)
            throw QuorvaneError(
                ReportErrors::MissingColumn, kSource,
                QStringLiteral("The report groups by the column \"%1\", which its data do not have.")
                    .arg(g.column));
        checkSection(d, data, g.header);
        checkSection(d, data, g.footer);
    }
    if (!d.details.rowTopColumn.isEmpty() && data.columnIndex(d.details.rowTopColumn) < 0)
        throw QuorvaneError(
            ReportErrors::MissingColumn, kSource,
            QStringLiteral("The report places its rows by the column \"%1\", which its data do "
                           "not have.")
                .arg(d.details.rowTopColumn));
}

RenderedReport render(const ReportDefinition &definition, const ReportData &data, const QDate &runDate)
{
    // Every binding is checked before layout starts, so a bad report throws before any page is
    // built.
    checkBindings(definition, data);
    return Layouter(definition, data, runDate).run();
}

} // namespace ReportLayout
