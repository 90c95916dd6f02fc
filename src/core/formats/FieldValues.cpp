#include "core/formats/FieldValues.h"

#include "core/common/Length.h"

#include <cmath>

namespace FieldValues {

QString number(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");
    // Twelve decimals keep every value an editor can enter while hiding the
    // binary noise of sums such as 0.1 + 0.2.
    QString text = QString::number(value, 'f', 12);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString boolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

namespace {

// Plain decimals ("-12.375") of up to 15 digits, the form the stores write:
// the digits as a whole number are exact, and so is a power of ten up to
// 10^22, so one division gives the correctly rounded value, the same as the
// general conversion, at a fraction of its cost.
std::optional<double> plainDecimal(QStringView t)
{
    constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype i = 0;
    const bool negative = t[0] == u'-';
    if (negative || t[0] == u'+')
        ++i;
    qint64 digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (++count > 15)
                return std::nullopt;
            digits = digits * 10 + (c - u'0');
            decimals += point ? 1 : 0;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0)
        return std::nullopt;
    const double value = double(digits) / kPowers[decimals];
    return negative ? -value : value;
}

} // namespace

std::optional<double> toNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (const auto fast = plainDecimal(t))
        return fast;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> toBool(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong whole = t.toLongLong(&ok);
    if (ok)
        return whole != 0;
    return std::nullopt;
}

double roundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // nearbyint: to the nearest, an exact half to even (the default rounding mode).
    return std::nearbyint(value * scale) / scale;
}

double storedInches(double twips)
{
    return Length::twips(twips).inchesAsStored();
}

} // namespace FieldValues
