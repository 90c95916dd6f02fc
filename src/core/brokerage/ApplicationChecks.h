#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The rules of the Application Entry row editor that need no widget: how a
// typed number is read, the amount of an allotment, the rate offered for a
// new row, and the checks a row must pass before it is stored.
namespace ApplicationChecks {

// The field that takes the focus when a check fails; AllotedQty keeps it
// where it is (the checks run on Enter there).
enum class Field { AllotedQty, Quantity, Date, Bank };

struct Failure
{
    QString message;
    Field field;

    bool operator==(const Failure &) const = default;
};

// What the row editor holds when Enter is pressed in the allotted quantity.
struct RowInput
{
    QString qty;
    QString chequeNo;
    bool dateEmpty = true; // the date box shows the empty mask
    QDate date;            // what the date box reads as; invalid for a bad date
    QString bank;
    QString allotedQty;
};

inline const QString BelowZeroText = QStringLiteral("Alloted Quantity Can't Less Than 0 (zero)");
inline const QString AboveQuantityText =
    QStringLiteral("Alloted Quantity Can't Greater Than Application Quantity");
inline const QString NoQuantityText = QStringLiteral("You Must Enter Quantity Value...");
inline const QString InvalidDateText = QStringLiteral("You Must Enter Valid Date...");
inline const QString NoBankText = QStringLiteral("You Must Enter Bank Name...");

// A text read from its start as far as it forms a number (blanks before it,
// a sign, digits, one decimal point); a text that does not start with a
// number reads as 0. "12ABC" is 12, "ABC" and "" are 0.
double numericValue(const QString &text);
// Whether the whole text, blanks aside, is one such number.
bool isNumber(const QString &text);

// The amount box: rate × allotted quantity when both are numbers, else "0".
QString amountText(const QString &rate, const QString &allotedQty);

// The rate a new row is given when its quantity is entered: the issue's
// rate, but only while the amount box shows "0" or nothing, so an amount
// already worked out from a typed rate is never overwritten.
std::optional<double> offeredRate(const QString &amount, std::optional<double> issueRate);

// Enter in the rate box moves on only for a number other than the text "0".
bool rateAccepted(const QString &rate);

// The first check the row fails, in the order the screen asks them, or
// nothing when it may be stored.
std::optional<Failure> check(const RowInput &row);

} // namespace ApplicationChecks
