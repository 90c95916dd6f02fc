#include "core/report/TextMeasure.h"

#include "core/common/Units.h"

#include <QGlyphRun>

#include <algorithm>

TextMeasure::TextMeasure(bool withGlyphs)
    : m_device(1, 1, QImage::Format_ARGB32)
    , m_withGlyphs(withGlyphs)
{
    const int dotsPerMeter = qRound(Units::TwipsPerInch / 0.0254);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

TextMeasure::Shaped TextMeasure::shape(const ReportFont &f, const QString &text)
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

std::optional<double> TextMeasure::FontEntry::asciiWidth(const QString &text) const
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

// Found by the font's place in the definition, which outlives the
// layout: building a key from the font's values for every object of
// every row cost more than the lookup saved. Objects in the same font
// share its entry.
TextMeasure::FontEntry &TextMeasure::fontOf(const ReportFont &f)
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
bool TextMeasure::isPlain(const QString &text)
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
std::shared_ptr<const GlyphLine> TextMeasure::glyphsOf(const QTextLine &line, const QString &text,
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
