#pragma once

#include <QString>
#include <QStringList>

// Names given to a command (issues, brokers) and matched against the names
// the office knows, case-blind, as the screens' lists are. A name may be
// given alone (`--issue "A, B LTD"`, as often as needed) or within a comma
// list (`--issues A,B`); a comma list is read as the known names it is made
// of, so a name that holds a comma needs no quoting of its own there either
// as long as the office knows it.
class NameArguments
{
public:
    // `singleOption` is the option that gives one name, named in messages.
    explicit NameArguments(QString singleOption)
        : m_singleOption(std::move(singleOption))
    {}

    void addList(const QString &commaList) { m_lists << commaList; }
    void addName(const QString &name) { m_names << name; }
    bool isEmpty() const { return m_lists.isEmpty() && m_names.isEmpty(); }

    // The known spellings of the names given, in the order given, each once.
    // The first name that is not known is returned in `unknown` (and left
    // out); `why` then says, for a name read out of a comma list, which list.
    QStringList resolve(const QStringList &known, QString *unknown, QString *why = nullptr) const;

    // The message for a name that is not known: `refusal` with the list it
    // came from, when it came from one.
    static QString explained(const QString &refusal, const QString &why);

private:
    QString m_singleOption;
    QStringList m_lists;
    QStringList m_names;
};
