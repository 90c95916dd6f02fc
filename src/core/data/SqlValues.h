#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

#include <optional>

// How values are kept in the database: dates as ISO text "yyyy-MM-dd", times
// as "HH:mm:ss", booleans as 0/1. Every reader and writer converts here.
namespace SqlValues {

QVariant fromDate(const QDate &date); // null for an invalid date
QVariant fromTime(const QTime &time); // null for an invalid time
QVariant fromBool(bool value);

QDate toDate(const QVariant &value); // invalid for null or bad text
QTime toTime(const QVariant &value);
bool toBool(const QVariant &value); // null reads as false

// A key column's value as a whole number within the range of a key. An old or
// hand-edited database may hold 2147483648 or -5.5 there: such a value is no
// key, and wrapping or cutting it would name another row.
std::optional<int> toKey(const QVariant &value);

} // namespace SqlValues
