/*
 * Splits a byte buffer into records of fields without copying. Each field is a view into the
 * buffer, except a quoted field with doubled quotes, whose unescaped text is built in m_unquoted
 * and viewed there. next reads one record from m_pos and carries the line number across breaks
 * inside quoted fields, counting CR, LF or CRLF as one break. Views into m_unquoted last only
 * until the next call to next, which clears it.
 */
#include "core/clients/CsvReader.h"

namespace {

constexpr char Quote = '"';
constexpr char Comma = ',';
constexpr char Cr = '\r';
constexpr char Lf = '\n';

// A field ends at the end of the buffer, at a comma, or at either line break character.
bool endsField(const char *data, qsizetype size, qsizetype pos)
{
    return pos >= size || data[pos] == Comma || data[pos] == Cr || data[pos] == Lf;
}

} // namespace

CsvReader::CsvReader(QByteArrayView text)
    : m_text(text)
{}

// Returns the offset just past the first line break, counting CRLF as one break, or the size when
// there is none; "a\r\nb" gives 3.
qsizetype CsvReader::afterFirstLine(QByteArrayView text)
{
    const char *const data = text.data();
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos < size && data[pos] != Cr && data[pos] != Lf)
        ++pos;
    if (pos < size && data[pos] == Cr && pos + 1 < size && data[pos + 1] == Lf)
        ++pos;
    return pos < size ? pos + 1 : size;
}

// Every LF and every CR not followed by LF count once, so a CRLF is counted once, at its LF.
int CsvReader::lineBreaksBefore(QByteArrayView text, qsizetype offset)
{
    int breaks = 0;
    const char *const data = text.data();
    for (qsizetype i = 0; i < offset && i < text.size(); ++i) {
        if (data[i] == Lf || (data[i] == Cr && !(i + 1 < text.size() && data[i + 1] == Lf)))
            ++breaks;
    }
    return breaks;
}

// A last line without a trailing break still counts; "a\nb" gives 2 and "a\n" gives 1.
qsizetype CsvReader::countLines(QByteArrayView text)
{
    const qsizetype breaks = lineBreaksBefore(text, text.size());
    const bool openLast = !text.isEmpty() && text.back() != Lf && text.back() != Cr;
    return breaks + (openLast ? 1 : 0);
}

// Skips to the next raw line break without regard to quotes.
void CsvReader::skipLine()
{
    if (m_pos >= m_text.size())
        return;
    m_pos += afterFirstLine(m_text.sliced(m_pos));
    ++m_line;
}

// On success, moves at past the closing quote and records the field's span. On failure, it returns
// false with m_unquoted cut back and at unchanged, so next rereads the same bytes as plain text.
// For "a""b" the runs a" and b are appended, giving a"b.
bool CsvReader::quotedField(qsizetype &at)
{
    const char *const data = m_text.data();
    const qsizetype size = m_text.size();
    qsizetype pos = at + 1;
    int lines = 0;
    // Spans hold offsets, not pointers, so m_unquoted can grow while a record is read without
    // leaving earlier fields dangling.
    const qsizetype ownStart = m_unquoted.size();
    qsizetype runStart = pos;
    bool hadDoubled = false;
    for (;;) {
        if (pos >= size) {
            m_unquoted.truncate(ownStart);
            return false; // never closed
        }
        const char c = data[pos];
        if (c == Quote) {
            if (pos + 1 < size && data[pos + 1] == Quote) {
                m_unquoted.append(data + runStart, pos + 1 - runStart);
                hadDoubled = true;
                pos += 2;
                runStart = pos;
                continue;
            }
            break;
        }
        if (c == Lf || (c == Cr && !(pos + 1 < size && data[pos + 1] == Lf)))
            ++lines;
        ++pos;
    }
    // The closing quote must end the field; `"SHANTI" NIWAS` is text.
    if (!endsField(data, size, pos + 1)) {
        m_unquoted.truncate(ownStart);
        return false;
    }
    if (hadDoubled) {
        m_unquoted.append(data + runStart, pos - runStart);
        m_spans.append({ownStart, m_unquoted.size() - ownStart, true});
    } else {
        m_spans.append({runStart, pos - runStart, false});
    }
    // Line breaks inside the quotes are added only once the field is accepted, so a rejected field
    // does not count its lines twice.
    m_line += lines;
    at = pos + 1;
    return true;
}

bool CsvReader::next(Record &record)
{
    record.fields.clear();
    m_spans.clear();
    m_unquoted.clear();
    if (m_pos >= m_text.size())
        return false;

    record.line = m_line;
    const char *const data = m_text.data();
    const qsizetype size = m_text.size();
    qsizetype pos = m_pos;
    bool endOfRecord = false;

    while (!endOfRecord) {
        // A field that opens with a quote is read as quoted; when quotedField refuses it, the same
        // bytes, opening quote included, are read as plain text up to the next comma or break.
        if (pos >= size || data[pos] != Quote || !quotedField(pos)) {
            const qsizetype start = pos;
            while (!endsField(data, size, pos))
                ++pos;
            m_spans.append({start, pos - start, false});
        }

        // After a comma the loop runs again, so "a," at the end of the buffer gives the two fields
        // a and an empty one.
        if (pos >= size) {
            endOfRecord = true;
        } else if (data[pos] == Comma) {
            ++pos;
        } else {
            if (data[pos] == Cr && pos + 1 < size && data[pos + 1] == Lf)
                ++pos;
            ++pos;
            ++m_line;
            endOfRecord = true;
        }
    }
    m_pos = pos;

    record.fields.reserve(m_spans.size());
    for (const Span &s : m_spans) {
        record.fields.append(s.own ? QByteArrayView(m_unquoted.constData() + s.start, s.length)
                                   : QByteArrayView(data + s.start, s.length));
    }
    return true;
}
