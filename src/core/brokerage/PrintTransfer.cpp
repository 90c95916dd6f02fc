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
        // The form number typed in Application Entry, the allotment and the
        // brokerage of a row already there stay; its amount is the new rate
        // times the allotment, as the row editor would show it.
        QSqlQuery update = Database::prepare(
            db,
            QStringLiteral("UPDATE tbl_Application SET Rate = ?, Amount = COALESCE(? * AllotedQty, 0), "
                           "Qty = ?, ChNo = ?, PDt = ?, Bank = ? WHERE SrNo = ?"),
            kSource);
        // One client has one application per issue: Add offers no client who
        // has one, and the transfer keeps to that.
        QSqlQuery elsewhere = Database::prepare(
            db,
            QStringLiteral("SELECT r.FirstName1 FROM tbl_Application a LEFT JOIN tbl_Record r "
                           "ON r.SrNo = a.CSrNo WHERE a.ISrNo = ? AND a.CSrNo = ? "
                           "AND (a.MBCode IS NULL OR a.MBCode <> ?) ORDER BY a.SrNo"),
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
            elsewhere.addBindValue(issue);
            elsewhere.addBindValue(row.cSrNo);
            elsewhere.addBindValue(broker);
            Database::run(elsewhere, kSource);
            if (elsewhere.next()) {
                const QString name =
                    elsewhere.value(0).isNull() ? QString() : elsewhere.value(0).toString().trimmed();
                outcome.refused << QStringLiteral("%1 (Sr. No %2)").arg(name).arg(row.cSrNo);
                elsewhere.finish();
                continue;
            }
            elsewhere.finish();

            find.addBindValue(issue);
            find.addBindValue(broker);
            find.addBindValue(row.cSrNo);
            Database::run(find, kSource);
            const bool exists = find.next();
            const QVariant key = exists ? find.value(0) : QVariant();
            find.finish();

            if (exists) {
                update.addBindValue(payment->rate);
                update.addBindValue(payment->rate);
                update.addBindValue(payment->qty);
                update.addBindValue(row.number);
                update.addBindValue(SqlValues::fromDate(payment->date));
                update.addBindValue(row.bank);
                update.addBindValue(key);
            } else {
                insert.addBindValue(SerialNumbers::next(db, SerialKey::Application));
                insert.addBindValue(issue);
                insert.addBindValue(broker);
                insert.addBindValue(row.cSrNo);
                insert.addBindValue(payment->rate);
                insert.addBindValue(payment->qty);
                insert.addBindValue(row.number);
                insert.addBindValue(SqlValues::fromDate(payment->date));
                insert.addBindValue(row.bank);
                insert.addBindValue(QStringLiteral("")); // the form number: the empty text, not null
            }
            QSqlQuery &write = exists ? update : insert;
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
    if (!outcome.refused.isEmpty())
        text += QStringLiteral("\r\nNot Transferred, already applied in this issue through another Main "
                               "Broker: ") +
                outcome.refused.join(QStringLiteral(", ")) + QLatin1Char('.');
    return text;
}

} // namespace PrintTransfer
