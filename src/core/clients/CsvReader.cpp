#include "core/clients/CsvReader.h"

namespace {

constexpr char Quote = '"';
constexpr char Comma = ',';
constexpr char Cr = '\r';
constexpr char Lf = '\n';

} // namespace

CsvReader::CsvReader(QByteArrayView text)
    : m_text(text)
{}

qsizetype CsvReader::countRecords(QByteArrayView text)
{
    qsizetype records = 0;
    bool quoted = false;
    bool inRecord = false;
    const char *p = text.data();
    const char *const end = p + text.size();
    for (; p < end; ++p) {
        const char c = *p;
        if (c == Quote) {
            quoted = !quoted; // a doubled quote flips twice
        } else if (!quoted && (c == Lf || c == Cr)) {
            if (c == Cr && p + 1 < end && p[1] == Lf)
                ++p;
            ++records;
            inRecord = false;
            continue;
        }
        inRecord = true;
    }
    return records + (inRecord ? 1 : 0);
}

bool CsvReader::next(Record &record)
{
    record.fields.clear();
    m_spans.clear();
    m_unquoted.clear();
    if (m_fault || m_pos >= m_text.size())
        return false;

    record.line = m_line;
    const char *const data = m_text.data();
    const qsizetype size = m_text.size();
    qsizetype pos = m_pos;
    bool endOfRecord = false;

    while (!endOfRecord) {
        const int fieldIndex = int(m_spans.size());
        if (pos < size && data[pos] == Quote) {
            // A quoted field: up to the quote that is not doubled.
            const int openedOn = m_line;
            ++pos;
            const qsizetype ownStart = m_unquoted.size();
            qsizetype runStart = pos;
            bool hadDoubled = false;
            for (;;) {
                if (pos >= size) {
                    m_fault = Fault{openedOn, fieldIndex,
                                    QStringLiteral("the double quote that opens the field is never closed")};
                    return false;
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
                    ++m_line;
                ++pos;
            }
            if (hadDoubled) {
                m_unquoted.append(data + runStart, pos - runStart);
                m_spans.append({ownStart, m_unquoted.size() - ownStart, true});
            } else {
                m_spans.append({runStart, pos - runStart, false});
            }
            ++pos; // the closing quote
            if (pos < size && data[pos] != Comma && data[pos] != Cr && data[pos] != Lf) {
                m_fault = Fault{m_line, fieldIndex,
                                QStringLiteral("text follows the closing double quote of the field")};
                return false;
            }
        } else {
            const qsizetype start = pos;
            while (pos < size && data[pos] != Comma && data[pos] != Cr && data[pos] != Lf)
                ++pos;
            m_spans.append({start, pos - start, false});
        }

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
