#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The columns of the grid editor, by position. The grid shows one row per
// catalog code; the code itself sits in the hidden last column.
enum class GridColumn {
    FieldName = 0,
    Left = 1,
    Top = 2,
    Width = 3,
    CanGrow = 4,
    Spacing = 5,
    Visible = 6,
    Font = 7,
    Description = 8,
    Code = 9,
};

// What the grid editor does with its cells' texts: typing into a cell,
// leaving it, the top limit checked on Save and the bulk shift of
// "Adjust Margin". The cells hold text exactly as typed until a rule
// rewrites it; margins are the header boxes' texts, read as 0 when they are
// not numbers.
namespace GridCellRules {

// A field's top plus the top margin may not pass 17 inches when a Top cell
// is left, nor 16 when the format is saved from a Top cell; a field's left
// may not pass 11 inches.
inline constexpr double TopLimit = 17.0;
inline constexpr double SaveTopLimit = 16.0;
inline constexpr double LeftLimit = 11.0;
// Where "Adjust Margin" stops pushing fields down and right.
inline constexpr double AdjustTopLimit = 16.0;
inline constexpr double AdjustLeftLimit = 10.0;

inline constexpr char16_t Backspace = u'\b';

bool isNumeric(GridColumn column);   // Left, Top, Width, Char.Spacing
bool isTrueFalse(GridColumn column); // CanGrow, Visible

// The cell's new text after `key` (a typed character, already in capitals,
// or Backspace) in `column`; nothing when the key is ignored. `replace` is
// the first-key flag: the first accepted key after entering the cell
// replaces its content. Any accepted key ends that state, Backspace too.
std::optional<QString> typed(GridColumn column, QStringView cell, QChar key, bool replace);

// A cell after its rules have been applied: the new text, and the limit
// message to show (empty when none).
struct Rewritten
{
    QString text;
    QString message;
};

// Leaving a cell of `column` holding `cell`, with `topMargin` in the header.
Rewritten leave(GridColumn column, QStringView cell, QStringView topMargin);

// Save from a Top cell: a top that passes 16 with the margin is cut back.
// Nothing when the cell is within the limit or not a number.
std::optional<Rewritten> saveTop(QStringView cell, QStringView topMargin);

// "Adjust Margin": both boxes must be numbers, or "Invalid Margin" and the
// first box that is not.
inline const QString InvalidMarginText = QStringLiteral("Invalid Margin");
enum class AdjustBox { Top, Left };
std::optional<AdjustBox> invalidAdjustBox(QStringView top, QStringView left);

enum class Shift { Increase, Decrease };
// A field's top or left after the shift by `by` inches: Increase adds, but
// never beyond 16 (top) or 10 (left); Decrease subtracts where the result
// stays above 0 and otherwise leaves the cell as it was. A cell that is not
// a number counts as 0. A shift of 0 leaves the cell untouched, cap and all.
QString shiftedTop(QStringView cell, double by, Shift shift);
QString shiftedLeft(QStringView cell, double by, Shift shift);

} // namespace GridCellRules
