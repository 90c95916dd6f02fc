/*
 * Converts between Unicode characters and single Windows-1252 bytes. Bytes below 0x80 and from
 * 0xA0 up equal their own code points, and the 32 bytes 0x80..0x9F are looked up in kHighControls.
 * Encoding checks each character in turn and throws at the first one with no byte. Decoding cannot
 * fail, since every byte has a character.
 */
#include "core/common/Windows1252.h"

#include "core/common/QuorvaneError.h"

#include <array>

namespace {

// 0x80..0x9F; everything else is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

namespace Windows1252 {

QChar character(unsigned char code)
{
    if (code >= 0x80 && code <= 0x9F)
        return QChar(kHighControls[code - 0x80]);
    return QChar(code);
}

std::optional<unsigned char> code(QChar c)
{
    const char16_t u = c.unicode();
    // These ranges need no table: U+00E9 becomes 0xE9 directly. U+0080..U+009F fall through to the
    // search, where U+0081 is found at index 1, but U+0080 is absent and gets no code.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    // Linear search over 32 entries: U+20AC sits at index 0 and gives 0x80.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::optional<QChar> firstUnencodable(const QString &text)
{
    for (QChar c : text) {
        if (!code(c))
            return c;
    }
    return std::nullopt;
}

QByteArray encode(const QString &text, const QString &source)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const auto b = code(c);
        if (!b) {
            // The code is padded to four digits, so U+100 is shown as "0100". Characters beyond
            // U+FFFF arrive as surrogate halves, and the first half is the one named.
            const QString hex = QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
            throw QuorvaneError(ErrorNumber::InvalidArgument, source,
                                QStringLiteral("The character \"%1\" (U+%2) cannot be stored: only "
                                               "the characters of the Windows-1252 code page can.")
                                    .arg(c)
                                    .arg(hex));
        }
        out.append(static_cast<char>(*b));
    }
    return out;
}

QString decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    for (char b : bytes)
        out.append(character(static_cast<unsigned char>(b)));
    return out;
}

} // namespace Windows1252
