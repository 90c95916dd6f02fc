#pragma once

#include <QString>

#include <optional>

// The paper's limits that the formatting box checks before it moves an
// element: the sheet is 11 inches wide and 17 high.
namespace PaperLimits {

inline constexpr double SheetWidthInches = 11;
inline constexpr double SheetHeightInches = 17;

struct Entered
{
    double top = 0; // inches, as typed
    double left = 0;
    double height = 0;
    double width = 0;
};

// The refusal for `entered`, if any: the top is checked before the left. The
// limit the message names is the sheet less the element's present height (or
// width), in inches to two decimals, as the box shows sizes.
std::optional<QString> check(const Entered &entered, double presentHeightTwips, double presentWidthTwips);

} // namespace PaperLimits
