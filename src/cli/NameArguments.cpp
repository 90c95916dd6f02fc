#include "NameArguments.h"

namespace {

// The known name that `text` stands for, compared case-blind and without
// the blanks around it; empty when there is none.
QString known(const QStringList &names, const QString &text)
{
    const QString wanted = text.trimmed();
    for (const QString &name : names) {
        if (name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

} // namespace

QString NameArguments::explained(const QString &refusal, const QString &why)
{
    return why.isEmpty() ? refusal : refusal + QLatin1Char(' ') + why;
}

QStringList NameArguments::resolve(const QStringList &names, QString *unknown, QString *why) const
{
    QStringList out;
    auto take = [&out](const QString &name) {
        if (!out.contains(name))
            out << name;
    };
    for (const QString &list : m_lists) {
        const QStringList parts = list.split(QLatin1Char(','));
        // From each part, the longest run of parts that rejoined with their
        // commas makes a known name; "A, B LTD,C" is "A, B LTD" and "C" when
        // the office has an issue "A, B LTD".
        for (qsizetype i = 0; i < parts.size();) {
            if (parts.at(i).trimmed().isEmpty()) {
                ++i;
                continue;
            }
            qsizetype matchedTo = -1;
            QString match;
            for (qsizetype j = parts.size() - 1; j >= i && matchedTo < 0; --j) {
                match = known(names, parts.mid(i, j - i + 1).join(QLatin1Char(',')));
                if (!match.isEmpty())
                    matchedTo = j;
            }
            if (matchedTo < 0) {
                if (unknown && unknown->isEmpty()) {
                    *unknown = parts.at(i).trimmed();
                    if (why && parts.size() > 1)
                        *why = QStringLiteral("(\"%1\" was read as names separated by commas; give a name "
                                              "that holds a comma on its own, as %2 \"NAME\".)")
                                   .arg(list, m_singleOption);
                }
                ++i;
                continue;
            }
            take(match);
            i = matchedTo + 1;
        }
    }
    for (const QString &name : m_names) {
        if (name.trimmed().isEmpty())
            continue;
        const QString match = known(names, name);
        if (match.isEmpty()) {
            if (unknown && unknown->isEmpty())
                *unknown = name.trimmed();
            continue;
        }
        take(match);
    }
    return out;
}
