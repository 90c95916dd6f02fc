#include "core/clients/ClientCsvImport.h"

#include "core/clients/ClientStore.h"
#include "core/clients/CsvReader.h"
#include "core/common/QuorvaneError.h"
#include "core/common/Windows1252.h"
#include "core/data/BulkInsert.h"
#include "core/data/Database.h"
#include "core/data/SerialNumbers.h"
#include "core/data/SqlValues.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <optional>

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

// How often the progress hears from the import.
constexpr int kProgressEvery = 512;

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

struct Cancelled
{
};

QStringList insertColumns()
{
    QStringList columns{QStringLiteral("SrNo"), QStringLiteral("Dt"), QStringLiteral("SBACode")};
    for (const FieldSpec &f : kFields)
        columns << QLatin1String(f.column);
    return columns;
}

[[noreturn]] void refuse(int line, int field, const QString &reason)
{
    // Fields are numbered from 0, as in the table of columns above.
    const QString name = field < ClientCsvImport::FieldCount
                             ? QStringLiteral(" (%1)").arg(ClientCsvImport::fieldColumn(field))
                             : QString();
    throw QuorvaneError(ErrorNumber::InvalidArgument, ClientCsvImport::Source,
                        QStringLiteral("line %1, field %2%3: %4").arg(line).arg(field).arg(name, reason));
}

bool isAscii(QByteArrayView bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
}

// The fields of one line as UTF-8, the text the database keeps. A UTF-8 file
// needs no conversion at all; a Windows-1252 one is converted once, here.
class Utf8Fields
{
public:
    explicit Utf8Fields(bool utf8)
        : m_utf8(utf8)
    {
        if (utf8)
            return;
        for (int b = 0; b < 256; ++b) {
            const QByteArray encoded = QString(Windows1252::character(static_cast<unsigned char>(b))).toUtf8();
            // Every character of the page lies in the first 65,536: three bytes at most.
            Q_ASSERT(encoded.size() <= 3);
            Utf8Char &c = m_encoded[std::size_t(b)];
            std::copy(encoded.begin(), encoded.end(), c.bytes.begin());
            c.size = quint8(encoded.size());
        }
    }

    // Takes the fields of one line; the views stay valid until the next call.
    void take(const QList<QByteArrayView> &fields)
    {
        if (m_utf8) {
            std::copy(fields.begin(), fields.end(), m_views.begin());
            return;
        }
        // A field of plain ASCII is UTF-8 as it stands. The others are
        // converted into a buffer sized for three bytes a character up
        // front, so that it never moves under the views already made.
        qsizetype bytes = 0;
        for (QByteArrayView f : fields)
            bytes += f.size();
        m_buffer.resize(3 * bytes);
        char *out = m_buffer.data();
        for (int i = 0; i < ClientCsvImport::FieldCount; ++i) {
            const QByteArrayView field = fields.at(i);
            const auto at = std::size_t(i);
            if (isAscii(field)) {
                m_views[at] = field;
                continue;
            }
            char *const from = out;
            for (char b : field) {
                const Utf8Char &c = m_encoded[static_cast<unsigned char>(b)];
                std::copy(c.bytes.begin(), c.bytes.end(), out);
                out += c.size;
            }
            m_views[at] = QByteArrayView(from, out - from);
        }
    }

    QByteArrayView operator[](int i) const { return m_views[std::size_t(i)]; }

private:
    struct Utf8Char
    {
        std::array<char, 3> bytes{};
        quint8 size = 0;
    };

    bool m_utf8;
    std::array<Utf8Char, 256> m_encoded;
    QByteArray m_buffer;
    std::array<QByteArrayView, ClientCsvImport::FieldCount> m_views;
};

// A whole number of `least` to `most` ASCII digits, else nothing.
std::optional<int> digits(QByteArrayView part, qsizetype least, qsizetype most)
{
    if (part.size() < least || part.size() > most)
        return std::nullopt;
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Day/month/year, as the client screen shows dates, written into `iso` as it
// is stored ("yyyy-MM-dd"); false for a field that is no real date
// (31/02/1970, 15/08/197, blank, a word).
// (Taken apart by hand: QDate::fromString with a format costs more than
// the rest of a line together.)
bool birthDate(QByteArrayView field, std::array<char, 10> &iso)
{
    QByteArray ascii;
    QByteArrayView t = field.trimmed();
    if (!isAscii(t)) {
        // Blanks beyond ASCII (a no-break space) are trimmed as well; any
        // other character beyond ASCII is no digit.
        ascii = QString::fromUtf8(t).trimmed().toUtf8();
        if (!isAscii(ascii))
            return false;
        t = ascii;
    }
    const qsizetype first = t.indexOf('/');
    const qsizetype second = first < 0 ? -1 : t.indexOf('/', first + 1);
    if (second < 0)
        return false;
    const auto day = digits(t.first(first), 1, 2);
    const auto month = digits(t.sliced(first + 1, second - first - 1), 1, 2);
    const auto year = digits(t.sliced(second + 1), 4, 4);
    if (!day || !month || !year || !QDate::isValid(*year, *month, *day))
        return false;
    auto put = [&iso](std::size_t at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            iso[at + std::size_t(i)] = char('0' + value % 10);
    };
    put(0, *year, 4);
    iso[4] = '-';
    put(5, *month, 2);
    iso[7] = '-';
    put(8, *day, 2);
    return true;
}

// A sub-broker or family code: a whole number, 1 when the field is blank.
int code(QByteArrayView field, int line, int index)
{
    const QByteArrayView t = field.trimmed();
    if (t.isEmpty())
        return 1;
    if (const auto plain = digits(t, 1, 9))
        return *plain;
    // Anything else (a sign, a blank beyond ASCII, a word) as QString reads it.
    const QString text = QString::fromUtf8(field).trimmed();
    if (text.isEmpty())
        return 1;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        refuse(line, index, QStringLiteral("\"%1\" is not a whole number").arg(text));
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

    Summary summary;
    summary.encoding = utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
    const qsizetype total = std::max<qsizetype>(0, CsvReader::countRecords(text) - 1);
    const bool store = mode == Mode::Store;

    auto importAll = [&] {
        CsvReader reader(text);
        CsvReader::Record record;
        reader.next(record); // the header, whatever it holds

        std::optional<BulkInsert> insert;
        if (store)
            insert.emplace(m_db, QStringLiteral("tbl_Record"), insertColumns(), Source);
        const QVariant dt = SqlValues::fromDate(today);
        const QByteArray dtText = dt.toString().toUtf8();
        Utf8Fields fields(utf8);
        std::array<std::array<char, 10>, FieldCount> dates{};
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

            // Every field is checked on a dry run too; only storing binds.
            fields.take(record.fields);
            for (int i = 0; i < FieldCount; ++i) {
                const auto at = static_cast<std::size_t>(i);
                const int column = kOwnColumns + i;
                switch (kFields[at].kind) {
                case Kind::Text:
                    if (insert)
                        insert->setText(column, fields[i]);
                    break;
                case Kind::Date:
                    // Left unbound, a column stays null.
                    if (birthDate(fields[i], dates[at]) && insert)
                        insert->setText(column, QByteArrayView(dates[at].data(), qsizetype(dates[at].size())));
                    break;
                case Kind::Code: {
                    const int value = code(fields[i], record.line, i);
                    if (insert)
                        insert->setInteger(column, value);
                    break;
                }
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

            if (insert) {
                insert->setInteger(0, srNo);
                if (!dt.isNull())
                    insert->setText(1, dtText);
                insert->setText(2, ""); // SBACode: empty, not null
                try {
                    insert->add();
                } catch (const QuorvaneError &e) {
                    throw QuorvaneError(e.number(), Source,
                                        QStringLiteral("line %1: %2").arg(record.line).arg(e.description()));
                }
            }
        }
        if (const auto &fault = reader.fault())
            refuse(fault->line, fault->field, fault->reason);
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
