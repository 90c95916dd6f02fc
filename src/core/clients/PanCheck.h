#pragma once

#include <QString>

// The check of a PAN box as its focus leaves: the text is trimmed and
// upper-cased, must be 10 characters long, the first five must not be digits
// and the next four must be. The tenth is a check letter we do not verify.
class PanCheck
{
public:
    enum class Outcome { Passed, WrongLength, Incorrect };

    static const QString WrongLengthMessage;
    static const QString IncorrectMessage;
    // The second line of both messages: what a PAN looks like.
    static const QString Hint;

    static PanCheck run(const QString &typed);

    // What the box holds after the check: the trimmed, upper-cased text.
    const QString &text() const { return m_text; }
    Outcome outcome() const { return m_outcome; }
    bool passed() const { return m_outcome == Outcome::Passed; }
    // The message to show, its first line and the hint; empty when the
    // check passed.
    QString message() const;
    // 1-based position of the first character that breaks the pattern, or 0.
    int failedPosition() const { return m_position; }

private:
    QString m_text;
    Outcome m_outcome = Outcome::Passed;
    int m_position = 0;
};
