/*
 * Refuses an element's new place when its top plus height, or its left plus width, runs past the
 * sheet, giving the first refusal as a message or nothing when the place fits.
 */
#include "ui/designer/PaperLimits.h"

#include "core/formats/FieldValues.h"

namespace PaperLimits {

std::optional<QString> check(const Entered &entered, double presentHeightTwips, double presentWidthTwips)
{
    using FieldValues::number;
    using FieldValues::roundHalfEven;
    using FieldValues::storedInches;
    // Only going past the edge refuses; an element ending exactly on it passes. For example, top
    // 16 with height 2 reaches 18, past 17, and the top message is returned without the left being
    // checked.
    if (entered.top + entered.height > SheetHeightInches) {
        return QStringLiteral("You can not enter Top more than ") +
               number(roundHalfEven(SheetHeightInches - storedInches(presentHeightTwips), 2));
    }
    if (entered.left + entered.width > SheetWidthInches) {
        return QStringLiteral("You can not enter Left more than ") +
               number(roundHalfEven(SheetWidthInches - storedInches(presentWidthTwips), 2));
    }
    return std::nullopt;
}

} // namespace PaperLimits
