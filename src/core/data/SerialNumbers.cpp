#include "core/data/SerialNumbers.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"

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
    if (!query.exec(
            QStringLiteral("SELECT max(%1) FROM %2").arg(QLatin1String(k.column), QLatin1String(k.table))) ||
        !query.next())
        Database::fail(source, query.lastError());

    const QVariant largest = query.value(0);
    if (largest.isNull())
        return 1;
    const double next = std::nearbyint(largest.toDouble() + 1.0);
    if (next > static_cast<double>(MaxKey)) {
        throw QuorvaneError(
            ErrorNumber::Overflow, source,
            QStringLiteral("Overflow: %1 has no key left above %2.").arg(QLatin1String(k.table)).arg(MaxKey));
    }
    return next < 1.0 ? 1 : static_cast<int>(next);
}

} // namespace SerialNumbers
