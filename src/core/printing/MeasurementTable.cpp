/*
 * Produces the 106 top positions of the measurement sheet and stores them as text in tbl_Map,
 * replacing whatever the table held.
 */
#include "core/printing/MeasurementTable.h"

#include "core/data/Database.h"
#include "core/formats/FieldValues.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Measurement table");

} // namespace

namespace MeasurementTable {

QStringList values()
{
    QStringList out;
    out.reserve(RowCount);
    // Rounded at every step, so the steps never drift off the hundredths.
    double top = 0.3;
    // The last value is 0.3 + 105 × 0.15 = 16.05.
    for (int i = 0; i < RowCount; ++i) {
        out.append(FieldValues::number(top));
        top = FieldValues::roundHalfEven(top + 0.15, 2);
    }
    return out;
}

void refill(const QSqlDatabase &db)
{
    QSqlDatabase conn = db;
    // inTransaction needs a non-const connection, hence the copy. The delete and all the inserts
    // share one transaction, and the single prepared insert is rebound for each value.
    Database::inTransaction(conn, kSource, [&] {
        Database::exec(conn, QStringLiteral("DELETE FROM tbl_Map"), kSource);
        QSqlQuery query =
            Database::prepare(conn, QStringLiteral("INSERT INTO tbl_Map (mTOp) VALUES (?)"), kSource);
        for (const QString &value : values()) {
            query.bindValue(0, value);
            Database::run(query, kSource);
        }
    });
}

} // namespace MeasurementTable
