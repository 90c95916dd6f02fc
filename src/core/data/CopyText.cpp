#include "core/data/CopyText.h"

#include <charconv>

namespace CopyText {

void appendText(QByteArray &row, QByteArrayView utf8)
{
    // Runs of plain bytes are copied whole; a client's fields rarely hold
    // anything to escape.
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        char escape = 0;
        switch (utf8[i]) {
        case '\\': escape = '\\'; break;
        case '\t': escape = 't'; break;
        case '\n': escape = 'n'; break;
        case '\r': escape = 'r'; break;
        // No text on the server holds a NUL; as an escape the server
        // refuses the row and says why, where the raw byte might cut the
        // field short.
        case '\0':
            row.append(utf8.sliced(plainFrom, i - plainFrom));
            row.append("\\000", 4);
            plainFrom = i + 1;
            continue;
        default: continue;
        }
        row.append(utf8.sliced(plainFrom, i - plainFrom));
        row.append('\\');
        row.append(escape);
        plainFrom = i + 1;
    }
    row.append(utf8.sliced(plainFrom));
}

void appendInteger(QByteArray &row, qint64 value)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    Q_ASSERT(error == std::errc());
    row.append(digits, end - digits);
}

void appendNull(QByteArray &row)
{
    row.append("\\N", 2);
}

} // namespace CopyText
