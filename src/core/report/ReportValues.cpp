#include "core/report/ReportValues.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

const QString kDefaultDate = QStringLiteral("dd/MM/yyyy");

bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

} // namespace

namespace ReportValues {

QString number(double value, const QString &pattern)
{
    if (pattern.isEmpty())
        return QString::number(value, 'g', 15);
    // Every amount of a report passes here: the pattern is read without
    // making strings of its parts. Decimals are the digits after its point;
    // digit groups are as long as the last part between commas ("#,##0"),
    // and those further left as long as the one before it ("#,##,##0").
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const qsizetype wholeEnd = point < 0 ? pattern.size() : point;
    int decimals = 0;
    for (qsizetype i = wholeEnd + 1; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('0') || pattern.at(i) == QLatin1Char('#'))
            ++decimals;
    }
    qsizetype commas[2] = {-1, -1}; // the last comma of the whole part, and the one before it
    for (qsizetype i = wholeEnd - 1; i >= 0 && commas[1] < 0; --i) {
        if (pattern.at(i) == QLatin1Char(','))
            (commas[0] < 0 ? commas[0] : commas[1]) = i;
    }
    const qsizetype primary = commas[0] < 0 ? 0 : wholeEnd - commas[0] - 1;
    const qsizetype between = commas[1] < 0 ? 0 : commas[0] - commas[1] - 1;
    const qsizetype secondary = between > 0 ? between : primary;

    const QString fixed = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    const qsizetype digits = dot < 0 ? fixed.size() : dot;
    const bool zero = std::none_of(fixed.cbegin(), fixed.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    QString result;
    result.reserve(fixed.size() + digits / 2 + 1);
    if (value < 0 && !zero)
        result.append(QLatin1Char('-'));
    for (qsizetype i = 0; i < digits; ++i) {
        // Digits still to come after this one: a comma goes before each
        // group's first digit.
        const qsizetype after = digits - i;
        if (primary > 0 && i > 0 && after >= primary
            && (after - primary) % secondary == 0)
            result.append(QLatin1Char(','));
        result.append(fixed.at(i));
    }
    result.append(QStringView(fixed).mid(digits));
    return result;
}

QDate date(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate();
    case QMetaType::QDateTime: return value.toDateTime().date();
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        return s.size() >= 10 ? QDate::fromString(s.left(10), Qt::ISODate) : QDate();
    }
    default: return {};
    }
}

QString text(const QVariant &value, const QString &datePattern, const QString &numberPattern)
{
    if (value.isNull())
        return {};
    if (isNumeric(value))
        return number(value.toDouble(), numberPattern);
    const int type = value.typeId();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime)
        return date(value).toString(datePattern.isEmpty() ? kDefaultDate : datePattern);
    const QString s = value.toString();
    if (!datePattern.isEmpty()) {
        const QDate d = date(value);
        if (d.isValid())
            return d.toString(datePattern);
    }
    if (!numberPattern.isEmpty()) {
        bool ok = false;
        const double n = QLocale::c().toDouble(s.trimmed(), &ok);
        if (ok)
            return number(n, numberPattern);
    }
    return s;
}

int age(const QDate &birth, const QDate &on)
{
    if (!birth.isValid() || !on.isValid() || birth > on)
        return -1;
    int years = on.year() - birth.year();
    if (on.month() < birth.month() || (on.month() == birth.month() && on.day() < birth.day()))
        --years;
    return years;
}

} // namespace ReportValues
