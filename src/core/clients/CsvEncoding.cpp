/*
 * Classifies a CSV file's bytes as UTF-8 or Windows-1252, or finds the first byte that fits
 * neither. decide checks in turn for a NUL byte, runs Qt's whole-buffer UTF-8 test, and then makes
 * a hand scan that tells a file with some valid UTF-8 from one with none. Only a file with none is
 * then checked against the code page's unassigned bytes. sequenceLength validates one multibyte
 * sequence for that hand scan.
 */
#include "core/clients/CsvEncoding.h"

#include <cstring>

namespace {

// The length of the valid UTF-8 sequence at `p`, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF included).
int sequenceLength(const unsigned char *p, const unsigned char *end)
{
    // The lead byte picks the length; 0xC0, 0xC1 and 0xF5 upward are refused outright, because
    // they can only begin overlong or out-of-range forms.
    const unsigned char b = p[0];
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Only the second byte has a narrowed range; E0 80 80, for example, fails because after E0 the
    // second byte must lie between A0 and BF.
    if (end - p < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return length;
}

QString hex(unsigned char b)
{
    return QStringLiteral("0x") + QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

} // namespace

namespace CsvEncoding {

QString name(Encoding encoding)
{
    return encoding == Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
}

Verdict decide(QByteArrayView text)
{
    Verdict verdict;
    // An empty file has no data pointer, which memchr may not be given.
    if (text.isEmpty())
        return verdict;
    if (const void *nul = std::memchr(text.data(), 0, size_t(text.size()))) {
        verdict.flaw = Flaw{static_cast<const char *>(nul) - text.data(),
                            QStringLiteral("holds a NUL byte, which no text holds (a file saved as UTF-16, "
                                           "or a damaged one); save it again as CSV")};
        return verdict;
    }
    if (text.isValidUtf8())
        return verdict;

    const auto *const begin = reinterpret_cast<const unsigned char *>(text.data());
    const auto *const end = begin + text.size();
    const unsigned char *firstBad = nullptr;
    bool anyUtf8 = false;
    // The scan stops once it has seen both a valid multibyte sequence and a bad byte, in either
    // order, since that pair alone marks the file as damaged UTF-8. A scan that ends without any
    // valid sequence falls through to Windows-1252.
    for (const unsigned char *p = begin; p < end;) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        if (const int length = sequenceLength(p, end)) {
            anyUtf8 = true;
            p += length;
            if (firstBad)
                break;
            continue;
        }
        if (!firstBad)
            firstBad = p;
        if (anyUtf8)
            break;
        ++p;
    }
    if (anyUtf8) {
        verdict.flaw = Flaw{firstBad - begin,
                            QStringLiteral("holds the byte %1, which is not UTF-8, in a file that is "
                                           "otherwise UTF-8; correct it, or save the file again as CSV UTF-8")
                                .arg(hex(*firstBad))};
        return verdict;
    }

    // Every byte has a character in this code page except the five checked below, so only those
    // can still refuse the file.
    verdict.encoding = Encoding::Windows1252;
    // The five codes the page leaves unassigned are no text either.
    for (const unsigned char *p = begin; p < end; ++p) {
        const unsigned char b = *p;
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
            verdict.flaw = Flaw{p - begin, QStringLiteral("holds the byte %1, which is neither UTF-8 nor a "
                                                          "character of Windows-1252")
                                               .arg(hex(b))};
            break;
        }
    }
    return verdict;
}

} // namespace CsvEncoding
