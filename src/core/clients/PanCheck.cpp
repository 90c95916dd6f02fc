/*
 * Checks a typed PAN: trims and upper-cases it, checks its length, then checks whether each of its
 * first nine characters is a digit, stopping at the first failure. message() joins the outcome's
 * line and the hint with CRLF.
 */
#include "core/clients/PanCheck.h"

const QString PanCheck::WrongLengthMessage = QStringLiteral("PAN No. must be 10 chars.");
const QString PanCheck::IncorrectMessage = QStringLiteral("Incorrect PAN No.");
const QString PanCheck::Hint =
    QStringLiteral("A PAN is 5 letters, 4 digits and a letter, for example ABCDE1234F.");

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

PanCheck PanCheck::run(const QString &typed)
{
    PanCheck check;
    check.m_text = typed.trimmed().toUpper();
    if (check.m_text.size() != 10) {
        check.m_outcome = Outcome::WrongLength;
        return check;
    }
    // Positions 1 to 5 must not be digits and 6 to 9 must be; "ABCD51234F" fails at i = 4, giving
    // position 5.
    for (int i = 0; i < 9; ++i) {
        const bool wantDigit = i >= 5;
        if (isDigit(check.m_text.at(i)) != wantDigit) {
            check.m_outcome = Outcome::Incorrect;
            check.m_position = i + 1;
            return check;
        }
    }
    return check;
}

QString PanCheck::message() const
{
    switch (m_outcome) {
    case Outcome::Passed: return {};
    case Outcome::WrongLength: return WrongLengthMessage + QStringLiteral("\r\n") + Hint;
    case Outcome::Incorrect: return IncorrectMessage + QStringLiteral("\r\n") + Hint;
    }
    return {};
}
