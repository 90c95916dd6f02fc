#include "core/data/SqlValues.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

} // namespace

namespace SqlValues {

QVariant fromDate(const QDate &date)
{
    return date.isValid() ? QVariant(date.toString(kDateFormat)) : QVariant(QMetaType(QMetaType::QString));
}

QVariant fromTime(const QTime &time)
{
    return time.isValid() ? QVariant(time.toString(kTimeFormat)) : QVariant(QMetaType(QMetaType::QString));
}

QVariant fromBool(bool value)
{
    return value ? 1 : 0;
}

QDate toDate(const QVariant &value)
{
    if (value.isNull())
        return {};
    // A date may have been written with a time part ("yyyy-MM-dd HH:mm:ss").
    return QDate::fromString(value.toString().left(10), kDateFormat);
}

QTime toTime(const QVariant &value)
{
    if (value.isNull())
        return {};
    const QString text = value.toString();
    // Tolerate a full date-time as well as a bare time.
    return QTime::fromString(text.size() > 8 ? text.right(8) : text, kTimeFormat);
}

bool toBool(const QVariant &value)
{
    return !value.isNull() && value.toBool();
}

std::optional<int> toKey(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    // Integers arrive as qlonglong; text and real columns are read as text so
    // that "12.0" counts as 12 while "12.5" does not.
    qlonglong whole = value.toLongLong(&ok);
    if (!ok || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::QString) {
        const double d = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (!ok || !std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15)
            return std::nullopt;
        whole = qlonglong(d);
    }
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(whole);
}

} // namespace SqlValues
