#include "core/printing/PaymentDetails.h"

#include "core/clients/MaskedDate.h"
#include "core/data/Database.h"
#include "core/data/SqlValues.h"
#include "core/formats/FieldValues.h"
#include "core/printing/PrintErrors.h"
#include "core/printing/AmountInWords.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Payment details");

double numberOf(const QString &text, const QString &what)
{
    const std::optional<double> value = FieldValues::toNumber(text);
    if (!value)
        throw QuorvaneError(PrintErrors::NotANumber, kSource,
                            QStringLiteral("The %1 \"%2\" is not a number.").arg(what, text));
    return *value;
}

// The words of a number. The words stop short of 100 crore and give a
// notice beyond it, which must never be printed on a form as if it were
// the amount: such a row is refused like one whose words fail.
QString wordsOf(const QString &text, const QString &what)
{
    const QString words = AmountInWords::of(text);
    if (words == AmountInWords::LimitMessage)
        throw QuorvaneError(PrintErrors::BeyondWords, kSource,
                            QStringLiteral("The %1 \"%2\" is too large to be put into words (100 crore "
                                           "or more).")
                                .arg(what, text.trimmed()));
    return words;
}

// A number and its words; both null for a blank text.
std::pair<QVariant, QVariant> withWords(const QString &text, const QString &what)
{
    if (text.trimmed().isEmpty())
        return {QVariant(QMetaType::fromType<double>()), QVariant(QMetaType::fromType<QString>())};
    const double value = numberOf(text, what);
    return {value, wordsOf(text, what)};
}

void run(QSqlQuery &query)
{
    if (!query.exec())
        Database::fail(kSource, query.lastError());
}

void saveRow(QSqlQuery &write, QSqlQuery &clear, const PaymentRow &row)
{
    // A quantity typed but not a number cannot be put into words: it stops
    // the saving like a bad price or amount, rather than clearing the row.
    if (!row.qty.trimmed().isEmpty())
        numberOf(row.qty, QStringLiteral("quantity"));
    const std::optional<double> qty = FieldValues::toNumber(row.qty);
    if (!qty || *qty <= 0) {
        clear.bindValue(0, row.srNo);
        run(clear);
        return;
    }
    const QVariant qtyWords = wordsOf(row.qty, QStringLiteral("quantity"));
    QVariant price;
    QVariant priceWords;
    if (PaymentDetails::isCutOff(row.price)) {
        price = 0.0;
        priceWords = PaymentDetails::CutOffWords;
    } else {
        std::tie(price, priceWords) = withWords(row.price, QStringLiteral("price"));
    }
    const auto [amount, amountWords] = withWords(row.amount, QStringLiteral("amount"));
    const QDate date = MaskedDate::toDate(row.date);

    const QVariantList values = {*qty,       qtyWords,   price,
                                 priceWords, amount,     amountWords,
                                 row.type,   row.number, SqlValues::fromDate(date),
                                 row.bank,   row.srNo};
    for (int i = 0; i < values.size(); ++i)
        write.bindValue(i, values.at(i));
    run(write);
}

} // namespace

namespace PaymentDetails {

bool isNumber(const QString &text)
{
    return FieldValues::toNumber(text).has_value();
}

bool hasQuantity(const PaymentRow &row)
{
    const std::optional<double> qty = FieldValues::toNumber(row.qty);
    return qty && *qty > 0;
}

QList<qsizetype> withoutQuantity(const QList<PaymentRow> &rows)
{
    QList<qsizetype> out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const PaymentRow &row = rows.at(i);
        if (!hasQuantity(row) && (row.qty.trimmed().isEmpty() || isNumber(row.qty)))
            out.append(i);
    }
    return out;
}

bool isCutOff(const QString &price)
{
    const std::optional<double> value = FieldValues::toNumber(price);
    return value && *value == 0.0;
}

Outcome save(const QSqlDatabase &db, const QList<PaymentRow> &rows)
{
    Outcome outcome;
    // One commit for the run rather than one per client, which cost a disk
    // sync per form. The rows written before a failing one are still kept.
    QSqlDatabase connection = db;
    const bool batched = !Database::begin(connection);
    try {
        QSqlQuery write(db);
        if (!write.prepare(QStringLiteral("UPDATE tbl_Record SET Qty = ?, QtyW = ?, Price = ?, PriceW = ?, "
                                          "PAmt = ?, PAmtW = ?, PType = ?, ChNo = ?, PDt = ?, BName = ? "
                                          "WHERE SrNo = ?")))
            Database::fail(kSource, write.lastError());
        QSqlQuery clear(db);
        if (!clear.prepare(QStringLiteral("UPDATE tbl_Record SET Qty = NULL, QtyW = NULL, Price = NULL, "
                                          "PriceW = NULL, PAmt = NULL, PAmtW = NULL, PType = NULL, "
                                          "ChNo = NULL, PDt = NULL WHERE SrNo = ?")))
            Database::fail(kSource, clear.lastError());
        for (const PaymentRow &row : rows) {
            saveRow(write, clear, row);
            ++outcome.saved;
        }
    } catch (const QuorvaneError &error) {
        outcome.failure = error;
    }
    if (batched) {
        try {
            if (!connection.commit())
                Database::fail(kSource, connection.lastError());
        } catch (const QuorvaneError &error) {
            connection.rollback();
            outcome.saved = 0; // nothing of the run is stored, so nothing may print
            outcome.failure = error;
        }
    }
    return outcome;
}

} // namespace PaymentDetails
