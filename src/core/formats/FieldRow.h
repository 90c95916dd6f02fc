#pragma once

#include "core/common/Length.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// One field of a format: where on the paper it is printed, whether it is
// printed, and in which font. Positions and sizes are measured from the
// format's margins; the store keeps them in inches, a screen or the report
// engine reads them in its own unit. The font size stays a plain number of
// points: it is a size of type, never a place on the paper, and the store,
// the font box and the report's font all count it in points.
//
// The stored column of each member is noted; the owning format (`fld7`) is
// not a member: the store writes the serial number of the format a row is
// saved under.
struct FieldRow
{
    QString code;                 // fld3: a field code of the catalog
    Length left;                  // fld6: right of the left margin
    Length top;                   // fld4: below the top margin
    Length width;                 // fld1: 0 = the print layout's width
    std::optional<Length> height; // fld15: the designer's only, not printed
    double spacing = 0.0;         // fld2: character spacing, used by box fields
    bool visible = true;          // fld5: false suppresses the field in print
    bool canGrow = false;         // fld8: may grow downwards to fit its text

    // The font. A stored row with these columns missing or blank reads as
    // these defaults (bold, 10 points, black); a missing font name is empty
    // and leaves the font name as it was.
    bool bold = true;           // fld9
    bool italic = false;        // fld10
    double fontSize = 10.0;     // fld11: points
    bool strikethrough = false; // fld12
    bool underline = false;     // fld13
    quint32 colour = 0;         // fld14: 0x00BBGGRR, red in the low byte
    QString fontName;           // fld16

    bool hasWidth() const { return width > Length(); }
    bool hasHeight() const { return height.has_value() && *height != Length(); }

    int red() const { return int(colour & 0xFFu); }
    int green() const { return int((colour >> 8) & 0xFFu); }
    int blue() const { return int((colour >> 16) & 0xFFu); }
    static quint32 colourOf(int red, int green, int blue)
    {
        return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
    }

    // A new row as the designer makes it for a new format: bold, 8 points,
    // the element's font, no height yet.
    static FieldRow forNewDesignerFormat(const QString &code, const QString &fontName);
    // A new row as the designer makes it for a stored format that has no
    // rows: not bold, 10 points, font name "0".
    static FieldRow forDesignerFormatWithoutRows(const QString &code);

    friend bool operator==(const FieldRow &, const FieldRow &) = default;
};
