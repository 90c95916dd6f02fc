#pragma once

#include "core/report/DisplayItem.h"
#include "core/report/ReportFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// Text is measured on a device of 1440 dots to the inch, so that every
// measure is in twips, and with the fonts that the PDF and printers use.
// One instance belongs to one thread.
class TextMeasure
{
public:
    // A line's width and, where painting may use them, its glyphs.
    struct Shaped
    {
        double width = 0;
        std::shared_ptr<const GlyphLine> glyphs;
    };

    // Counting pages needs only widths: glyphs would be thrown away.
    explicit TextMeasure(bool withGlyphs);

    // Fonts are found by their address, which must stay valid while this
    // measure lives (the definition's fonts, or fonts kept for the run).
    const QFontMetricsF &metrics(const ReportFont &f) { return fontOf(f).metrics; }

    // The width of one line of text and its glyphs. A report repeats many
    // of its texts (names of issues and brokers, rates, amounts): each is
    // shaped once while it keeps coming.
    Shaped shape(const ReportFont &f, const QString &text);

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

        std::optional<double> asciiWidth(const QString &text) const;
    };

    FontEntry &fontOf(const ReportFont &f);
    static bool isPlain(const QString &text);
    static std::shared_ptr<const GlyphLine> glyphsOf(const QTextLine &line, const QString &text,
                                                     const FontEntry &font);

    QImage m_device;
    const bool m_withGlyphs;
    std::vector<std::unique_ptr<FontEntry>> m_fonts;
    std::unordered_map<const ReportFont *, FontEntry *> m_byObject;
    qsizetype m_shapedCount = 0; // texts held in all the fonts' `shaped`
};
