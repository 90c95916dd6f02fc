#pragma once

#include <QString>

#include <optional>

// What the rule screen holds when Save is pressed, as the user left it.
struct BrokerageRuleEntry
{
    QString date;             // the date box as shown, "dd/MM/yyyy" or with prompts
    std::optional<int> issue; // the chosen issue's `SrNo`
    QString type;             // the chosen type, empty for none
    std::optional<int> broker;
    QString commType;
    QString value; // the value box's text
};

// The field a failed check sends the focus to.
enum class BrokerageRuleField { Date, Issue, Type, Broker, CommType, Value };

struct BrokerageRuleFailure
{
    QString message;
    BrokerageRuleField field;

    bool operator==(const BrokerageRuleFailure &) const = default;
};

namespace BrokerageRuleChecks {

inline const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// The first check the entry fails, in the order the screen asks them, or
// nothing when it may be saved. A value of 0 passes.
std::optional<BrokerageRuleFailure> check(const BrokerageRuleEntry &entry);

// The number a text starts with, as far as it forms one (sign, digits, one
// decimal point, blanks before it); 0 for a text that does not start with a
// number. "12.5%" is 12.5 and "abc" is 0.
double leadingNumber(const QString &text);

} // namespace BrokerageRuleChecks
