/*
 * Validates the rule screen's entry before it is saved. check runs the tests in a fixed order and
 * returns the first failure, together with the field that should get the focus. leadingNumber
 * reads the value box the way the value test needs it.
 */
#include "core/brokerage/BrokerageRuleChecks.h"

#include <QDate>

namespace BrokerageRuleChecks {

double leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    // A single sign is allowed, and only before the first digit: " -3.5x" trims to "-3.5x" and
    // reads -3.5.
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    bool point = false;
    bool digits = false;
    for (; end < t.size(); ++end) {
        const QChar c = t[end];
        // Only ASCII digits count, so any other digit character ends the number.
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Covers texts with no digits, such as "-" or ".", which read as 0.
    if (!digits)
        return 0;
    return t.left(end).toDouble();
}

std::optional<BrokerageRuleFailure> check(const BrokerageRuleEntry &entry)
{
    using F = BrokerageRuleField;
    if (!QDate::fromString(entry.date, DateFormat).isValid())
        return BrokerageRuleFailure{QStringLiteral("Invalid Date..."), F::Date};
    if (!entry.issue)
        return BrokerageRuleFailure{QStringLiteral("Issue Name is Required..."), F::Issue};
    if (entry.type.isEmpty())
        return BrokerageRuleFailure{QStringLiteral("Type is Required..."), F::Type};
    if (!entry.broker)
        return BrokerageRuleFailure{QStringLiteral("Broker is Required..."), F::Broker};
    if (entry.commType.isEmpty())
        return BrokerageRuleFailure{QStringLiteral("Commision Type is Required..."), F::CommType};
    if (entry.value.trimmed().isEmpty())
        return BrokerageRuleFailure{QStringLiteral("Value is Required..."), F::Value};
    // Only a negative leading number fails here: "-3" is refused, while "0" and "5%" pass.
    if (leadingNumber(entry.value) < 0)
        return BrokerageRuleFailure{QStringLiteral("Value is greater than 0 (zero)..."), F::Value};
    return std::nullopt;
}

} // namespace BrokerageRuleChecks
