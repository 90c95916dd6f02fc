#include "core/data/SqlValues.h"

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

} // namespace SqlValues
