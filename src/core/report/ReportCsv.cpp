/*
 * Turns report rows into comma-separated bytes and saves them. cell formats one value and line
 * joins a row's cells into one line. The two encode overloads differ only in which columns they
 * take and what heads them. Plain data gives every column under its own name. A Report asks
 * caption for each column, which looks first for a page-header text over a details field that
 * reads the column, then for a text beside such a field in a group header. Both write overloads go
 * through writeBytes, which throws when the save fails.
 */
#include "core/report/ReportCsv.h"

#include "core/common/QuorvaneError.h"
#include "core/common/WholeFile.h"
#include "core/report/Report.h"
#include "core/report/ReportErrors.h"
#include "core/report/ReportValues.h"


#include <algorithm>
#include <cmath>

namespace {

// Numbers leave straight from ReportValues::number, so they never reach the apostrophe guard or
// the quoting test below.
QString cell(const QVariant &value)
{
    // A null value of any type, a null text included, becomes an empty cell.
    if (value.isNull())
        return {};
    QString text;
    switch (value.typeId()) {
    // Dates and date-times skip the apostrophe guard but still go through the quoting test after
    // the switch.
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
        // Every value that reaches the default branch is guarded, booleans and other types as well
        // as texts: the text -5 becomes '-5.
        if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
            text.prepend(QLatin1Char('\''));
        break;
    }
    // Quoting happens only when needed: a comma, a quote or either line-break character would
    // otherwise split the cell or the row.
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quote)
        return text;
    // Inner quotes are doubled before the text is wrapped: a"b,c becomes "a""b,c".
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString line(const QVariantList &values)
{
    QStringList cells;
    cells.reserve(values.size());
    for (const QVariant &v : values)
        cells << cell(v);
    // Every line, the heading line too, ends in CR LF. An empty list still gives a bare line end.
    return cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

// A column counts as printed only through a field or summary that is not suppressed and names it,
// compared without case. Formulas, texts and suppressed objects do not count.
bool reads(const ReportObject &o, const QString &column)
{
    return (o.kind == ReportObject::Kind::Field || o.kind == ReportObject::Kind::Summary) && !o.suppressed &&
           o.columns.contains(column, Qt::CaseInsensitive);
}

// How much of the narrower of two spans across the page the two share.
double overlap(const ReportObject &a, const ReportObject &b)
{
    // The shared span is divided by the wider width. Spans 0–1000 and 500–1500 share 500 of 1000,
    // giving 0.5. Spans that only touch, or do not meet, give 0.
    const Length shared = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const Length wider = std::max(a.width, b.width);
    return shared > Length() && wider > Length() ? shared / wider : 0;
}

QString captionText(QString text)
{
    // Drops a trailing colon together with the spaces on both sides of it: " Issue : " becomes
    // "Issue".
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// The heading of the page header that stands over the field: of the texts
// sharing its span, the one whose width is most like its own (the report's
// heading spans every column).
QString headingOver(const ReportSection &pageHeader, const ReportObject &field)
{
    const ReportObject *best = nullptr;
    // A text must share more than 0.3 of the wider span to count. Only a strictly better share
    // replaces the best, so on a tie the earlier text wins. A heading across the whole page is
    // itself the wider span, so its share is small and a column's own heading beats it.
    double bestShare = 0.3;
    for (const ReportObject &o : pageHeader.objects) {
        if (o.kind != ReportObject::Kind::Text || o.suppressed || o.text.trimmed().isEmpty())
            continue;
        const double share = overlap(o, field);
        if (share > bestShare) {
            best = &o;
            bestShare = share;
        }
    }
    return best ? captionText(best->text) : QString();
}

// The caption beside a field in a group's header ("Issue :" before the
// issue's name).
QString captionBeside(const ReportSection &section, const ReportObject &field)
{
    const ReportObject *best = nullptr;
    for (const ReportObject &o : section.objects) {
        // Candidates are unsuppressed texts that start left of the field, with a top within one
        // twip of the field's. A text further left than the best so far is skipped, so the nearest
        // text on the left wins. Of two texts at the same left, the later one wins.
        if (o.kind != ReportObject::Kind::Text || o.suppressed || o.left >= field.left ||
            std::abs((o.top - field.top).inTwips()) > 1 || (best && best->left > o.left))
            continue;
        best = &o;
    }
    return best ? captionText(best->text) : QString();
}

} // namespace

namespace ReportCsv {

QString caption(const ReportDefinition &definition, const QString &column)
{
    // printed tells "printed under no caption" apart from "not printed": the column's own name
    // comes back only if some object reads it.
    bool printed = false;
    // Details objects are tried first, in their order, and the first one with a heading over it
    // decides. Group headers are searched only when no details field yields a heading.
    for (const ReportObject &o : definition.details.objects) {
        if (!reads(o, column))
            continue;
        printed = true;
        if (const QString heading = headingOver(definition.pageHeader, o); !heading.isEmpty())
            return heading;
    }
    // Groups are tried outermost first. In a group header, the caption is the nearest text to the
    // left of the field that reads the column.
    for (const ReportGroup &g : definition.groups) {
        for (const ReportObject &o : g.header.objects) {
            if (!reads(o, column))
                continue;
            printed = true;
            if (const QString beside = captionBeside(g.header, o); !beside.isEmpty())
                return beside;
        }
    }
    return printed ? column : QString();
}

QByteArray encode(const Report &report)
{
    const ReportData &data = report.records();
    QList<int> shown;
    QVariantList heading;
    // A column with an empty caption is one the report does not print and is left out. shown keeps
    // the indexes of the rest, in data order, and heading keeps their captions at the same
    // positions, so each row below picks the same columns in the same order.
    for (int c = 0; c < data.columns().size(); ++c) {
        const QString name = caption(report.definition(), data.columns().at(c));
        if (name.isEmpty())
            continue;
        shown << c;
        heading << name;
    }
    // The same prefix opens both encodings; every line after it is encoded with toUtf8.
    QByteArray out("\xEF\xBB\xBF");
    out += line(heading).toUtf8();
    QVariantList values;
    // Rows go out in the data's own order. values is cleared and reused for each row rather than
    // built anew.
    for (qsizetype r = 0; r < data.rowCount(); ++r) {
        values.clear();
        for (int c : std::as_const(shown))
            values << data.value(r, c);
        out += line(values).toUtf8();
    }
    return out;
}

QByteArray encode(const ReportData &data)
{
    QByteArray out("\xEF\xBB\xBF");
    QVariantList heading;
    // Every column is taken, headed by its name exactly as the data holds it, with no filtering.
    for (const QString &c : data.columns())
        heading << c;
    out += line(heading).toUtf8();
    for (qsizetype r = 0; r < data.rowCount(); ++r)
        out += line(data.row(r)).toUtf8();
    return out;
}

namespace {

void writeBytes(const QByteArray &bytes, const QString &path)
{
    // A non-empty answer from WholeFile::save is taken as the reason for a failure and becomes the
    // error's text under CannotWrite.
    const QString why = WholeFile::save(path, bytes);
    if (!why.isEmpty())
        throw QuorvaneError(ReportErrors::CannotWrite, QStringLiteral("Report"), why);
}

} // namespace

void write(const ReportData &data, const QString &path)
{
    writeBytes(encode(data), path);
}

// The whole file is built in memory by encode before anything is saved.
void write(const Report &report, const QString &path)
{
    writeBytes(encode(report), path);
}

} // namespace ReportCsv
