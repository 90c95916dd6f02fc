/*
 * Converts between the sixteen encoded text columns of a tbl_FormatDetail row and FieldRow or
 * PlainRow. Writes pass each value's text through StoredTextCodec. Reads go through Reader, which
 * decodes one column at a time into a reused buffer, supplies a default for a blank column and
 * throws a TypeMismatch QuorvaneError naming the field's code and its fldN for a value that does
 * not read. placementUpdate builds the SQL assignments and values for the designer's moves;
 * setOwner and ownerOf keep the owning format's serial number in fld7.
 */
#include "core/formats/StoredFieldRow.h"

#include "core/common/QuorvaneError.h"
#include "core/formats/FieldValues.h"
#include "core/formats/StoredTextCodec.h"

#include <cmath>

namespace {

// Source label of every error thrown from this file.
const QString kSource = QStringLiteral("Field row");

// Column positions, fld1 at 0.
enum Column {
    Width = 0,
    Spacing = 1,
    Code = 2,
    Top = 3,
    Visible = 4,
    Left = 5,
    Owner = 6,
    CanGrow = 7,
    Bold = 8,
    Italic = 9,
    FontSize = 10,
    Strikethrough = 11,
    Underline = 12,
    Colour = 13,
    Height = 14,
    FontName = 15,
};

// clang-format off
const char *const kMeaning[StoredFieldRow::ColumnCount] = {
    "width", "character spacing", "code", "top", "visible", "left", "format", "can grow",
    "bold", "italic", "font size", "strikethrough", "underline", "colour", "height", "font name",
};
// clang-format on

class Reader
{
public:
    explicit Reader(const StoredFieldRow::Columns &columns)
        : m_columns(columns)
    {
        // The code is decoded first so that later errors can name the field; if the code itself
        // does not decode, the message says "a field", as m_code is still empty.
        m_code = text(Code);
    }

    const QString &code() const { return m_code; }

    // The decoded text of `column`, valid until the next call; empty for null.
    QStringView view(int column) const
    {
        const QVariant &v = m_columns[static_cast<std::size_t>(column)];
        // The buffer is shared by every call, so a view returned earlier is overwritten here;
        // text() copies when the value must last.
        m_buffer.clear();
        if (!v.isNull()) {
            try {
                StoredTextCodec::decode(v.toString(), m_buffer);
            } catch (const QuorvaneError &e) {
                // Kept under the codec's error number, with the column's place put in front of its
                // description.
                throw QuorvaneError(e.number(), kSource, where(column) + e.description());
            }
        }
        return QStringView(m_buffer.constData(), m_buffer.size());
    }

    QString text(int column) const { return view(column).toString(); }

    // Nothing for a blank column.
    std::optional<double> optionalNumber(int column) const
    {
        const QStringView t = view(column);
        // A column holding nothing or only blanks is none; any other text that does not read
        // throws.
        if (t.trimmed().isEmpty())
            return std::nullopt;
        const auto value = FieldValues::toNumber(t);
        if (!value)
            bad(column, t, QStringLiteral("a number"));
        return value;
    }

    double number(int column, double blank) const { return optionalNumber(column).value_or(blank); }

    // A position or size, stored in inches; blank is none.
    Length inches(int column) const { return Length::inches(number(column, 0.0)); }

    bool flag(int column, bool blank) const
    {
        const QStringView t = view(column);
        if (t.trimmed().isEmpty())
            return blank;
        const auto value = FieldValues::toBool(t);
        if (!value)
            bad(column, t, QStringLiteral("\"True\" or \"False\""));
        return *value;
    }

    quint32 colour(int column) const
    {
        const double value = number(column, 0.0);
        // Colours of the older program may be written as signed 32-bit values.
        if (value != std::floor(value) || value < -2147483648.0 || value > 4294967295.0)
            bad(column, view(column), QStringLiteral("a colour value"));
        return static_cast<quint32>(static_cast<qint64>(value));
    }

private:
    QString where(int column) const
    {
        const QString field = m_code.isEmpty() ? QStringLiteral("a field") : m_code;
        return QStringLiteral("The %1 of %2 (fld%3): ")
            .arg(QLatin1String(kMeaning[column]), field)
            .arg(column + 1);
    }

    [[noreturn]] void bad(int column, QStringView text, const QString &expected) const
    {
        throw QuorvaneError(ErrorNumber::TypeMismatch, kSource,
                            where(column) +
                                QStringLiteral("\"%1\" is not %2.").arg(text.toString(), expected));
    }

    // Held by reference: a Reader must not outlive the Columns it was built on.
    const StoredFieldRow::Columns &m_columns;
    QString m_code;
    mutable QVarLengthArray<QChar, 64> m_buffer;
};

QVariant encoded(const QString &text)
{
    return StoredTextCodec::encode(text);
}

} // namespace

namespace StoredFieldRow {

// The columns in index order, so a row selected with this list lines up with Column by position.
QString columnList()
{
    return QStringLiteral("fld1, fld2, fld3, fld4, fld5, fld6, fld7, fld8, fld9, fld10, fld11, fld12, "
                          "fld13, fld14, fld15, fld16");
}

PlacementUpdate placementUpdate(const ElementPlacement &placement)
{
    using FieldValues::number;
    // Placements are written through inchesAsStored, where toColumns writes inInches.
    auto stored = [](Length length) { return encoded(number(length.inchesAsStored())); };
    auto column = [](Column c) { return QStringLiteral("fld%1 = ?").arg(c + 1); };
    PlacementUpdate update;
    QStringList assignments{column(Left), column(Top), column(Height)};
    update.values = {stored(placement.left), stored(placement.top), stored(placement.height)};
    // A width is assigned only when the placement has one; values are appended in the order of the
    // assignments so that they bind to the right placeholders.
    if (placement.width) {
        assignments << column(Width);
        update.values << stored(*placement.width);
    }
    update.assignments = assignments.join(QStringLiteral(", "));
    return update;
}

// The one encoding of an owner's serial number, shared by toColumns, fromPlain and setOwner.
QString encodedOwner(int srNo)
{
    return StoredTextCodec::encode(QString::number(srNo));
}

Columns toColumns(const FieldRow &row, int formatSrNo)
{
    using FieldValues::boolean;
    using FieldValues::number;
    Columns c;
    c[Width] = encoded(number(row.width.inInches()));
    c[Spacing] = encoded(number(row.spacing));
    c[Code] = encoded(row.code);
    c[Top] = encoded(number(row.top.inInches()));
    c[Visible] = encoded(boolean(row.visible));
    c[Left] = encoded(number(row.left.inInches()));
    c[Owner] = encodedOwner(formatSrNo);
    c[CanGrow] = encoded(boolean(row.canGrow));
    c[Bold] = encoded(boolean(row.bold));
    c[Italic] = encoded(boolean(row.italic));
    c[FontSize] = encoded(number(row.fontSize));
    c[Strikethrough] = encoded(boolean(row.strikethrough));
    c[Underline] = encoded(boolean(row.underline));
    c[Colour] = encoded(QString::number(row.colour));
    // With no height the column is a null typed as text, which fromColumns reads back as none.
    c[Height] =
        row.height ? encoded(number(row.height->inInches())) : QVariant(QMetaType::fromType<QString>());
    c[FontName] = encoded(row.fontName);
    return c;
}

FieldRow fromColumns(const Columns &columns)
{
    // Blank columns take these defaults: visible and bold true, font size 10, the other flags
    // false, numbers and colour 0; a blank height or font name leaves the FieldRow's own value.
    const Reader r(columns);
    FieldRow row;
    row.code = r.code();
    row.width = r.inches(Width);
    row.spacing = r.number(Spacing, 0.0);
    row.top = r.inches(Top);
    row.visible = r.flag(Visible, true);
    row.left = r.inches(Left);
    row.canGrow = r.flag(CanGrow, false);
    row.bold = r.flag(Bold, true);
    row.italic = r.flag(Italic, false);
    row.fontSize = r.number(FontSize, 10.0);
    row.strikethrough = r.flag(Strikethrough, false);
    row.underline = r.flag(Underline, false);
    row.colour = r.colour(Colour);
    if (const auto height = r.optionalNumber(Height))
        row.height = Length::inches(*height);
    const QString fontName = r.text(FontName);
    if (!fontName.trimmed().isEmpty())
        row.fontName = fontName;
    return row;
}

void setOwner(Columns &columns, int srNo)
{
    columns[Owner] = encodedOwner(srNo);
}

int ownerOf(const Columns &columns)
{
    const Reader r(columns);
    // A fractional owner is cut toward zero, and a blank owner gives 0.
    return static_cast<int>(r.number(Owner, 0.0));
}

Columns fromPlain(const PlainRow &row, int formatSrNo)
{
    using FieldValues::boolean;
    using FieldValues::number;
    Columns c;
    // Every column starts as a null text, so the font, colour and height columns stay null; read
    // back, they take fromColumns' defaults, bold true and font size 10 among them.
    c.fill(QVariant(QMetaType::fromType<QString>()));
    c[Width] = encoded(number(row.width));
    c[Spacing] = encoded(number(row.spacing));
    c[Code] = encoded(row.code);
    c[Top] = encoded(number(row.top));
    c[Visible] = encoded(boolean(row.visible));
    c[Left] = encoded(number(row.left));
    c[Owner] = encodedOwner(formatSrNo);
    c[CanGrow] = encoded(boolean(row.canGrow));
    return c;
}

PlainRow toPlain(const Columns &columns)
{
    // Read straight from the text, not through a FieldRow: an inch value
    // taken through twips and back may come out a last binary digit off,
    // and the plain layout keeps the number itself. The whole row is read
    // first so that a damaged column is refused as it always was.
    fromColumns(columns);
    const Reader r(columns);
    return {r.code(),
            r.number(Left, 0.0),
            r.number(Top, 0.0),
            r.number(Width, 0.0),
            r.flag(CanGrow, false),
            r.number(Spacing, 0.0),
            r.flag(Visible, true)};
}

} // namespace StoredFieldRow
