/*
 * Puts a typed amount into words: the text is checked, capped at the limit and split at the point,
 * and the integer part is read from the right in groups of three, two, two and two digits. Those
 * groups are units, thousands, lacs and crores, and each goes through the helpers for hundreds,
 * tens and digits.
 */
#include "core/printing/AmountInWords.h"

#include "core/common/QuorvaneError.h"

#include <QStringList>

#include <array>

namespace {

const std::array<const char *, 9> kDigits = {"One", "Two",   "Three", "Four", "Five",
                                             "Six", "Seven", "Eight", "Nine"};
const std::array<const char *, 10> kTeens = {"Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                             "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// Indexed by the first digit; 0 and 1 never reach the table.
const std::array<const char *, 10> kTens = {"",       "",       "Twenty ",  "Thirty ", "Forty ",
                                            "Fifty ", "Sixty ", "Seventy ", "Eighty ", "Ninety "};
// Indexed by group number - 1: the last three digits, then pairs.
const std::array<const char *, 4> kPlaces = {"", " Thousand ", " Lacs ", " Crores "};

constexpr double kLargest = 999999999.99;

QString DigitInWords(QChar digit)
{
    const int d = digit.digitValue();
    // Zero gives no words, so a zero digit or group adds nothing: 40 reads "Forty " and not "Forty
    // Zero".
    return d >= 1 && d <= 9 ? QString::fromLatin1(kDigits[d - 1]) : QString();
}

// `tens` holds exactly two digits.
QString TensInWords(const QString &tens)
{
    // A leading 1 picks the teen by the second digit, so "17" gives "Seventeen". Otherwise the
    // tens word comes first and is blank for "05", then the unit, giving "Five".
    if (tens.at(0) == QLatin1Char('1'))
        return QString::fromLatin1(kTeens[tens.at(1).digitValue()]);
    return QString::fromLatin1(kTens[tens.at(0).digitValue()]) + DigitInWords(tens.at(1));
}

QString HundredsInWords(int value)
{
    if (value == 0)
        return {};
    // Padded to three digits: 105 gives "One Hundred ", then "Five", since its tens digit is 0.
    const QString digits = QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
    QString words;
    if (digits.at(0) != QLatin1Char('0'))
        words = DigitInWords(digits.at(0)) + QStringLiteral(" Hundred ");
    if (digits.at(1) != QLatin1Char('0'))
        words += TensInWords(digits.mid(1));
    else
        words += DigitInWords(digits.at(2));
    return words;
}

bool isAmountText(const QString &text)
{
    int points = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

} // namespace

namespace AmountInWords {

const QString LimitMessage = QStringLiteral("Digit excced Maximum limit");

QString of(const QString &value)
{
    const QString text = value.trimmed();
    if (!isAmountText(text))
        throw QuorvaneError(ErrorNumber::TypeMismatch, QStringLiteral("AmountInWords"),
                            QStringLiteral("\"%1\" cannot be put into words: only digits with at most one "
                                           "decimal point are allowed.")
                                .arg(value));
    // Only digits and one point remain, so the text always reads as a number.
    if (text.toDouble() > kLargest)
        return LimitMessage;

    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString paise;
    QString integer = text;
    if (point >= 0) {
        // The first two decimals, padded with zeros: ".5" reads "50", which is "Fifty ". Further
        // decimals are dropped, and "5." gives no paise.
        paise = TensInWords((text.mid(point + 1) + QStringLiteral("00")).left(2));
        integer = text.left(point);
    }

    QString rupees;
    // For "1000000", "000" and "00" give no words and so no Thousand; then "10" gives "Ten Lacs ".
    for (int group = 1; !integer.isEmpty() && group <= 4; ++group) {
        const qsizetype take =
            group == 1 ? qMin<qsizetype>(3, integer.size()) : qMin<qsizetype>(2, integer.size());
        const QString digits = integer.right(take);
        const int v = digits.toInt();
        QString words;
        if (v >= 100)
            words = HundredsInWords(v);
        else if (v >= 10)
            words = TensInWords(QString::number(v));
        else
            words = DigitInWords(QChar(u'0' + v));
        if (!words.isEmpty())
            rupees = words + QString::fromLatin1(kPlaces[group - 1]) + rupees;
        integer.chop(take);
        // Beyond the ninth digit only leading zeros can remain, since larger values already
        // returned the limit message, so they are dropped.
        if (group == 4)
            integer.clear();
    }

    // An empty integer part (".5") or one of all zeros reads "No Rupees". Only a bare units "One"
    // becomes singular.
    if (rupees.isEmpty())
        rupees = QStringLiteral("No Rupees");
    else if (rupees == QLatin1String("One"))
        rupees = QStringLiteral("One Rupee");

    QString paisePart;
    if (paise == QLatin1String("One"))
        paisePart = QStringLiteral(" and One Paisa");
    else if (!paise.isEmpty())
        paisePart = QStringLiteral(" and ") + paise + QStringLiteral(" Paisas");

    // "12.5" ends as "TWELVE AND FIFTY  PAISAS", keeping the table's blank before " Paisas".
    return (rupees + paisePart).toUpper();
}

} // namespace AmountInWords
