#include "core/formats/FieldValues.h"

#include "core/common/Units.h"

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

std::optional<double> toNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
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
    return roundHalfEven(Units::twipsToInches(twips), 2);
}

} // namespace FieldValues
