#pragma once

#include <QString>

#include <optional>

// A named formula of a report. Its text is one term: a quoted text (in
// single or double quotes), a number, a {column} of the data, or nothing.
// A quoted text is taken whole between its outer quotes, so a value handed
// in as 'O'Brien' prints as O'Brien: callers put any text between quotes
// without escaping it.
struct ReportFormula
{
    enum class Kind { Empty, Text, Number, Column };

    struct Term
    {
        Kind kind = Kind::Empty;
        QString text; // the quoted text, or the column's name
        double number = 0;
    };

    QString name;
    QString text;

    // Nothing when the text is not a formula of this engine.
    static std::optional<Term> parse(const QString &text);

    bool operator==(const ReportFormula &) const = default;
};
