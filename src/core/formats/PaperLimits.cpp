/*
 * Checks an element's entered place and size against the sheet before the designer moves it, and
 * words the limit the user may type.
 */
#include "core/formats/PaperLimits.h"

#include "core/formats/FieldValues.h"
#include "core/formats/PaperBounds.h"

namespace PaperLimits {

std::optional<QString> check(const Entered &entered, Length presentHeight, Length presentWidth)
{
    using FieldValues::number;
    using FieldValues::roundHalfEven;
    // The test uses the entered height, the limit named uses the present one: present height 2
    // gives "more than 15".
    if (entered.top + entered.height > PaperBounds::Height) {
        return QStringLiteral("You can not enter Top more than ") +
               number(roundHalfEven(PaperBounds::HeightInches - presentHeight.inchesAsStored(), 2));
    }
    if (entered.left + entered.width > PaperBounds::Width) {
        return QStringLiteral("You can not enter Left more than ") +
               number(roundHalfEven(PaperBounds::WidthInches - presentWidth.inchesAsStored(), 2));
    }
    return std::nullopt;
}

} // namespace PaperLimits
