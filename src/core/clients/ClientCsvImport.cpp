#include "core/clients/ClientCsvImport.h"

#include "core/clients/ClientStore.h"
#include "core/clients/CsvReader.h"
#include "core/common/QuorvaneError.h"
#include "core/common/Windows1252.h"
#include "core/data/Database.h"
#include "core/data/SerialNumbers.h"
#include "core/data/SqlValues.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <array>

namespace {

enum class Kind { Text, Date, Code };

struct FieldSpec
{
    const char *column;
    Kind kind;
};

// clang-format off
constexpr std::array<FieldSpec, ClientCsvImport::FieldCount> kFields = {{
    {"Status", Kind::Text},
    {"FirstName1", Kind::Text}, {"FirstName2", Kind::Text}, {"FirstName3", Kind::Text},
    {"SecondName1", Kind::Text}, {"SecondName2", Kind::Text}, {"SecondName3", Kind::Text},
    {"LastName1", Kind::Text}, {"LastName2", Kind::Text}, {"LastName3", Kind::Text},
    {"BirthDt1", Kind::Date}, {"BirthDt2", Kind::Date}, {"BirthDt3", Kind::Date},
    {"DPType", Kind::Text}, {"DPName", Kind::Text}, {"DPID", Kind::Text}, {"AccNo", Kind::Text},
    {"Address", Kind::Text}, {"City", Kind::Text}, {"PinCode", Kind::Text}, {"Category", Kind::Text},
    {"TelNo", Kind::Text}, {"FaxNo", Kind::Text}, {"EMail", Kind::Text}, {"PanNo", Kind::Text},
    {"Pan1", Kind::Text}, {"Pan2", Kind::Text}, {"Occu", Kind::Text}, {"NName", Kind::Text},
    {"GName", Kind::Text}, {"NBDt", Kind::Text}, {"NAddress", Kind::Text},
    {"SBCode", Kind::Code}, {"FCode", Kind::Code},
}};
// clang-format on

// A line without any of these (first applicant, participant, account number,
// address, city) is no usable client and is skipped.
constexpr std::array kRequiredFields = {1, 14, 16, 17, 18};

// The columns the import fills itself, bound before the fields.
constexpr int kOwnColumns = 3; // SrNo, Dt, SBACode

// Rows added by one statement: fewer, larger statements cost far less per
// row, and 25 rows of 37 values stay under the 999 parameters that every
// SQLite build takes.
constexpr int kRowsPerStatement = 25;

// How often the progress hears from the import.
constexpr int kProgressEvery = 512;

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

struct Cancelled
{
};

QString insertStatement(int rows)
{
    QStringList columns{QStringLiteral("SrNo"), QStringLiteral("Dt"), QStringLiteral("SBACode")};
    for (const FieldSpec &f : kFields)
        columns << QLatin1String(f.column);
    const QString row =
        QStringLiteral("(%1)").arg(QStringList(columns.size(), QStringLiteral("?")).join(u','));
    return QStringLiteral("INSERT INTO tbl_Record (%1) VALUES %2")
        .arg(columns.join(QStringLiteral(", ")), QStringList(rows, row).join(QStringLiteral(", ")));
}

// Adds rows to tbl_Record a batch at a time.
class RowWriter
{
public:
    explicit RowWriter(const QSqlDatabase &db)
        : m_batch(Database::prepare(db, insertStatement(kRowsPerStatement), ClientCsvImport::Source))
        , m_single(Database::prepare(db, insertStatement(1), ClientCsvImport::Source))
    {
        m_values.reserve(kRowsPerStatement * (kOwnColumns + ClientCsvImport::FieldCount));
    }

    // Queues one row: its own columns, then the fields.
    template <typename Values>
    void add(int line, const QVariant &srNo, const QVariant &dt, const QVariant &sbaCode,
             const Values &fields)
    {
        if (m_lines.isEmpty())
            m_firstLine = line;
        m_lines.append(line);
        m_values << srNo << dt << sbaCode;
        for (const QVariant &v : fields)
            m_values << v;
        if (m_lines.size() == kRowsPerStatement)
            flush();
    }

    void flush()
    {
        if (m_lines.isEmpty())
            return;
        const int perRow = kOwnColumns + ClientCsvImport::FieldCount;
        try {
            if (m_lines.size() == kRowsPerStatement) {
                run(m_batch, 0, int(m_values.size()));
            } else {
                for (qsizetype r = 0; r < m_lines.size(); ++r)
                    run(m_single, int(r) * perRow, perRow);
            }
        } catch (const QuorvaneError &e) {
            const QString lines = m_lines.size() == 1
                                      ? QStringLiteral("line %1").arg(m_firstLine)
                                      : QStringLiteral("lines %1 to %2").arg(m_firstLine).arg(m_lines.last());
            throw QuorvaneError(e.number(), ClientCsvImport::Source,
                                QStringLiteral("%1: %2").arg(lines, e.description()));
        }
        m_lines.clear();
        m_values.clear();
    }

private:
    void run(QSqlQuery &query, int from, int count)
    {
        for (int i = 0; i < count; ++i)
            query.bindValue(i, m_values.at(from + i));
        Database::run(query, ClientCsvImport::Source);
    }

    QSqlQuery m_batch;
    QSqlQuery m_single;
    QVariantList m_values;
    QList<int> m_lines;
    int m_firstLine = 0;
};

[[noreturn]] void refuse(int line, int field, const QString &reason)
{
    // Fields are numbered from 0, as in the table of columns above.
    const QString name = field < ClientCsvImport::FieldCount
                             ? QStringLiteral(" (%1)").arg(ClientCsvImport::fieldColumn(field))
                             : QString();
    throw QuorvaneError(ErrorNumber::InvalidArgument, ClientCsvImport::Source,
                        QStringLiteral("line %1, field %2%3: %4").arg(line).arg(field).arg(name, reason));
}

class Decoder
{
public:
    explicit Decoder(bool utf8)
        : m_utf8(utf8)
    {}

    QString operator()(QByteArrayView bytes) const
    {
        if (m_utf8)
            return QString::fromUtf8(bytes);
        QString out(bytes.size(), Qt::Uninitialized);
        QChar *to = out.data();
        for (char b : bytes)
            *to++ = Windows1252::character(static_cast<unsigned char>(b));
        return out;
    }

private:
    bool m_utf8;
};

// Day/month/year, as the client screen shows dates; nothing for a field
// that is no real date (31/02/1970, blank, a word).
// (Taken apart by hand: QDate::fromString with a format costs more than
// the rest of a line together.)
QVariant birthDate(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    const qsizetype first = t.indexOf(u'/');
    const qsizetype second = first < 0 ? -1 : t.indexOf(u'/', first + 1);
    if (second < 0)
        return SqlValues::fromDate(QDate());
    const QStringView day = t.first(first);
    const QStringView month = t.sliced(first + 1, second - first - 1);
    const QStringView year = t.sliced(second + 1);
    auto digits = [](QStringView part, qsizetype least, qsizetype most) {
        if (part.size() < least || part.size() > most)
            return -1;
        for (QChar c : part) {
            if (c < u'0' || c > u'9')
                return -1;
        }
        return part.toInt();
    };
    return SqlValues::fromDate(QDate(digits(year, 4, 4), digits(month, 1, 2), digits(day, 1, 2)));
}

// A sub-broker or family code: a whole number, 1 when the field is blank.
QVariant code(const QString &text, int line, int field)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 1;
    bool ok = false;
    const int value = t.toInt(&ok);
    if (!ok)
        refuse(line, field, QStringLiteral("\"%1\" is not a whole number").arg(t));
    return value;
}

int firstSerialNumber(const QSqlDatabase &db)
{
    try {
        return SerialNumbers::next(db, SerialKey::Record);
    } catch (const QuorvaneError &e) {
        throw QuorvaneError(e.number(), ClientStore::AutoCodeSource, e.description());
    }
}

class FileText
{
public:
    explicit FileText(const QString &path)
        : m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly)) {
            throw QuorvaneError(ErrorNumber::FileNotFound, ClientCsvImport::Source,
                                QStringLiteral("The file \"%1\" cannot be read: %2")
                                    .arg(QDir::toNativeSeparators(path), m_file.errorString()));
        }
        // Mapped rather than read: a large file then costs no copy.
        const qint64 size = m_file.size();
        if (size > 0) {
            if (uchar *mapped = m_file.map(0, size)) {
                m_text = QByteArrayView(reinterpret_cast<const char *>(mapped), size);
            } else {
                m_copy = m_file.readAll();
                m_text = m_copy;
            }
        }
    }

    QByteArrayView text() const { return m_text; }

private:
    QFile m_file;
    QByteArray m_copy;
    QByteArrayView m_text;
};

} // namespace

const QString ClientCsvImport::Source = QStringLiteral("Client import");

ClientCsvImport::ClientCsvImport(QSqlDatabase db)
    : m_db(std::move(db))
{}

QString ClientCsvImport::fieldColumn(int index)
{
    return QLatin1String(kFields.at(static_cast<std::size_t>(index)).column);
}

ClientCsvImport::Summary ClientCsvImport::run(const QString &path, Mode mode, const Progress &progress,
                                              const QDate &today) const
{
    const FileText file(path);
    QByteArrayView text = file.text();
    if (text.startsWith(kByteOrderMark))
        text = text.sliced(kByteOrderMark.size());
    const bool utf8 = text.isValidUtf8();
    const Decoder decode(utf8);

    Summary summary;
    summary.encoding = utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
    const qsizetype total = std::max<qsizetype>(0, CsvReader::countRecords(text) - 1);
    const bool store = mode == Mode::Store;

    auto importAll = [&] {
        CsvReader reader(text);
        CsvReader::Record record;
        reader.next(record); // the header, whatever it holds

        std::optional<RowWriter> writer;
        if (store)
            writer.emplace(m_db);
        const QVariant dt = SqlValues::fromDate(today);
        const QVariant noBrokerCode = QStringLiteral("");
        std::array<QVariant, FieldCount> values;
        qint64 nextSrNo = 0;
        qsizetype done = 0;

        while (reader.next(record)) {
            ++done;
            if (progress && done % kProgressEvery == 0 && !progress(done, total))
                throw Cancelled{};
            if (record.isBlank())
                continue;
            ++summary.clientLines;
            if (record.fields.size() != FieldCount) {
                throw QuorvaneError(
                    ErrorNumber::InvalidArgument, Source,
                    QStringLiteral("line %1 has %2 %3, %4 expected; a field holding a comma must be in "
                                   "double quotes")
                        .arg(record.line)
                        .arg(record.fields.size())
                        .arg(record.fields.size() == 1 ? QStringLiteral("field") : QStringLiteral("fields"))
                        .arg(FieldCount));
            }
            bool usable = true;
            for (int required : kRequiredFields)
                usable = usable && !record.fields.at(required).isEmpty();
            if (!usable) {
                summary.skipped.append(record.line);
                continue;
            }

            for (int i = 0; i < FieldCount; ++i) {
                const QString field = decode(record.fields.at(i));
                switch (kFields[static_cast<std::size_t>(i)].kind) {
                case Kind::Text: values[static_cast<std::size_t>(i)] = field; break;
                case Kind::Date: values[static_cast<std::size_t>(i)] = birthDate(field); break;
                case Kind::Code: values[static_cast<std::size_t>(i)] = code(field, record.line, i); break;
                }
            }

            // One look at the table, then consecutive numbers: inside the
            // transaction nothing else adds rows.
            if (nextSrNo == 0)
                nextSrNo = firstSerialNumber(m_db);
            if (nextSrNo > SerialNumbers::MaxKey) {
                throw QuorvaneError(ErrorNumber::Overflow, ClientStore::AutoCodeSource,
                                    QStringLiteral("Overflow: tbl_Record has no key left above %1.")
                                        .arg(SerialNumbers::MaxKey));
            }
            const int srNo = static_cast<int>(nextSrNo++);
            if (summary.firstSrNo == 0)
                summary.firstSrNo = srNo;
            summary.lastSrNo = srNo;
            ++summary.imported;

            if (writer)
                writer->add(record.line, srNo, dt, noBrokerCode, values);
        }
        if (const auto &fault = reader.fault())
            refuse(fault->line, fault->field, fault->reason);
        if (writer)
            writer->flush();
        if (progress && !progress(done, total))
            throw Cancelled{};
    };

    try {
        QSqlDatabase db = m_db;
        if (store)
            Database::inTransaction(db, Source, importAll);
        else
            importAll();
    } catch (const Cancelled &) {
        Summary cancelled;
        cancelled.encoding = summary.encoding;
        cancelled.cancelled = true;
        return cancelled;
    }
    return summary;
}
