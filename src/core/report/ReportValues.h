#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// How values of the data print.
namespace ReportValues {

// A number by a pattern: the digits after the point give the decimals; a
// "," in the whole part groups the digits, the last group's width first
// and the one before it for the rest ("#,##0.00" by threes, "#,##,##0.00"
// in lakhs and crores). An empty pattern prints the shortest exact form.
QString number(double value, const QString &pattern = {});

// A date value: a date, a date-time, or ISO text ("yyyy-MM-dd", with or
// without a time). An invalid date for anything else.
QDate date(const QVariant &value);

// Text of one value: numbers by `numberPattern`, dates (and ISO date texts
// when a `datePattern` is given) by `datePattern`, "dd/MM/yyyy" when empty.
QString text(const QVariant &value, const QString &datePattern = {}, const QString &numberPattern = {});

// Age in whole years on `on` of someone born on `birth`; -1 when either date
// is invalid or the birth is after `on`. A 29 February birthday counts on
// 1 March in other years.
int age(const QDate &birth, const QDate &on);

} // namespace ReportValues
