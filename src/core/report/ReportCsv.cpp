#include "core/report/ReportCsv.h"

#include "core/common/QuorvaneError.h"
#include "core/common/WholeFile.h"
#include "core/report/ReportErrors.h"
#include "core/report/ReportValues.h"


namespace {

QString cell(const QVariant &value)
{
    if (value.isNull())
        return {};
    QString text;
    switch (value.typeId()) {
    case QMetaType::QDate: text = value.toDate().toString(Qt::ISODate); break;
    case QMetaType::QDateTime: text = value.toDateTime().toString(Qt::ISODate); break;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return ReportValues::number(value.toDouble());
    default:
        text = value.toString();
        if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
            text.prepend(QLatin1Char('\''));
        break;
    }
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quote)
        return text;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString line(const QVariantList &values)
{
    QStringList cells;
    cells.reserve(values.size());
    for (const QVariant &v : values)
        cells << cell(v);
    return cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

namespace ReportCsv {

QByteArray encode(const ReportData &data)
{
    QByteArray out("\xEF\xBB\xBF");
    QVariantList heading;
    for (const QString &c : data.columns())
        heading << c;
    out += line(heading).toUtf8();
    for (qsizetype r = 0; r < data.rowCount(); ++r)
        out += line(data.row(r)).toUtf8();
    return out;
}

void write(const ReportData &data, const QString &path)
{
    const QString why = WholeFile::save(path, encode(data));
    if (!why.isEmpty())
        throw QuorvaneError(ReportErrors::CannotWrite, QStringLiteral("Report"), why);
}

} // namespace ReportCsv
