/*
 * Turns text into "|"-joined stored numbers and back. encode maps each character through
 * Windows1252 to code times Multiplier plus Addend. codeOf reads one number, and codeFromValue
 * undoes the arithmetic and checks the range. Both decode overloads share decodeTo's loop and its
 * error message.
 */
#include "core/formats/StoredTextCodec.h"

#include "core/common/QuorvaneError.h"
#include "core/common/Windows1252.h"

#include <cmath>

namespace {

const QString kSource = QStringLiteral("Stored-text codec");

// Long stored texts are shortened in messages; the part is what matters.
QString shown(QStringView text)
{
    constexpr qsizetype limit = 60;
    if (text.size() <= limit)
        return text.toString();
    return text.left(limit).toString() + QStringLiteral("...");
}

// Undoes the encoding and returns -1 outside 0 to 255: 26 gives (26−19)/7 = 1, 20 gives 0.14 and
// rounds to 0, 18 gives −0.14 and rounds to −0, which still passes as code 0, and 1808 rounds to
// 256 and fails.
int codeFromValue(double value)
{
    // nearbyint rounds to the nearest, an exact half to even, in the default
    // floating-point rounding mode.
    const double code = std::nearbyint((value - StoredTextCodec::Addend) / StoredTextCodec::Multiplier);
    // Written as a negated range test so that a NaN, which fails both comparisons, is rejected
    // too.
    if (!(code >= 0.0 && code <= 255.0))
        return -1;
    return static_cast<int>(code);
}

} // namespace

namespace StoredTextCodec {

QString encode(QStringView text)
{
    QString out;
    out.reserve(text.size() * 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto code = Windows1252::code(text[i]);
        if (!code) {
            const QString hex = QString::number(text[i].unicode(), 16).toUpper().rightJustified(4, u'0');
            throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                                QStringLiteral("The character \"%1\" (U+%2) in \"%3\" cannot be stored in a "
                                               "format: only the characters of the Windows-1252 code page "
                                               "can.")
                                    .arg(text[i])
                                    .arg(hex, shown(text)));
        }
        if (i > 0)
            out.append(u'|');
        // Code 0 becomes "19" and code 255 becomes "1804", so every stored number has two to four
        // digits.
        out.append(QString::number(int(*code) * Multiplier + Addend));
    }
    return out;
}

int codeOf(QStringView part)
{
    // Digits, then at most one point with digits after it: the encoder only
    // ever writes whole numbers, which are read without floating point.
    qsizetype digits = 0;
    int whole = 0;
    while (digits < part.size() && part[digits] >= u'0' && part[digits] <= u'9') {
        // Only the first nine digits are summed, so whole cannot overflow an int; a longer run
        // falls through to the floating-point path.
        if (digits < 9)
            whole = whole * 10 + (part[digits].unicode() - u'0');
        ++digits;
    }
    if (digits == 0)
        return -1;
    if (digits == part.size() && digits <= 9)
        return codeFromValue(whole);
    if (digits < part.size()) {
        if (part[digits] != u'.')
            return -1;
        for (qsizetype j = digits + 1; j < part.size(); ++j) {
            if (part[j] < u'0' || part[j] > u'9')
                return -1;
        }
    }
    bool ok = false;
    const double value = part.toDouble(&ok);
    return ok ? codeFromValue(value) : -1;
}

namespace {

template <typename Out> void decodeTo(QStringView stored, Out &out)
{
    if (stored.isEmpty())
        return;
    qsizetype start = 0;
    int partNumber = 1;
    while (true) {
        const qsizetype end = stored.indexOf(u'|', start);
        const QStringView part = stored.mid(start, (end < 0 ? stored.size() : end) - start);
        const int code = codeOf(part);
        // An empty part, from "||" or a trailing "|", also lands here, since codeOf needs at least
        // one digit.
        if (code < 0) {
            const QString what = part.isEmpty()
                                     ? QStringLiteral("is empty")
                                     : QStringLiteral("(\"%1\") is not a character code").arg(shown(part));
            throw QuorvaneError(ErrorNumber::TypeMismatch, kSource,
                                QStringLiteral("The stored text \"%1\" cannot be read: its part %2 %3.")
                                    .arg(shown(stored))
                                    .arg(partNumber)
                                    .arg(what));
        }
        out.append(Windows1252::character(static_cast<unsigned char>(code)));
        if (end < 0)
            return;
        start = end + 1;
        ++partNumber;
    }
}

} // namespace

QString decode(QStringView stored)
{
    QString out;
    // Each character takes at least two digits and, except the last, a separator, so n stored
    // units hold at most n/3+1 characters.
    out.reserve(stored.size() / 3 + 1);
    decodeTo(stored, out);
    return out;
}

void decode(QStringView stored, QVarLengthArray<QChar, 64> &out)
{
    // Cleared first so a reused buffer keeps nothing of an earlier text; after a throw it holds
    // the characters decoded before the bad part.
    out.clear();
    decodeTo(stored, out);
}

} // namespace StoredTextCodec
