/*
 * Turns the grid editor's cell texts into rewritten texts: typed() filters each key, leave()
 * normalises and caps a cell when the user leaves it, saveTop() cuts back a Top cell on Save, and
 * the shift functions move Top and Left cells for Adjust Margin. Every function works on text
 * alone and keeps no state, so the caller holds the cells and passes them back in. Numbers are
 * read through FieldValues, and a margin that does not read counts as 0.
 */
#include "core/formats/GridCellRules.h"

#include "core/formats/FieldValues.h"

namespace GridCellRules {

namespace {

// Text that does not read as a number counts as 0, so a margin box that is not a number adds
// nothing to a top.
double numberOrZero(QStringView text)
{
    return FieldValues::toNumber(text).value_or(0.0);
}

QString topLimitMessage(const QString &limit)
{
    return QStringLiteral("Additon of 'Top Margine and  'Field Top' Must Not Exceed '") + limit +
           QStringLiteral("'.");
}

} // namespace

bool isNumeric(GridColumn column)
{
    return column == GridColumn::Left || column == GridColumn::Top || column == GridColumn::Width ||
           column == GridColumn::Spacing;
}

bool isTrueFalse(GridColumn column)
{
    return column == GridColumn::CanGrow || column == GridColumn::Visible;
}

std::optional<QString> typed(GridColumn column, QStringView cell, QChar key, bool replace)
{
    // True/false columns take only T or F; every other key is ignored here, Backspace included.
    if (isTrueFalse(column)) {
        if (key == u'T')
            return FieldValues::boolean(true);
        if (key == u'F')
            return FieldValues::boolean(false);
        return std::nullopt;
    }
    if (!isNumeric(column))
        return std::nullopt;
    // On an empty cell Backspace still returns text (empty), so the key counts as accepted.
    if (key == Backspace)
        return cell.chopped(cell.isEmpty() ? 0 : 1).toString();
    const bool digit = key >= u'0' && key <= u'9';
    // Spacing takes digits only, never a decimal point.
    const bool point = key == u'.' && column != GridColumn::Spacing;
    if (!digit && !point)
        return std::nullopt;
    // Cell "4.5" with key '7' gives "7" when replace is set and "4.57" when it is not.
    return replace ? QString(key) : cell.toString() + key;
}

Rewritten leave(GridColumn column, QStringView cell, QStringView topMargin)
{
    // A blank CanGrow cell becomes False; any other text is kept as typed.
    if (column == GridColumn::CanGrow)
        return {cell.trimmed().isEmpty() ? FieldValues::boolean(false) : cell.toString(), {}};
    if (!isNumeric(column))
        return {cell.toString(), {}};

    const std::optional<double> value = FieldValues::toNumber(cell);
    if (!value)
        return {QStringLiteral("0"), {}};
    switch (column) {
    case GridColumn::Left:
        if (*value > LeftLimit)
            return {FieldValues::number(LeftLimit),
                    QStringLiteral("You Can't Enter 'Left' Greater Then '11' ")};
        return {FieldValues::number(*value), {}};
    case GridColumn::Top: {
        const double margin = numberOrZero(topMargin);
        // Top margin 2 and top 16: 18 passes 17, so the cell becomes "15" and the message names
        // 15.
        if (*value + margin > TopLimit) {
            const QString limit = FieldValues::number(TopLimit - margin);
            return {limit, topLimitMessage(limit)};
        }
        return {FieldValues::number(*value), {}};
    }
    case GridColumn::Spacing: return {FieldValues::number(FieldValues::roundHalfEven(*value)), {}};
    // Width reads back in FieldValues' number form, with no cap.
    default: return {FieldValues::number(*value), {}};
    }
}

std::optional<Rewritten> saveTop(QStringView cell, QStringView topMargin)
{
    const std::optional<double> value = FieldValues::toNumber(cell);
    const double margin = numberOrZero(topMargin);
    // Unlike leave(), the message names 16 itself, while the cell gets 16 less the margin: margin
    // 3 and top 15 give 18, so the cell becomes 13.
    if (!value || *value + margin <= SaveTopLimit)
        return std::nullopt;
    return Rewritten{FieldValues::number(SaveTopLimit - margin),
                     topLimitMessage(FieldValues::number(SaveTopLimit))};
}

std::optional<AdjustBox> invalidAdjustBox(QStringView top, QStringView left)
{
    // Top is checked first, so when both boxes are bad only Top is reported.
    if (!FieldValues::toNumber(top))
        return AdjustBox::Top;
    if (!FieldValues::toNumber(left))
        return AdjustBox::Left;
    return std::nullopt;
}

namespace {

QString shifted(QStringView cell, double by, Shift shift, double limit)
{
    // An axis the user asked no shift for keeps its cells as they are: its
    // cap must not pull down a value that already lies beyond it.
    if (by == 0.0)
        return cell.toString();
    const double value = numberOrZero(cell);
    // Increase caps at the limit: left 9.5 shifted by 1 gives 10.5, which is cut to 10; a cell
    // that is not a number becomes `by` itself.
    if (shift == Shift::Increase)
        return FieldValues::number(value + by > limit ? limit : value + by);
    // Decrease needs a result above 0: top 0.5 shifted by 1, or 1 by 1, keeps the cell's text as
    // it was.
    if (value - by > 0.0)
        return FieldValues::number(value - by);
    return cell.toString();
}

} // namespace

QString shiftedTop(QStringView cell, double by, Shift shift)
{
    return shifted(cell, by, shift, AdjustTopLimit);
}

QString shiftedLeft(QStringView cell, double by, Shift shift)
{
    return shifted(cell, by, shift, AdjustLeftLimit);
}

} // namespace GridCellRules
