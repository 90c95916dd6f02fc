#include "core/app/Settings.h"

#include "core/common/QuorvaneError.h"
#include "core/common/WholeFile.h"
#include "core/common/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

const QString kSource = QStringLiteral("Settings");

struct IniText
{
    QStringList lines;
    QString newline = QStringLiteral("\r\n");
};

IniText readText(const QString &path)
{
    IniText text;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return text;
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\n') && !bytes.contains("\r\n"))
        text.newline = QStringLiteral("\n");
    QString all = Windows1252::decode(bytes);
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

QString Settings::ReadVal(const QString &section, const QString &key) const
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

bool Settings::WriteVal(const QString &section, const QString &key, const QString &value) const
{
    requirePath();
    refuseName(QStringLiteral("section"), section, QStringLiteral("]\r\n"));
    refuseName(QStringLiteral("key"), key, QStringLiteral("=[\r\n"));
    if (value.contains(u'\n') || value.contains(u'\r')) {
        throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                            QStringLiteral("A settings value cannot hold a line break."));
    }
    // Refuse before touching the file, so nothing half-written is left.
    Windows1252::encode(section + key + value, kSource);

    if (QFileInfo::exists(m_path) && !QFileInfo(m_path).isWritable())
        return false;

    IniText text = readText(m_path);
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
    // whole, where writing in place lost the firm's lines for good.
    return WholeFile::save(m_path, Windows1252::encode(text.lines.join(text.newline) + text.newline, kSource),
                           {WholeFile::Target::OfficeOwn, WholeFile::Existing::Replace, WholeFile::Mode::Private})
        .isEmpty();
}
