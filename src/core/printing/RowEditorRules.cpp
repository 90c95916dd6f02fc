/*
 * Works out the amount box from the typed quantity or price, reading the text with
 * FieldValues::toNumber and formatting results with FieldValues::number.
 */
#include "core/printing/RowEditorRules.h"

#include "core/formats/FieldValues.h"

namespace RowEditorRules {

std::optional<QString> amountForQuantity(const QString &qty, const PrintSelection::IssueDefaults &defaults)
{
    const std::optional<double> q = FieldValues::toNumber(qty);
    // A zero default quantity would cause a division by zero, so it gives nothing, as does a zero
    // amount. For example, defaults of 10 and 1500 with a quantity of 4 give 4 × 150 = 600.
    if (!q || !defaults.quantity || !defaults.amount || *defaults.quantity == 0 || *defaults.amount == 0)
        return std::nullopt;
    return FieldValues::number(*q * (*defaults.amount / *defaults.quantity));
}

PriceStep afterPrice(const QString &price, const QString &qty)
{
    // A price that is not a number counts as 0, which is treated as a cut-off bid.
    const double p = FieldValues::toNumber(price).value_or(0.0);
    if (p <= 0)
        return {PriceStep::Amount, std::nullopt};
    const std::optional<double> q = FieldValues::toNumber(qty);
    if (!q || *q <= 0)
        return {PriceStep::Quantity, std::nullopt};
    return {PriceStep::Type, FieldValues::number(*q * p)};
}

} // namespace RowEditorRules
