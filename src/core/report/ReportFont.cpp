#include "core/report/ReportFont.h"

QFont ReportFont::toFont() const
{
    QFont font(name);
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeout);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    // A ligature reaches a PDF as one glyph that readers extract as "ﬃ", so
    // a search of a saved report for a name holding "ffi" would miss it.
    // Scripts that need shaping to be read (Devanagari, Tamil) keep it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}
