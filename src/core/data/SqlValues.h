#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

// How values are kept in the database: dates as ISO text "yyyy-MM-dd", times
// as "HH:mm:ss", booleans as 0/1. Every reader and writer converts here.
namespace SqlValues {

QVariant fromDate(const QDate &date); // null for an invalid date
QVariant fromTime(const QTime &time); // null for an invalid time
QVariant fromBool(bool value);

QDate toDate(const QVariant &value); // invalid for null or bad text
QTime toTime(const QVariant &value);
bool toBool(const QVariant &value); // null reads as false

} // namespace SqlValues
