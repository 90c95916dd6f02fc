#include "core/report/ReportValues.h"

#include <QDateTime>
#include <QLocale>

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

QString grouped(const QString &digits, int primary, int secondary)
{
    if (primary <= 0 || digits.size() <= primary)
        return digits;
    QString out = digits.right(primary);
    qsizetype rest = digits.size() - primary;
    const int step = secondary > 0 ? secondary : primary;
    while (rest > 0) {
        const qsizetype take = qMin<qsizetype>(step, rest);
        out.prepend(digits.mid(rest - take, take) + QLatin1Char(','));
        rest -= take;
    }
    return out;
}

} // namespace

namespace ReportValues {

QString number(double value, const QString &pattern)
{
    if (pattern.isEmpty())
        return QString::number(value, 'g', 15);
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? pattern : pattern.left(point);
    int decimals = 0;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < pattern.size(); ++i) {
            if (pattern.at(i) == QLatin1Char('0') || pattern.at(i) == QLatin1Char('#'))
                ++decimals;
        }
    }
    int primary = 0;
    int secondary = 0;
    const QStringList parts = whole.split(QLatin1Char(','));
    if (parts.size() > 1) {
        primary = int(parts.last().size());
        secondary = parts.size() > 2 ? int(parts.at(parts.size() - 2).size()) : primary;
    }
    const QString fixed = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? fixed : fixed.left(dot);
    const QString fraction = dot < 0 ? QString() : fixed.mid(dot);
    QString result = grouped(intPart, primary, secondary) + fraction;
    const bool zero =
        result.count(QLatin1Char('0')) + result.count(QLatin1Char(',')) + result.count(QLatin1Char('.')) ==
        result.size();
    if (value < 0 && !zero)
        result.prepend(QLatin1Char('-'));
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
