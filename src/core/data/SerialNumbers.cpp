#include "core/data/SerialNumbers.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Dialect.h"

#include <QSqlQuery>

#include <cmath>

namespace {

struct KeyColumn
{
    const char *table;
    const char *column;
};

KeyColumn keyColumn(SerialKey key)
{
    switch (key) {
    case SerialKey::Record: return {"tbl_Record", "SrNo"};
    case SerialKey::Family: return {"tbl_FamilyMaster", "FCode"};
    case SerialKey::SubBroker: return {"tbl_SBMaster", "SBCode"};
    case SerialKey::SubBrokerCode: return {"tbl_SBCodeMaster", "SrNo"};
    case SerialKey::Broker: return {"tbl_MBMaster", "MBCode"};
    case SerialKey::Format: return {"tbl_Format", "SrNo"};
    case SerialKey::Brokerage: return {"tbl_Brokerage", "SrNo"};
    case SerialKey::Application: return {"tbl_Application", "SrNo"};
    }
    Q_UNREACHABLE();
}

} // namespace

namespace SerialNumbers {

int next(const QSqlDatabase &db, SerialKey key)
{
    const KeyColumn k = keyColumn(key);
    const QString source = QStringLiteral("Serial numbers");
    // Table and column come from the fixed list above, never from input.
    QSqlQuery query(db);
    if (Dialect::onServer(db)) {
        // Desks that save at once would each read the same largest key. The
        // lock lets one saving transaction at a time read it and add its row
        // (readers are not held up); the next reads after that one commits.
        // SQLite has one writer at a time already. Outside a transaction the
        // server refuses the lock, and a lone lookup needs none.
        QSqlQuery lock(db);
        lock.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(QLatin1String(k.table)));
        if (!query.exec(QStringLiteral("SELECT max(%1) FROM %2").arg(QLatin1String(k.column), QLatin1String(k.table))) ||
            !query.next())
            Database::fail(source, query.lastError());
        const QVariant largest = query.value(0);
        if (largest.isNull())
            return 1;
        const double next = std::nearbyint(largest.toDouble() + 1.0);
        if (std::trunc(largest.toDouble()) != largest.toDouble())
            throw QuorvaneError(ErrorNumber::TypeMismatch, source,
                                QStringLiteral("%1 holds \"%2\" in %3, which is not a whole number, so no new "
                                               "number can follow it. Correct or delete the row whose %3 is \"%2\" "
                                               "first.")
                                    .arg(QLatin1String(k.table), largest.toString(), QLatin1String(k.column)));
        if (next > static_cast<double>(MaxKey))
            throw QuorvaneError(
                ErrorNumber::Overflow, source,
                QStringLiteral("Overflow: %1 has no key left above %2.").arg(QLatin1String(k.table)).arg(MaxKey));
        return next < 1.0 ? 1 : static_cast<int>(next);
    }
    // A save that begins with its number takes the write lock first, so a
    // second desk's save waits for the first to commit and then reads the
    // number it stored, rather than reading the same largest key and being
    // refused at its insert. The statement changes nothing; on a connection
    // that only reads it fails, and reading needs no lock.
    QSqlQuery(db).exec(QStringLiteral("UPDATE %2 SET %1 = %1 WHERE 0").arg(QLatin1String(k.column), QLatin1String(k.table)));
    // max() orders text and blobs above every number, so a key stored as
    // text ('7a') would hide the largest number and hand out keys that are
    // taken. The largest value must be a whole number, or nothing is given.
    if (!query.exec(QStringLiteral("SELECT max(%1), typeof(max(%1)) FROM %2")
                        .arg(QLatin1String(k.column), QLatin1String(k.table))) ||
        !query.next())
        Database::fail(source, query.lastError());

    const QVariant largest = query.value(0);
    if (largest.isNull())
        return 1;
    const QString type = query.value(1).toString();
    const bool whole = type == QLatin1String("integer") ||
                       (type == QLatin1String("real") && std::trunc(largest.toDouble()) == largest.toDouble());
    if (!whole) {
        throw QuorvaneError(ErrorNumber::TypeMismatch, source,
                            QStringLiteral("%1 holds \"%2\" in %3, which is not a whole number, so no new number "
                                           "can follow it. Correct or delete the row whose %3 is \"%2\" first.")
                                .arg(QLatin1String(k.table), largest.toString().left(40), QLatin1String(k.column)));
    }
    const double next = std::nearbyint(largest.toDouble() + 1.0);
    if (next > static_cast<double>(MaxKey)) {
        throw QuorvaneError(
            ErrorNumber::Overflow, source,
            QStringLiteral("Overflow: %1 has no key left above %2.").arg(QLatin1String(k.table)).arg(MaxKey));
    }
    return next < 1.0 ? 1 : static_cast<int>(next);
}

} // namespace SerialNumbers
