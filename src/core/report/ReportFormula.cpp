/*
 * Turns a formula's text into one term, trying empty, quoted text, {column} and number in that
 * order, so a caller can tell a formula that is not usable (nothing) from an empty one.
 */
#include "core/report/ReportFormula.h"

#include <QLocale>

std::optional<ReportFormula::Term> ReportFormula::parse(const QString &text)
{
    const QString t = text.trimmed();
    Term term;
    if (t.isEmpty())
        return term;
    const QChar first = t.front();
    // The text must open and close with the same quote and be at least two long, so a lone ' falls
    // through to the number parse and fails.
    if ((first == QLatin1Char('\'') || first == QLatin1Char('"')) && t.size() >= 2 && t.back() == first) {
        term.kind = Kind::Text;
        term.text = t.mid(1, t.size() - 2);
        return term;
    }
    if (first == QLatin1Char('{') && t.back() == QLatin1Char('}')) {
        // {Table.Column} names the column; the table part is allowed for
        // readability and ignored.
        QString column = t.mid(1, t.size() - 2).trimmed();
        column = column.mid(column.lastIndexOf(QLatin1Char('.')) + 1).trimmed();
        if (column.isEmpty())
            return std::nullopt;
        term.kind = Kind::Column;
        term.text = column;
        return term;
    }
    bool ok = false;
    // The C locale makes "1.5" a number and "1,5" no formula.
    const double number = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    term.kind = Kind::Number;
    term.number = number;
    return term;
}
