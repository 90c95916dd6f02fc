#pragma once

#include <QString>

#include <optional>

// Where the designer shows one field's element on its sheet, in twips. The
// store turns it into inches rounded to two decimals when the format is saved.
struct ElementPlacement
{
    QString code; // the element's field code, matched case-blind
    double leftTwips = 0.0;
    double topTwips = 0.0;
    double heightTwips = 0.0;
    // Nothing for an element marked as having no width: its stored width is
    // then left as it is.
    std::optional<double> widthTwips;
};
