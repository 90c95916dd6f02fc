#pragma once

#include "core/common/Length.h"

#include <QString>

#include <optional>

// The paper's limits that the designer's formatting box checks before it
// moves an element: the sheet of PaperBounds, 11 inches wide and 17 high.
namespace PaperLimits {

struct Entered
{
    Length top; // as typed
    Length left;
    Length height;
    Length width;
};

// The refusal for `entered`, if any: the top is checked before the left. The
// limit the message names is the sheet less the element's present height (or
// width), in inches to two decimals, as the box shows sizes.
std::optional<QString> check(const Entered &entered, Length presentHeight, Length presentWidth);

} // namespace PaperLimits
