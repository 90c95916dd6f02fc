#include "core/clients/ClientCsvImport.h"

#include "core/clients/ClientStore.h"
#include "core/clients/CsvEncoding.h"
#include "core/clients/CsvReader.h"
#include "core/common/QuorvaneError.h"
#include "core/common/Windows1252.h"
#include "core/data/BulkInsert.h"
#include "core/data/Database.h"
#include "core/data/SerialNumbers.h"
#include "core/data/SqlValues.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <map>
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

// A line without any of these is no usable client and is skipped.
struct RequiredField
{
    int index;
    const char *name;
};
constexpr std::array<RequiredField, 5> kRequiredFields = {{
    {1, "first applicant's name"},
    {14, "participant's name"},
    {16, "account number"},
    {17, "address"},
    {18, "city"},
}};

constexpr int kSubBrokerField = 32;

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

    // Takes the first FieldCount fields of one line (those beyond are
    // empty); the views stay valid until the next call.
    void take(const QList<QByteArrayView> &fields)
    {
        Q_ASSERT(fields.size() >= ClientCsvImport::FieldCount);
        if (m_utf8) {
            std::copy_n(fields.begin(), ClientCsvImport::FieldCount, m_views.begin());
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

enum class DateRead {
    Blank,
    Date,
    NotADate,
    ShortYear, // a date but for a year of two digits, whose century no one can tell
};

std::optional<int> monthByName(QByteArrayView word)
{
    static constexpr std::array<const char *, 12> kMonths = {"january", "february", "march",     "april",
                                                             "may",     "june",     "july",      "august",
                                                             "september", "october", "november", "december"};
    const QByteArray lower = word.toByteArray().toLower();
    for (int m = 0; m < 12; ++m) {
        const QByteArrayView full(kMonths[std::size_t(m)]);
        if (lower == full || (lower.size() == 3 && full.startsWith(lower)) || (m == 8 && lower == "sept"))
            return m + 1;
    }
    return std::nullopt;
}

// A birth date in one of the forms that cannot be misread, written into
// `iso` as it is stored ("yyyy-MM-dd"): day first with "/", "-" or "."
// between the parts (15/08/1970, 15-08-1970, 15.08.1970), the ISO form
// 1970-08-15, or a month by name (15 Aug 1970, 15-Aug-1970). The client
// screen works with day/month/year too. A blank field is no date and no
// fault; anything else (31/02/1970, a word) is not a date.
// (Taken apart by hand: QDate::fromString with a format costs more than the
// rest of a line together.)
DateRead birthDate(QByteArrayView field, std::array<char, 10> &iso)
{
    QByteArray ascii;
    QByteArrayView t = field.trimmed();
    if (!isAscii(t)) {
        // Blanks beyond ASCII (a no-break space) are trimmed as well; any
        // other character beyond ASCII is no digit.
        ascii = QString::fromUtf8(t).trimmed().toUtf8();
        if (!isAscii(ascii))
            return DateRead::NotADate;
        t = ascii;
    }
    if (t.isEmpty())
        return DateRead::Blank;

    // Three parts with the same separator between them.
    qsizetype first = 0;
    while (first < t.size() && t[first] != '/' && t[first] != '-' && t[first] != '.' && t[first] != ' ')
        ++first;
    if (first == t.size())
        return DateRead::NotADate;
    const char separator = t[first];
    const qsizetype second = t.indexOf(separator, first + 1);
    if (second < 0 || t.indexOf(separator, second + 1) >= 0)
        return DateRead::NotADate;
    const QByteArrayView a = t.first(first);
    const QByteArrayView b = t.sliced(first + 1, second - first - 1);
    const QByteArrayView c = t.sliced(second + 1);

    std::optional<int> day;
    std::optional<int> month;
    std::optional<int> year;
    const bool named = !b.isEmpty() && !digits(b, 1, b.size());
    if (named) {
        day = digits(a, 1, 2);
        month = monthByName(b);
        year = digits(c, 4, 4);
        if (day && month && !year && digits(c, 2, 2))
            return DateRead::ShortYear;
    } else if (separator == ' ') {
        return DateRead::NotADate;
    } else if (a.size() == 4) {
        year = digits(a, 4, 4);
        month = digits(b, 1, 2);
        day = digits(c, 1, 2);
    } else {
        day = digits(a, 1, 2);
        month = digits(b, 1, 2);
        year = digits(c, 4, 4);
        if (day && month && !year && digits(c, 2, 2))
            return DateRead::ShortYear;
    }
    if (!day || !month || !year || !QDate::isValid(*year, *month, *day))
        return DateRead::NotADate;
    auto put = [&iso](std::size_t at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            iso[at + std::size_t(i)] = char('0' + value % 10);
    };
    put(0, *year, 4);
    iso[4] = '-';
    put(5, *month, 2);
    iso[7] = '-';
    put(8, *day, 2);
    return DateRead::Date;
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

// A line with nothing in it: a blank line, or a spreadsheet's empty row of
// bare commas.
bool isEmptyRow(const CsvReader::Record &record)
{
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](QByteArrayView f) { return f.isEmpty(); });
}

[[noreturn]] void refuseLine(int line, const QString &reason)
{
    throw QuorvaneError(ErrorNumber::InvalidArgument, ClientCsvImport::Source,
                        QStringLiteral("line %1 %2").arg(line).arg(reason));
}

// A line whose count of fields differs from the file's. Which line is the
// odd one shows only against the whole file (the first line may be it), so
// the file is read once more, on this path alone: the count most lines have
// is the file's, and the first line with another count is named.
[[noreturn]] void refuseFieldCount(QByteArrayView body, int firstLine)
{
    CsvReader reader(body);
    CsvReader::Record record;
    std::map<qsizetype, qsizetype> lines; // by count of fields
    while (reader.next(record)) {
        if (!isEmptyRow(record))
            ++lines[record.fields.size()];
    }
    qsizetype common = ClientCsvImport::FieldCount;
    qsizetype most = 0;
    for (const auto &[count, howMany] : lines) {
        if (howMany > most) {
            common = count;
            most = howMany;
        }
    }
    const qsizetype expected = std::max<qsizetype>(common, ClientCsvImport::FieldCount);
    CsvReader again(body);
    while (again.next(record)) {
        const qsizetype count = record.fields.size();
        if (isEmptyRow(record) || (count == common && count >= ClientCsvImport::FieldCount))
            continue;
        refuseLine(firstLine + record.line - 1,
                   QStringLiteral("has %1 %2, %3 expected; a field holding a comma must be in double quotes")
                       .arg(count)
                       .arg(count == 1 ? QStringLiteral("field") : QStringLiteral("fields"))
                       .arg(expected));
    }
    Q_UNREACHABLE();
}

QString fieldText(QByteArrayView field)
{
    return QString::fromUtf8(field);
}

// How many of the file's clients name each code, kept small: a file names a
// few codes many times over.
class CodeCount
{
public:
    void add(int code)
    {
        if (code == m_last) {
            ++m_lastCount;
            return;
        }
        flush();
        m_last = code;
        m_lastCount = 1;
    }
    const std::map<int, int> &counts()
    {
        flush();
        return m_counts;
    }

private:
    void flush()
    {
        if (m_lastCount > 0)
            m_counts[m_last] += m_lastCount;
        m_lastCount = 0;
    }
    std::map<int, int> m_counts;
    int m_last = 0;
    int m_lastCount = 0;
};

QList<ClientCsvImport::UnknownCode> unknownCodes(const QSqlDatabase &db, ClientCsvImport::Master master,
                                                 const std::map<int, int> &counts)
{
    const QString sql = master == ClientCsvImport::Master::SubBroker
                            ? QStringLiteral("SELECT 1 FROM tbl_SBMaster WHERE SBCode = ?")
                            : QStringLiteral("SELECT 1 FROM tbl_FamilyMaster WHERE FCode = ?");
    QSqlQuery query = Database::prepare(db, sql, ClientCsvImport::Source);
    QList<ClientCsvImport::UnknownCode> out;
    for (const auto &[code, clients] : counts) {
        query.bindValue(0, code);
        Database::run(query, ClientCsvImport::Source);
        if (!query.next())
            out.append({master, code, clients});
        query.finish();
    }
    return out;
}

QString lineRanges(const QList<int> &lines)
{
    QStringList parts;
    for (qsizetype i = 0; i < lines.size();) {
        qsizetype j = i;
        while (j + 1 < lines.size() && lines.at(j + 1) == lines.at(j) + 1)
            ++j;
        parts << (j == i ? QString::number(lines.at(i))
                         : QStringLiteral("%1 to %2").arg(lines.at(i)).arg(lines.at(j)));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

const QString ClientCsvImport::Source = QStringLiteral("Client import");

ClientCsvImport::ClientCsvImport(QSqlDatabase db)
    : m_db(std::move(db))
{}

QString ClientCsvImport::fieldColumn(int index)
{
    return QLatin1String(kFields.at(static_cast<std::size_t>(index)).column);
}

QString ClientCsvImport::UnknownCode::text() const
{
    const bool subBroker = master == Master::SubBroker;
    return QStringLiteral("%1 %2 %3 code %4, which is not in the %5")
        .arg(clients)
        .arg(clients == 1 ? QStringLiteral("client names") : QStringLiteral("clients name"))
        .arg(subBroker ? QStringLiteral("sub-broker") : QStringLiteral("family"))
        .arg(code)
        .arg(subBroker ? QStringLiteral("Sub-Broker Master") : QStringLiteral("Family Master"));
}

QStringList ClientCsvImport::skippedByReason(const QList<SkippedLine> &skipped)
{
    QStringList reasons;
    QHash<QString, QList<int>> lines;
    for (const SkippedLine &s : skipped) {
        if (!lines.contains(s.reason))
            reasons << s.reason;
        lines[s.reason].append(s.line);
    }
    QStringList out;
    for (const QString &reason : reasons)
        out << reason + QStringLiteral(": ") + lineRanges(lines.value(reason));
    return out;
}

QStringList ClientCsvImport::report(const Summary &summary)
{
    QStringList out;
    if (summary.imported == 0)
        out << QStringLiteral("No client was imported.");
    else if (summary.imported == 1)
        out << QStringLiteral("1 client imported, serial number %1.").arg(summary.firstSrNo);
    else
        out << QStringLiteral("%1 clients imported, serial numbers %2 to %3.")
                   .arg(summary.imported)
                   .arg(summary.firstSrNo)
                   .arg(summary.lastSrNo);
    if (!summary.skipped.isEmpty()) {
        out << (summary.skipped.size() == 1 ? QStringLiteral("1 line skipped")
                                            : QStringLiteral("%1 lines skipped").arg(summary.skipped.size())) +
                   QStringLiteral(", by reason (the file's line numbers):");
        for (const QString &reason : skippedByReason(summary.skipped))
            out << QStringLiteral("  ") + reason;
    }
    for (const UnknownCode &code : summary.unknownCodes)
        out << code.text() + QLatin1Char('.');
    return out;
}

ClientCsvImport::Summary ClientCsvImport::run(const QString &path, Mode mode, const Progress &progress,
                                              const QDate &today) const
{
    const FileText file(path);
    QByteArrayView text = file.text();
    if (text.startsWith(kByteOrderMark))
        text = text.sliced(kByteOrderMark.size());
    if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")) {
        throw QuorvaneError(ErrorNumber::InvalidArgument, Source,
                            QStringLiteral("The file is UTF-16 text; save it again as CSV (or CSV UTF-8) and "
                                           "import that."));
    }

    // The header is skipped whatever it holds, its bytes included.
    const qsizetype bodyStart = CsvReader::afterFirstLine(text);
    const QByteArrayView body = text.sliced(bodyStart);
    constexpr int kFirstBodyLine = 2;
    const CsvEncoding::Verdict verdict = CsvEncoding::decide(body);
    if (verdict.flaw)
        refuseLine(kFirstBodyLine + CsvReader::lineBreaksBefore(body, verdict.flaw->offset), verdict.flaw->reason);
    const bool utf8 = verdict.encoding == CsvEncoding::Encoding::Utf8;

    Summary summary;
    summary.encoding = CsvEncoding::name(verdict.encoding);
    const qsizetype total = CsvReader::countLines(body);
    const bool store = mode == Mode::Store;

    auto importAll = [&] {
        CsvReader reader(body);
        CsvReader::Record record;

        std::optional<BulkInsert> insert;
        if (store)
            insert.emplace(m_db, QStringLiteral("tbl_Record"), insertColumns(), Source);
        const QVariant dt = SqlValues::fromDate(today);
        const QByteArray dtText = dt.toString().toUtf8();
        Utf8Fields fields(utf8);
        std::array<std::array<char, 10>, FieldCount> dates{};
        qint64 nextSrNo = 0;
        qsizetype done = 0;
        qsizetype fileFields = 0; // the count of the file's lines, once one is read
        CodeCount subBrokers;
        CodeCount families;

        while (reader.next(record)) {
            ++done;
            if (progress && done % kProgressEvery == 0 && !progress(done, total))
                throw Cancelled{};
            if (isEmptyRow(record))
                continue;
            record.line += kFirstBodyLine - 1;
            ++summary.clientLines;
            const qsizetype count = record.fields.size();
            if (fileFields == 0)
                fileFields = count;
            if (count != fileFields || count < FieldCount)
                refuseFieldCount(body, kFirstBodyLine);
            for (qsizetype extra = FieldCount; extra < count; ++extra) {
                if (!record.fields.at(extra).isEmpty()) {
                    refuseLine(record.line,
                               QStringLiteral("has \"%1\" in field %2, beyond the %3 fields of a client; a field "
                                              "holding a comma must be in double quotes")
                                   .arg(fieldText(record.fields.at(extra)))
                                   .arg(extra)
                                   .arg(FieldCount));
                }
            }

            QStringList missing;
            for (const RequiredField &required : kRequiredFields) {
                if (record.fields.at(required.index).isEmpty())
                    missing << QLatin1String(required.name);
            }
            if (!missing.isEmpty()) {
                summary.skipped.append({record.line, QStringLiteral("no ") + missing.join(QStringLiteral(", "))});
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
                    switch (birthDate(fields[i], dates[at])) {
                    case DateRead::Blank: break;
                    case DateRead::Date:
                        if (insert)
                            insert->setText(column, QByteArrayView(dates[at].data(), qsizetype(dates[at].size())));
                        break;
                    case DateRead::NotADate:
                        refuse(record.line, i,
                               QStringLiteral("\"%1\" is not a date; write it as day/month/year, such as "
                                              "15/08/1970")
                                   .arg(fieldText(fields[i])));
                    case DateRead::ShortYear:
                        refuse(record.line, i,
                               QStringLiteral("\"%1\" has a year of two digits; write the year in full, such as "
                                              "15/08/1970")
                                   .arg(fieldText(fields[i])));
                    }
                    break;
                case Kind::Code: {
                    const int value = code(fields[i], record.line, i);
                    (i == kSubBrokerField ? subBrokers : families).add(value);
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
                    insert->add(record.line);
                } catch (const QuorvaneError &e) {
                    throw QuorvaneError(
                        e.number(), Source,
                        QStringLiteral("line %1: %2").arg(insert->refusedTag()).arg(e.description()));
                }
            }
        }
        if (insert) {
            try {
                insert->finish();
            } catch (const QuorvaneError &e) {
                throw QuorvaneError(
                    e.number(), Source,
                    QStringLiteral("line %1: %2").arg(insert->refusedTag()).arg(e.description()));
            }
        }
        if (progress && !progress(done, total))
            throw Cancelled{};
        summary.unknownCodes = unknownCodes(m_db, Master::SubBroker, subBrokers.counts()) +
                               unknownCodes(m_db, Master::Family, families.counts());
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
