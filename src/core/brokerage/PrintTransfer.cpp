#include "core/brokerage/PrintTransfer.h"

#include "core/brokerage/ApplicationChecks.h"
#include "core/brokerage/ApplicationStore.h"
#include "core/data/Database.h"
#include "core/data/SerialNumbers.h"
#include "core/data/SqlValues.h"

#include <QDate>
#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Transfer data");

bool filled(const QString &cell)
{
    return !cell.trimmed().isEmpty();
}

// What a row of the run writes, when it can be written at all.
struct Payment
{
    double qty = 0;
    double rate = 0;
    QDate date;
};

std::optional<Payment> paymentOf(const PrintTransfer::Row &row)
{
    if (!filled(row.number) || !filled(row.date) || !filled(row.bank))
        return std::nullopt;
    const QDate date = QDate::fromString(row.date.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    // Without a quantity there is no rate to divide out, and a row with a
    // rate of "infinity" would poison every brokerage worked out from it.
    if (!ApplicationChecks::isNumber(row.qty))
        return std::nullopt;
    const double qty = ApplicationChecks::numericValue(row.qty);
    if (qty == 0)
        return std::nullopt;
    return Payment{qty, ApplicationChecks::numericValue(row.amount) / qty, date};
}

} // namespace

namespace PrintTransfer {

Outcome run(QSqlDatabase db, const QString &issueName, int broker, const QList<Row> &rows)
{
    Outcome outcome;
    Database::inTransaction(db, kSource, [&] {
        const int issue = ApplicationStore(db).issueNumber(issueName).value_or(0);
        QSqlQuery find = Database::prepare(
            db,
            QStringLiteral("SELECT SrNo FROM tbl_Application WHERE ISrNo = ? AND MBCode = ? AND CSrNo = ? "
                           "ORDER BY SrNo"),
            kSource);
        QSqlQuery insert = Database::prepare(
            db,
            QStringLiteral(
                "INSERT INTO tbl_Application (SrNo, ISrNo, MBCode, CSrNo, Rate, Qty, Amount, ChNo, PDt, "
                "Bank, AppFormNo) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
            kSource);
        // The allotment and the brokerage of a row already there stay.
        QSqlQuery update = Database::prepare(db,
                                             QStringLiteral("UPDATE tbl_Application SET Rate = ?, Qty = ?, "
                                                            "Amount = 0, ChNo = ?, PDt = ?, Bank = ?, "
                                                            "AppFormNo = ? WHERE SrNo = ?"),
                                             kSource);
        for (const Row &row : rows) {
            const std::optional<Payment> payment = paymentOf(row);
            if (!payment) {
                // The bank comes into every row from the client's record;
                // only a typed number or date makes the row part of the run.
                if (filled(row.number) || filled(row.date))
                    ++outcome.leftOut;
                continue;
            }
            find.addBindValue(issue);
            find.addBindValue(broker);
            find.addBindValue(row.cSrNo);
            Database::run(find, kSource);
            const bool exists = find.next();
            const QVariant key = exists ? find.value(0) : QVariant();
            find.finish();

            QSqlQuery &write = exists ? update : insert;
            if (!exists) {
                write.addBindValue(SerialNumbers::next(db, SerialKey::Application));
                write.addBindValue(issue);
                write.addBindValue(broker);
                write.addBindValue(row.cSrNo);
            }
            write.addBindValue(payment->rate);
            write.addBindValue(payment->qty);
            write.addBindValue(row.number);
            write.addBindValue(SqlValues::fromDate(payment->date));
            write.addBindValue(row.bank);
            write.addBindValue(QStringLiteral("")); // the empty text, not null
            if (exists)
                write.addBindValue(key);
            Database::run(write, kSource);
            ++outcome.transferred;
        }
    });
    return outcome;
}

QString message(const Outcome &outcome)
{
    QString text = outcome.transferred > 0 ? DoneText : NothingText;
    if (outcome.leftOut > 0)
        text += QStringLiteral(
                    "\r\n%1 Row(s) Transferred, %2 Row(s) Left Out (details missing or quantity not usable).")
                    .arg(outcome.transferred)
                    .arg(outcome.leftOut);
    return text;
}

} // namespace PrintTransfer
