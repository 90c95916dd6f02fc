// Any bytes as a comma-separated file of clients: taking it apart never
// crashes and always ends, never finds more records than lines, and the
// records written back with quotes read back the same. The encoding verdict
// never calls a file UTF-8 that is not.
#include "core/clients/CsvEncoding.h"
#include "core/clients/CsvReader.h"

#include <QByteArray>
#include <QByteArrayList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray quoted(QByteArrayView field)
{
    QByteArray out = "\"";
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

QList<QByteArrayList> records(QByteArrayView text)
{
    CsvReader reader(text);
    CsvReader::Record record;
    QList<QByteArrayList> out;
    while (reader.next(record)) {
        QByteArrayList fields;
        for (const QByteArrayView f : record.fields)
            fields << f.toByteArray();
        out << fields;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const CsvEncoding::Verdict verdict = CsvEncoding::decide(text);
    if (!verdict.flaw && verdict.encoding == CsvEncoding::Encoding::Utf8 && !text.isValidUtf8())
        std::abort();
    if (verdict.flaw && (verdict.flaw->offset < 0 || verdict.flaw->offset >= text.size()))
        std::abort();

    const QList<QByteArrayList> read = records(text);
    if (read.size() > CsvReader::countLines(text))
        std::abort();

    QByteArray written;
    for (const QByteArrayList &fields : read) {
        QByteArrayList line;
        for (const QByteArray &f : fields)
            line << quoted(f);
        written += line.join(',') + "\r\n";
    }
    if (records(written) != read)
        std::abort();

    CsvReader skipping(text);
    skipping.skipLine();
    CsvReader::Record record;
    while (skipping.next(record)) {
        if (record.line < 2)
            std::abort();
    }
    return 0;
}
