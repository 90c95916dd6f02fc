#pragma once

#include "core/common/QuorvaneError.h"
#include "core/printing/PaymentRow.h"

#include <QList>
#include <QSqlDatabase>

#include <optional>

// Writes the payment details of a run into the client records, where the
// form layout reads them: quantity, price and amount with their words, the
// instrument, its number, date and bank.
namespace PaymentDetails {

// The price a new row of the list offers (a bid at the cut-off price), and
// the words stored for any cut-off bid.
inline const QString CutOffPrice = QStringLiteral("0");
inline const QString CutOffWords = QStringLiteral("CUT-OFF");

// A number as the screen takes one (blanks around, a sign, decimals, an
// exponent).
bool isNumber(const QString &text);

// A price of zero, however it is written ("0", "0.00", "00", " 0"): a bid
// at the cut-off price, stored as 0 with the words "CUT-OFF".
bool isCutOff(const QString &price);

// Whether a row's form carries an application: a quantity above 0. A row
// without one has its payment columns cleared by save(), so its form prints
// with no quantity, price, amount or payment. A quantity typed but not a
// number is no such row: it stops the saving instead.
bool hasQuantity(const PaymentRow &row);
// The positions in `rows` of the rows that save() clears, in order.
QList<qsizetype> withoutQuantity(const QList<PaymentRow> &rows);

struct Outcome
{
    // How many rows were written, from the first: the rows that may print.
    qsizetype saved = 0;
    // Why the row after them was not written.
    std::optional<QuorvaneError> failure;
};

// Writes `rows` in order and stops at the first that fails (a quantity,
// price or amount that cannot be put into words, or is 100 crore or more; a
// failing statement): the rows before it stay written. They are committed
// together at the end; should that commit fail, no row is written. A row
// whose quantity is blank or not above 0 has its nine payment columns
// cleared; its bank stays as stored.
Outcome save(const QSqlDatabase &db, const QList<PaymentRow> &rows);

} // namespace PaymentDetails
