/*
 * Converts between date-box text and QDate; a box holding only prompts, slashes or spaces counts
 * as no date and is acceptable.
 */
#include "core/clients/MaskedDate.h"

namespace MaskedDate {

bool isEmpty(const QString &text)
{
    for (const QChar c : text) {
        if (c != u'_' && c != u'/' && !c.isSpace())
            return false;
    }
    return true;
}

QDate toDate(const QString &text)
{
    // Text of any length but ten characters is never a date.
    if (text.size() != Format.size())
        return {};
    return QDate::fromString(text, Format);
}

QString fromDate(const QDate &date)
{
    return date.isValid() ? date.toString(Format) : Empty;
}

bool isAcceptable(const QString &text)
{
    return isEmpty(text) || toDate(text).isValid();
}

} // namespace MaskedDate
