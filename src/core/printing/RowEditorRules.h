#pragma once

#include "core/printing/PrintSelection.h"

#include <QString>

#include <optional>

// What Enter does in the quantity and price boxes of the Print Form
// screen's row editor.
namespace RowEditorRules {

// The amount a typed quantity gives when the issue has a default quantity
// and amount: quantity × (amount ÷ quantity). Nothing when the issue lacks
// either or the text is not a number.
std::optional<QString> amountForQuantity(const QString &qty, const PrintSelection::IssueDefaults &defaults);

struct PriceStep
{
    enum Next { Type, Quantity, Amount };
    Next next;
    // Type: quantity × price, and the amount box is disabled.
    std::optional<QString> amount;
};

// Enter in the price box (the price is a number): a price above 0 with a
// quantity above 0 gives the amount and goes on to the type; a price above
// 0 without one asks for the quantity; a price of 0 or less is a cut-off
// bid, whose amount is typed.
PriceStep afterPrice(const QString &price, const QString &qty);

} // namespace RowEditorRules
