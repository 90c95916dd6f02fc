/*
 * Reads typed texts the way the row editor does: numericValue takes only the number a text starts
 * with, while isNumber requires the whole text to be one. amountText, rateAccepted and check are
 * built on these two readings. check runs its tests in a fixed order and returns the first that
 * fails, so that order decides which message the user sees and which field gets the focus.
 */
#include "core/brokerage/ApplicationChecks.h"

#include <QRegularExpression>

namespace {

// Blanks, an optional sign, then digits with at most one decimal point.
const QRegularExpression &leadingNumber()
{
    // The pattern is anchored only at its start, so anything after the number is ignored: "12ABC"
    // matches "12". A lone "." fits neither alternative and so reads as 0.
    static const QRegularExpression pattern(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    return pattern;
}

const QRegularExpression &wholeNumber()
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return pattern;
}

} // namespace

namespace ApplicationChecks {

double numericValue(const QString &text)
{
    const QRegularExpressionMatch match = leadingNumber().match(text);
    if (!match.hasMatch())
        return 0.0;
    return match.captured(0).trimmed().toDouble();
}

bool isNumber(const QString &text)
{
    return wholeNumber().match(text).hasMatch();
}

QString amountText(const QString &rate, const QString &allotedQty)
{
    if (!isNumber(rate) || !isNumber(allotedQty))
        return QStringLiteral("0");
    // With 'g' and 15 digits there are no trailing zeros: rate "12.5" and quantity "10" give
    // "125".
    return QString::number(numericValue(rate) * numericValue(allotedQty), 'g', 15);
}

std::optional<double> offeredRate(const QString &amount, std::optional<double> issueRate)
{
    const QString shown = amount.trimmed();
    // Only the exact text "0" counts as no amount, so "0.00" blocks the issue's rate.
    if (!shown.isEmpty() && shown != QLatin1String("0"))
        return std::nullopt;
    return issueRate;
}

bool rateAccepted(const QString &rate)
{
    // The comparison is literal: "0.0" or " 0" pass, and only the bare "0" is refused.
    return isNumber(rate) && rate != QLatin1String("0");
}

std::optional<Failure> check(const RowInput &row)
{
    const double alloted = numericValue(row.allotedQty);
    const double qty = numericValue(row.qty);
    const bool dateValid = row.date.isValid();
    const bool withCheque = !row.chequeNo.trimmed().isEmpty();

    if (alloted < 0)
        return Failure{BelowZeroText, Field::AllotedQty};
    // A negative quantity fails here rather than as no quantity: quantity "-5" with allotment "0"
    // gives -5 < 0, so AboveQuantityText is returned.
    if (qty < alloted)
        return Failure{AboveQuantityText, Field::AllotedQty};
    if (qty == 0)
        return Failure{NoQuantityText, Field::Quantity};
    if (!row.dateEmpty && !dateValid)
        return Failure{InvalidDateText, Field::Date};
    if (withCheque && row.bank.trimmed().isEmpty())
        return Failure{NoBankText, Field::Bank};
    // An empty date passes the earlier check and is refused only when a cheque number is given.
    if (withCheque && row.dateEmpty)
        return Failure{InvalidDateText, Field::Date};
    return std::nullopt;
}

} // namespace ApplicationChecks
