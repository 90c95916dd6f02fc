#pragma once

#include "core/common/Length.h"

#include <QString>

#include <optional>

// Where the designer shows one field's element on its sheet. The store turns
// it into inches rounded to two decimals when the format is saved.
struct ElementPlacement
{
    QString code; // the element's field code, matched case-blind
    Length left;
    Length top;
    Length height;
    // Nothing for an element marked as having no width: its stored width is
    // then left as it is.
    std::optional<Length> width;
};
