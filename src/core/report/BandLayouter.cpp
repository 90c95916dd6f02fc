#include "core/report/BandLayouter.h"

#include "core/report/ReportValues.h"

#include <QLocale>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

using Kind = ReportObject::Kind;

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
            if (&o != &g && g.top + g.height <= o.top + Length::twips(0.5))
                return true;
        }
    }
    return false;
}

} // namespace

BandLayouter::BandLayouter(const ReportDefinition &d, const ReportData &data, const QDate &runDate,
                           double sheetWidth, LayoutMode mode)
    : m_def(d)
    , m_data(data)
    , m_runDate(runDate)
    , m_sheetWidth(sheetWidth)
    , m_mode(mode)
    , m_measure(mode != LayoutMode::Heights)
{}

bool BandLayouter::isPageSpecial(const ReportObject &o)
{
    return o.kind == Kind::Special &&
           (o.special == ReportObject::Special::PageNumber || o.special == ReportObject::Special::PageCount);
}

int BandLayouter::column(const QString &name)
{
    auto it = m_columns.find(name.toUpper());
    if (it == m_columns.end())
        it = m_columns.insert(name.toUpper(), m_data.columnIndex(name));
    return *it;
}

QVariant BandLayouter::valueAt(qsizetype row, const QString &name)
{
    const int c = column(name);
    return row < 0 || c < 0 ? QVariant() : m_data.value(row, c);
}

QVariant BandLayouter::formulaValue(const QString &text, qsizetype row)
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

bool BandLayouter::conditionHolds(const ReportObject &o, qsizetype row)
{
    if (!o.when.isSet())
        return true;
    return valueAt(row, o.when.column)
               .toString()
               .trimmed()
               .compare(o.when.equals.trimmed(), Qt::CaseInsensitive) == 0;
}

QString BandLayouter::objectText(const ReportObject &o, const BandRows &rows)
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

QColor BandLayouter::objectColor(const ReportObject &o, qsizetype row)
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
QList<Line> BandLayouter::lines(const ReportObject &o, const QString &text, double *height)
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
    const QRectF box = o.twipsBox();
    const double spacing = fm.lineSpacing();
    double y = 0;
    for (const QString &paragraph : std::as_const(paragraphs)) {
        const TextMeasure::Shaped whole = shape(paragraph);
        if (box.width() <= 0 || whole.width <= box.width()) {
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
            line.setLineWidth(box.width());
            const QString part = paragraph.mid(line.textStart(), line.textLength());
            out.append({part, y, fm.ascent(), fm.height(), line.naturalTextWidth(), shape(part).glyphs});
            y += spacing;
        }
        layout.endLayout();
    }
    if (!o.canGrow) {
        qsizetype keep = 1;
        while (keep < out.size() && (keep + 1) * spacing <= box.height() + 0.5)
            ++keep;
        out.resize(qMin(keep, out.size()));
    }
    *height = out.size() * spacing;
    return out;
}

// A figure takes one line whatever its width: it is fitted to its column
// once the band's other objects are known.
QList<Line> BandLayouter::figureLine(const ReportObject &o, const QString &text, double *height)
{
    const QFontMetricsF &fm = m_measure.metrics(o.font);
    const TextMeasure::Shaped whole = m_measure.shape(o.font, text);
    *height = fm.lineSpacing();
    return {{text, 0, fm.ascent(), fm.height(), whole.width, whole.glyphs}};
}

double BandLayouter::lineLeft(ReportObject::Align align, double left, double width, double textWidth)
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

const ReportFont &BandLayouter::fontAt(const ReportFont &base, double size)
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
double BandLayouter::sizeToFit(const ReportFont &font, const QString &text, double naturalWidth, double width)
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

Band BandLayouter::build(const ReportSection &section, const BandRows &rows)
{
    Band band;
    band.height = section.height.inTwips();
    const bool heightsOnly = m_mode == LayoutMode::Heights;
    if (heightsOnly && !mayGrow(section))
        return band;

    struct Placed
    {
        const ReportObject *object;
        QRectF box; // the object's own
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
        const QRectF box = o.twipsBox();
        Placed p{&o, box, {}, 0, 0, &o.font, box.left(), box.width()};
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
            if (o.canGrow && needed > box.height())
                p.growth = needed - box.height();
            figuresToFit = figuresToFit || (p.figure && box.width() > 0 && !p.lines.isEmpty() &&
                                            p.lines.front().width > box.width() + 0.5);
        }
        placed.append(p);
    }

    // An object is pushed down by every growing object that ends above it,
    // by as much as that object grew and was itself pushed.
    QList<qsizetype> order(placed.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return placed[a].box.top() < placed[b].box.top(); });
    for (qsizetype i : order) {
        Placed &p = placed[i];
        for (qsizetype j : order) {
            const Placed &g = placed[j];
            if (g.box.top() >= p.box.top())
                break;
            if (g.growth > 0 && g.box.top() + g.box.height() <= p.box.top() + 0.5)
                p.shift = qMax(p.shift, g.shift + g.growth);
        }
        if (p.growth > 0 || p.shift > 0)
            band.height = qMax(band.height, p.box.top() + p.shift + p.box.height() + p.growth);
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
    const double printable =
        m_sheetWidth - m_def.page.margins.left.inTwips() - m_def.page.margins.right.inTwips();
    for (qsizetype i = 0; figuresToFit && i < placed.size(); ++i) {
        Placed &p = placed[i];
        const ReportObject &o = *p.object;
        const QRectF &box = p.box;
        if (!p.figure || box.width() <= 0 || p.lines.isEmpty() || p.lines.front().width <= box.width() + 0.5)
            continue;
        Line &line = p.lines.front();
        // Its own column in a smaller font first.
        double size = sizeToFit(o.font, line.text, line.width, box.width());
        if (size <= 0) {
            double roomLeft = 0;
            double roomRight = std::max(printable, box.left() + box.width());
            const double top = box.top() + p.shift;
            const double bottom = top + box.height() + p.growth;
            for (const Placed &q : std::as_const(placed)) {
                if (&q == &p || q.lines.isEmpty() || !q.object->isText())
                    continue;
                const double qTop = q.box.top() + q.shift;
                if (qTop >= bottom || qTop + q.box.height() + q.growth <= top)
                    continue;
                const auto [from, to] = inkOf(q);
                if (from > to)
                    continue;
                if ((from + to) / 2 < box.left() + box.width() / 2)
                    roomLeft = std::max(roomLeft, to + kFigureGap);
                else
                    roomRight = std::min(roomRight, from - kFigureGap);
            }
            double left = box.left();
            double right = box.left() + box.width();
            switch (o.align) {
            case ReportObject::Align::Right: left = std::min(left, roomLeft); break;
            case ReportObject::Align::Left: right = std::max(right, roomRight); break;
            case ReportObject::Align::Center: {
                const double half =
                    std::max(box.width() / 2, std::min(box.left() + box.width() / 2 - roomLeft,
                                                       roomRight - box.left() - box.width() / 2));
                left = box.left() + box.width() / 2 - half;
                right = box.left() + box.width() / 2 + half;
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
            const TextMeasure::Shaped shaped = m_measure.shape(*p.font, line.text);
            line.width = shaped.width;
            line.glyphs = shaped.glyphs;
            continue;
        }
        // Nowhere to go: a mark that cannot be read as a smaller amount.
        const double hash = m_measure.shape(o.font, QStringLiteral("#")).width;
        line.text =
            QString(std::max<qsizetype>(1, qsizetype(box.width() / std::max(hash, 1.0))), QLatin1Char('#'));
        const TextMeasure::Shaped shaped = m_measure.shape(o.font, line.text);
        line.width = shaped.width;
        line.glyphs = shaped.glyphs;
        p.tooWide = true;
    }

    band.items.reserve(placed.size());
    for (const Placed &p : placed) {
        const ReportObject &o = *p.object;
        const double top = p.box.top() + p.shift;
        DisplayItem item;
        item.objectName = o.name;
        item.color = o.isText() ? objectColor(o, rows.row) : o.color;
        if (!o.isText()) {
            item.kind = o.kind == Kind::Line ? DisplayItem::Kind::Line : DisplayItem::Kind::Box;
            item.rect = QRectF(p.box.left(), top, p.box.width(), p.box.height());
            item.lineWidth = o.lineWidth.inTwips();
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
