#include "core/app/Settings.h"

#include "core/common/QuorvaneError.h"
#include "core/common/WholeFile.h"
#include "core/common/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace {

const QString kSource = QStringLiteral("Settings");

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// How a file's text is written. Older offices' files are Windows-1252; a file
// saved by a text editor today is often UTF-8, with or without a byte order
// mark. A file is written back the way it was read, so neither program finds
// its letters garbled.
enum class Encoding { Windows1252, Utf8, Utf8WithBom };

struct IniText
{
    QStringList lines;
    QString newline = QStringLiteral("\r\n");
    Encoding encoding = Encoding::Windows1252;
    bool ascii = true; // the file held no other characters: either encoding reads it
};

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
}

// UTF-8 when the bytes are valid UTF-8: text in Windows-1252 with letters
// beyond ASCII practically never is.
QString decodeText(const QByteArray &bytes, Encoding *encoding)
{
    if (bytes.startsWith(kUtf8Bom)) {
        *encoding = Encoding::Utf8WithBom;
        return QString::fromUtf8(bytes.mid(kUtf8Bom.size()));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!isAscii(bytes) && !utf8.hasError()) {
        *encoding = Encoding::Utf8;
        return text;
    }
    *encoding = Encoding::Windows1252;
    return Windows1252::decode(bytes);
}

// The file's bytes in the encoding it was read in. A file of plain ASCII
// takes a value Windows-1252 cannot hold as UTF-8: nothing already in it
// changes.
QByteArray encodeText(const QString &all, const IniText &text)
{
    switch (text.encoding) {
    case Encoding::Utf8WithBom: return kUtf8Bom + all.toUtf8();
    case Encoding::Utf8: return all.toUtf8();
    case Encoding::Windows1252: break;
    }
    if (text.ascii && Windows1252::firstUnencodable(all))
        return all.toUtf8();
    return Windows1252::encode(all, kSource);
}

IniText readText(const QString &path)
{
    IniText text;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return text;
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\n') && !bytes.contains("\r\n"))
        text.newline = QStringLiteral("\n");
    text.ascii = isAscii(bytes);
    QString all = decodeText(bytes, &text.encoding);
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.lines = all.split(u'\n');
    // A final line break leaves one empty piece that is not a line.
    if (!text.lines.isEmpty() && text.lines.last().isEmpty())
        text.lines.removeLast();
    return text;
}

// The section name of a "[name]" line, or a null string. Whatever follows
// the closing bracket (a "; note" written by hand) is not part of the name.
QString sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return {};
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

// A value as the system's own reader hands it over: the blanks around it
// dropped ("Location = C:\x" reads "C:\x"), except that a value of blanks
// only is kept as written, so the one-blank remark reads back as one blank.
QString valueOf(const QString &raw)
{
    const QString trimmed = raw.trimmed();
    return trimmed.isEmpty() ? raw : trimmed;
}

bool isKeyLine(const QString &line, const QString &key, QString *value = nullptr)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = line.mid(eq + 1);
    return true;
}

// Indexes of a section's header line and of the line after its last line.
struct SectionSpan
{
    qsizetype header = -1;
    qsizetype end = -1;
};

SectionSpan findSection(const QStringList &lines, const QString &section)
{
    SectionSpan span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionOf(lines[i]);
        if (name.isNull())
            continue;
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (name.compare(section, Qt::CaseInsensitive) == 0)
            span.header = i;
    }
    if (span.header >= 0)
        span.end = lines.size();
    return span;
}

void refuseName(const QString &what, const QString &name, const QString &forbidden)
{
    const bool bad = name.trimmed().isEmpty() || std::any_of(forbidden.cbegin(), forbidden.cend(),
                                                             [&](QChar c) { return name.contains(c); });
    if (bad) {
        throw QuorvaneError(
            ErrorNumber::InvalidArgument, kSource,
            QStringLiteral("The %1 name \"%2\" cannot be written to a settings file.").arg(what, name));
    }
}

} // namespace

void Settings::setIniFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw QuorvaneError(InvalidPathError, kSource, QStringLiteral("Invalid .ini file path."));
    m_path = path;
}

void Settings::requirePath() const
{
    if (m_path.isEmpty())
        throw QuorvaneError(NoFileError, kSource, QStringLiteral("Invalid or no .ini file specified."));
}

QString Settings::readValue(const QString &section, const QString &key) const
{
    requirePath();
    const IniText text = readText(m_path);
    const SectionSpan span = findSection(text.lines, section);
    if (span.header < 0)
        return {};
    QString value;
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        if (isKeyLine(text.lines[i], key, &value))
            return valueOf(value).left(MaxValueLength);
    }
    return {};
}

bool Settings::writeValue(const QString &section, const QString &key, const QString &value) const
{
    requirePath();
    refuseName(QStringLiteral("section"), section, QStringLiteral("]\r\n"));
    refuseName(QStringLiteral("key"), key, QStringLiteral("=[\r\n"));
    if (value.contains(u'\n') || value.contains(u'\r')) {
        throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                            QStringLiteral("A settings value cannot hold a line break."));
    }
    if (QFileInfo::exists(m_path) && !QFileInfo(m_path).isWritable())
        return false;

    IniText text = readText(m_path);
    // Refuse before touching the file, so nothing half-written is left.
    encodeText(section + key + value, text);

    const QString keyLine = key + u'=' + value;
    const SectionSpan span = findSection(text.lines, section);
    if (span.header < 0) {
        text.lines << (u'[' + section + u']') << keyLine;
    } else {
        bool replaced = false;
        for (qsizetype i = span.header + 1; i < span.end && !replaced; ++i) {
            if (isKeyLine(text.lines[i], key)) {
                // Keep the key as the file spells it.
                text.lines[i] = text.lines[i].left(text.lines[i].indexOf(u'=') + 1) + value;
                replaced = true;
            }
        }
        if (!replaced) {
            // After the section's last non-blank line, so blank separators stay
            // between sections.
            qsizetype at = span.end;
            while (at > span.header + 1 && text.lines[at - 1].trimmed().isEmpty())
                --at;
            text.lines.insert(at, keyLine);
        }
    }

    // Through a temporary file: a full disk or a kill keeps the old file
    // whole, where writing in place lost the firm's lines for good. Back in
    // the encoding it was read in.
    return WholeFile::save(m_path, encodeText(text.lines.join(text.newline) + text.newline, text),
                           {WholeFile::Target::OfficeOwn, WholeFile::Existing::Replace, WholeFile::Mode::Private})
        .isEmpty();
}
