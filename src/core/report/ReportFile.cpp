/*
 * Converts report definitions to and from indented JSON, with every length kept in twips. Reader
 * walks the document top down, one method per element. Each method pushes its step onto m_path
 * through an Enter guard, so fail can prefix its message with where the fault lies; fail throws
 * BadReportFile, ending the read at the first fault. Reading fills m_def with formulas before
 * sections and groups, because objects are checked against formulas already read. The writers
 * leave out empty texts, false flags, black and other values the reader restores when a key is
 * missing.
 */
#include "core/report/ReportFile.h"

#include "core/common/QuorvaneError.h"
#include "core/common/WholeFile.h"
#include "core/report/PaperSizes.h"
#include "core/report/ReportErrors.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>
#include <utility>

namespace {

using Kind = ReportObject::Kind;

// A two-way table between enum values and their names in the file. nameOf reads it from value to
// name, and choice from name to value.
template <typename E> using Names = std::initializer_list<std::pair<E, const char *>>;

const Names<Kind> kKinds = {{Kind::Field, "field"},     {Kind::Formula, "formula"}, {Kind::Text, "text"},
                            {Kind::Special, "special"}, {Kind::Summary, "summary"}, {Kind::Line, "line"},
                            {Kind::Box, "box"}};
const Names<ReportObject::Special> kSpecials = {{ReportObject::Special::Title, "title"},
                                                {ReportObject::Special::PageNumber, "pageNumber"},
                                                {ReportObject::Special::PageCount, "pageCount"},
                                                {ReportObject::Special::RunDate, "runDate"}};
const Names<ReportObject::Summary> kSummaries = {{ReportObject::Summary::Sum, "sum"},
                                                 {ReportObject::Summary::Count, "count"}};
const Names<ReportObject::Align> kAligns = {{ReportObject::Align::Left, "left"},
                                            {ReportObject::Align::Center, "center"},
                                            {ReportObject::Align::Right, "right"}};
const Names<ReportObject::Display> kDisplays = {{ReportObject::Display::Value, "value"},
                                                {ReportObject::Display::Age, "age"}};
const Names<QPageLayout::Orientation> kOrientations = {{QPageLayout::Portrait, "portrait"},
                                                       {QPageLayout::Landscape, "landscape"}};

// Gives an empty text when the value has no entry in the table.
template <typename E> QString nameOf(const Names<E> &names, E value)
{
    for (const auto &[e, n] : names) {
        if (e == value)
            return QLatin1String(n);
    }
    return {};
}

// The section keys in SectionKind order. readSections and toJson pair index i of this list with
// kind i of their own array.
const QStringList kSectionKeys = {"reportHeader", "pageHeader", "details", "reportFooter", "pageFooter"};

// Reads one definition, keeping the path of the element being read so that
// every message can point at it.
class Reader
{
public:
    explicit Reader(QString file)
        : m_file(std::move(file))
    {}

    ReportDefinition read(const QByteArray &json);

private:
    // The path steps are joined with nothing between them: steps sections, .details and
    // .objects[2] ("Total") give the prefix sections.details.objects[2] ("Total"): before the
    // message. With no steps there is no prefix.
    [[noreturn]] void fail(const QString &message) const
    {
        const QString where = m_path.isEmpty() ? QString() : m_path.join(QString()) + QStringLiteral(": ");
        throw QuorvaneError(
            ReportErrors::BadReportFile, QStringLiteral("Report file"),
            QStringLiteral("Report file \"%1\": %2%3").arg(QDir::toNativeSeparators(m_file), where, message));
    }

    // Enters a child element for the messages; leaves it when the guard goes.
    struct Enter
    {
        // The step is removed by the destructor, also while an exception unwinds. A guard must be
        // a named local, because a temporary would leave at the end of its own statement.
        Enter(Reader &r, const QString &step)
            : reader(r)
        {
            reader.m_path << step;
        }
        ~Enter() { reader.m_path.removeLast(); }
        Reader &reader;
    };
    static QString member(const QString &key) { return QStringLiteral(".") + key; }

    // Keys compare with case, so a misspelt or wrongly cased key fails the read instead of being
    // ignored.
    void checkKeys(const QJsonObject &o, const QStringList &allowed) const
    {
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!allowed.contains(it.key()))
                fail(QStringLiteral("unknown element \"%1\"").arg(it.key()));
        }
    }

    QJsonObject object(const QJsonValue &v, const QString &what) const
    {
        if (!v.isObject())
            fail(QStringLiteral("%1 must be an object").arg(what));
        return v.toObject();
    }

    // A missing key gives the fallback without the min check. A present key must be a number no
    // lower than min, which by default rules out negative values.
    double number(const QJsonObject &o, const QString &key, double fallback, double min = 0) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble())
            fail(QStringLiteral("\"%1\" must be a number").arg(key));
        if (v.toDouble() < min)
            fail(QStringLiteral("\"%1\" must not be less than %2").arg(key).arg(min));
        return v.toDouble();
    }

    // A report file keeps every length in twips.
    Length length(const QJsonObject &o, const QString &key, Length fallback = {}) const
    {
        return Length::twips(number(o, key, fallback.inTwips()));
    }

    // A missing flag is false, the value the writers leave out.
    bool boolean(const QJsonObject &o, const QString &key) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return false;
        if (!v.isBool())
            fail(QStringLiteral("\"%1\" must be true or false").arg(key));
        return v.toBool();
    }

    QString string(const QJsonObject &o, const QString &key, const QString &fallback = {}) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isString())
            fail(QStringLiteral("\"%1\" must be a text").arg(key));
        return v.toString();
    }

    // A missing key gives the fallback. A present one must be a text matching a name exactly, case
    // included. Otherwise every allowed name is listed: "middle" as align fails with "align"
    // cannot be "middle" (one of "left", "center", "right").
    template <typename E>
    E choice(const QJsonObject &o, const QString &key, const Names<E> &names, E fallback) const
    {
        if (!o.contains(key))
            return fallback;
        const QString s = string(o, key);
        for (const auto &[e, n] : names) {
            if (s == QLatin1String(n))
                return e;
        }
        QStringList known;
        for (const auto &[e, n] : names)
            known << QStringLiteral("\"%1\"").arg(QLatin1String(n));
        fail(QStringLiteral("\"%1\" cannot be \"%2\" (one of %3)")
                 .arg(key, s, known.join(QStringLiteral(", "))));
    }

    void checkFormulaText(const QString &text, const QString &what) const
    {
        if (!ReportFormula::parse(text))
            fail(QStringLiteral("%1 \"%2\" is not a quoted text, a number or a {column}").arg(what, text));
    }

    // The name is looked up without case among the formulas already in m_def, so an object may
    // name a formula in any case.
    void needFormula(const QString &name, const QString &what) const
    {
        if (name.isEmpty())
            fail(QStringLiteral("%1 names no formula").arg(what));
        if (!m_def.formula(name))
            fail(QStringLiteral("%1 \"%2\" is not a formula of the report").arg(what, name));
    }

    void readPage(const QJsonValue &v);
    void readFormulas(const QJsonValue &v);
    void readSections(const QJsonValue &v);
    ReportSection readSection(const QJsonValue &v, bool summariesAllowed, bool details);
    ReportObject readObject(const QJsonValue &v, bool summariesAllowed);
    ReportFont readFont(const QJsonValue &v);
    void readGroups(const QJsonValue &v);
    ReportData readData(const QJsonValue &v);

    QString m_file;
    QStringList m_path;
    ReportDefinition m_def;
};

ReportDefinition Reader::read(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        const QByteArray before = json.left(error.offset);
        const int line = before.count('\n') + 1;
        fail(QStringLiteral("not valid JSON at line %1: %2").arg(line).arg(error.errorString()));
    }
    if (!doc.isObject())
        fail(QStringLiteral("the file holds no report definition"));
    const QJsonObject root = doc.object();
    checkKeys(root, {"version", "title", "page", "formulas", "sections", "groups", "savedData"});
    // A missing version, or one given as text, fails here before any other element is read.
    if (!root.value(QLatin1String("version")).isDouble())
        fail(QStringLiteral("the file has no version number"));
    // Read as a double first: toInt() turns 1e30 into 0 and would report it so.
    const double version = root.value(QLatin1String("version")).toDouble();
    // 17 significant digits show the number as read rather than rounded.
    const QString versionText = QLocale::c().toString(version, 'g', 17);
    // Only whole numbers from 1 up to CurrentVersion pass: 1.5 and 0 are not versions, and
    // anything above CurrentVersion is refused as newer.
    if (version != std::trunc(version) || version < 1)
        fail(QStringLiteral("%1 is not a version of report files").arg(versionText));
    if (version > ReportDefinition::CurrentVersion)
        fail(QStringLiteral(
                 "the file is of version %1, written by a newer program; this one reads up to version %2")
                 .arg(versionText)
                 .arg(ReportDefinition::CurrentVersion));

    // A missing title stays empty.
    m_def.title = string(root, QStringLiteral("title"));
    readPage(root.value(QLatin1String("page")));
    // Formulas first: the objects that use them are checked against them.
    readFormulas(root.value(QLatin1String("formulas")));
    readSections(root.value(QLatin1String("sections")));
    readGroups(root.value(QLatin1String("groups")));
    // Saved rows are optional and read last, under the path step savedData.
    if (root.contains(QLatin1String("savedData"))) {
        Enter e(*this, QStringLiteral("savedData"));
        m_def.savedData = readData(root.value(QLatin1String("savedData")));
    }
    return m_def;
}

void Reader::readPage(const QJsonValue &v)
{
    // A missing page keeps the defaults of ReportDefinition::Page.
    if (v.isUndefined())
        return;
    Enter e(*this, QStringLiteral("page"));
    const QJsonObject o = object(v, QStringLiteral("the page"));
    checkKeys(o, {"paper", "orientation", "margins"});
    // A missing paper keeps the current code; a present one must be at least 1. Then 9.5 fails the
    // whole-number test and 70000 fails the bound, both before any conversion to int.
    const double paper = number(o, QStringLiteral("paper"), m_def.page.paper, 1);
    // Compared as a double first: casting 1e300 to int is undefined.
    if (paper != std::trunc(paper) || paper > 0xFFFF || !PaperSizes::isKnown(int(paper)))
        fail(QStringLiteral("%1 is not a paper code").arg(paper));
    m_def.page.paper = int(paper);
    m_def.page.orientation = choice(o, QStringLiteral("orientation"), kOrientations, QPageLayout::Portrait);
    // Margins, when given, replace all four sides. A side left out becomes a default Length, not
    // the earlier value.
    if (o.contains(QLatin1String("margins"))) {
        Enter m(*this, member(QStringLiteral("margins")));
        const QJsonObject mo = object(o.value(QLatin1String("margins")), QStringLiteral("the margins"));
        checkKeys(mo, {"top", "left", "bottom", "right"});
        m_def.page.margins = {length(mo, QStringLiteral("left")), length(mo, QStringLiteral("top")),
                              length(mo, QStringLiteral("right")), length(mo, QStringLiteral("bottom"))};
    }
}

void Reader::readFormulas(const QJsonValue &v)
{
    if (v.isUndefined())
        return;
    Enter e(*this, QStringLiteral("formulas"));
    if (!v.isArray())
        fail(QStringLiteral("the formulas must be a list"));
    const QJsonArray list = v.toArray();
    // Items are numbered from 1 in messages, so a fault in the third formula is reported under
    // formulas[3].
    for (qsizetype i = 0; i < list.size(); ++i) {
        Enter item(*this, QStringLiteral("[%1]").arg(i + 1));
        const QJsonObject o = object(list.at(i), QStringLiteral("a formula"));
        checkKeys(o, {"name", "text"});
        ReportFormula f{string(o, QStringLiteral("name")), string(o, QStringLiteral("text"))};
        // A name of only spaces counts as no name.
        if (f.name.trimmed().isEmpty())
            fail(QStringLiteral("the formula has no name"));
        // Duplicates are found without case, so Total and TOTAL clash.
        if (m_def.formula(f.name))
            fail(QStringLiteral("the formula \"%1\" is there twice").arg(f.name));
        checkFormulaText(f.text, QStringLiteral("the text"));
        m_def.formulas.append(f);
    }
}

void Reader::readSections(const QJsonValue &v)
{
    // A missing sections element leaves every section at its default.
    if (v.isUndefined())
        return;
    Enter e(*this, QStringLiteral("sections"));
    const QJsonObject o = object(v, QStringLiteral("the sections"));
    checkKeys(o, kSectionKeys);
    using SK = ReportDefinition::SectionKind;
    const SK kinds[] = {SK::ReportHeader, SK::PageHeader, SK::Details, SK::ReportFooter, SK::PageFooter};
    for (int i = 0; i < 5; ++i) {
        const QString key = kSectionKeys.at(i);
        if (!o.contains(key))
            continue;
        Enter s(*this, member(key));
        // Summaries are allowed here only in the report header and footer; readGroups allows them
        // in group sections. Anywhere else, readObject rejects them.
        const bool summaries = kinds[i] == SK::ReportHeader || kinds[i] == SK::ReportFooter;
        m_def.section(kinds[i]) = readSection(o.value(key), summaries, kinds[i] == SK::Details);
    }
}

ReportSection Reader::readSection(const QJsonValue &v, bool summariesAllowed, bool details)
{
    const QJsonObject o = object(v, QStringLiteral("a section"));
    // rowTopColumn is a key of the details section only. checkKeys rejects it elsewhere, so the
    // string() call below returns empty for every other section.
    QStringList keys = {"height", "suppressed", "newPageBefore", "newPageAfter", "objects"};
    if (details)
        keys << QStringLiteral("rowTopColumn");
    checkKeys(o, keys);
    ReportSection s;
    s.height = length(o, QStringLiteral("height"));
    s.suppressed = boolean(o, QStringLiteral("suppressed"));
    s.newPageBefore = boolean(o, QStringLiteral("newPageBefore"));
    s.newPageAfter = boolean(o, QStringLiteral("newPageAfter"));
    s.rowTopColumn = string(o, QStringLiteral("rowTopColumn"));
    const QJsonValue objects = o.value(QLatin1String("objects"));
    if (objects.isUndefined())
        return s;
    if (!objects.isArray())
        fail(QStringLiteral("the objects must be a list"));
    const QJsonArray list = objects.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The name is read loosely, only to label the path. A non-object yields an empty object
        // and no name here, and is then rejected by readObject.
        const QString name = list.at(i).toObject().value(QLatin1String("name")).toString();
        Enter item(*this, QStringLiteral(".objects[%1]").arg(i + 1) +
                              (name.isEmpty() ? QString() : QStringLiteral(" (\"%1\")").arg(name)));
        s.objects.append(readObject(list.at(i), summariesAllowed));
    }
    return s;
}

ReportObject Reader::readObject(const QJsonValue &v, bool summariesAllowed)
{
    const QJsonObject o = object(v, QStringLiteral("an object"));
    ReportObject r;
    // kind is required, so choice's fallback is never used. kind is read before the other keys
    // because it decides which of them are allowed.
    if (!o.contains(QLatin1String("kind")))
        fail(QStringLiteral("the object has no kind"));
    r.kind = choice(o, QStringLiteral("kind"), kKinds, Kind::Text);

    // The allowed keys depend on the kind. Objects for which isText() holds take font and text
    // formatting, the rest only lineWidth. Column, formula, text, special, summary, display and
    // spacing belong to their own kinds only; a key of another kind fails the read.
    QStringList keys = {"kind", "name", "top", "left", "width", "height", "suppressed", "when", "color"};
    if (r.isText())
        keys << QStringList{"font", "colorCondition", "align", "canGrow", "dateFormat", "numberFormat"};
    else
        keys << QStringLiteral("lineWidth");
    switch (r.kind) {
    case Kind::Field: keys << QStringList{"column", "display", "spacing"}; break;
    case Kind::Formula: keys << QStringList{"formula", "spacing"}; break;
    case Kind::Text: keys << QStringLiteral("text"); break;
    case Kind::Special: keys << QStringLiteral("special"); break;
    case Kind::Summary: keys << QStringList{"column", "summary"}; break;
    case Kind::Line:
    case Kind::Box: break;
    }
    checkKeys(o, keys);

    r.name = string(o, QStringLiteral("name"));
    r.top = length(o, QStringLiteral("top"));
    r.left = length(o, QStringLiteral("left"));
    r.width = length(o, QStringLiteral("width"));
    r.height = length(o, QStringLiteral("height"));
    r.suppressed = boolean(o, QStringLiteral("suppressed"));
    // A when condition must name a column. equals may be left out and stays empty.
    if (o.contains(QLatin1String("when"))) {
        Enter w(*this, member(QStringLiteral("when")));
        const QJsonObject wo = object(o.value(QLatin1String("when")), QStringLiteral("the condition"));
        checkKeys(wo, {"column", "equals"});
        r.when.column = string(wo, QStringLiteral("column"));
        r.when.equals = string(wo, QStringLiteral("equals"));
        if (r.when.column.isEmpty())
            fail(QStringLiteral("the condition names no column"));
    }
    // A missing colour is black, the colour the writer leaves out. Any given text must be accepted
    // by QColor::fromString.
    const QString color = string(o, QStringLiteral("color"), QStringLiteral("#000000"));
    r.color = QColor::fromString(color);
    if (!r.color.isValid())
        fail(QStringLiteral("\"%1\" is not a colour (#rrggbb)").arg(color));
    // Text kinds may not carry lineWidth, so for them this keeps the object's own default width.
    r.lineWidth = length(o, QStringLiteral("lineWidth"), r.lineWidth);

    if (r.isText()) {
        if (o.contains(QLatin1String("font")))
            r.font = readFont(o.value(QLatin1String("font")));
        r.colorCondition = string(o, QStringLiteral("colorCondition"));
        checkFormulaText(r.colorCondition, QStringLiteral("the colour condition"));
        r.align = choice(o, QStringLiteral("align"), kAligns, ReportObject::Align::Left);
        r.canGrow = boolean(o, QStringLiteral("canGrow"));
        r.dateFormat = string(o, QStringLiteral("dateFormat"));
        r.numberFormat = string(o, QStringLiteral("numberFormat"));
    }

    // column is one text or a list of texts. Only Field and Summary allow the key, so every other
    // kind ends with no columns.
    const QJsonValue column = o.value(QLatin1String("column"));
    if (column.isString()) {
        r.columns << column.toString();
    } else if (column.isArray()) {
        for (const QJsonValue &c : column.toArray()) {
            if (!c.isString())
                fail(QStringLiteral("\"column\" must be a text or a list of texts"));
            r.columns << c.toString();
        }
    } else if (!column.isUndefined()) {
        fail(QStringLiteral("\"column\" must be a text or a list of texts"));
    }
    // An empty name, alone or in a list, is refused.
    if (r.columns.contains(QString()))
        fail(QStringLiteral("an empty column name"));

    switch (r.kind) {
    case Kind::Field:
        if (r.columns.isEmpty())
            fail(QStringLiteral("the field names no column"));
        r.display = choice(o, QStringLiteral("display"), kDisplays, ReportObject::Display::Value);
        break;
    case Kind::Formula:
        r.formula = string(o, QStringLiteral("formula"));
        needFormula(r.formula, QStringLiteral("the object's formula"));
        break;
    case Kind::Text: r.text = string(o, QStringLiteral("text")); break;
    case Kind::Special:
        if (!o.contains(QLatin1String("special")))
            fail(QStringLiteral("the object does not say which special value it shows"));
        r.special = choice(o, QStringLiteral("special"), kSpecials, ReportObject::Special::Title);
        break;
    case Kind::Summary:
        // A summary outside a header or footer section is refused, and it must read exactly one
        // column.
        if (!summariesAllowed)
            fail(QStringLiteral("a summary belongs in a group or report header or footer"));
        r.summary = choice(o, QStringLiteral("summary"), kSummaries, ReportObject::Summary::Sum);
        if (r.columns.size() != 1)
            fail(QStringLiteral("the summary must name one column"));
        break;
    case Kind::Line:
    case Kind::Box: break;
    }
    // spacing is an allowed key only for Field and Formula objects, and it must name a formula of
    // the report.
    if (o.contains(QLatin1String("spacing"))) {
        r.spacingFormula = string(o, QStringLiteral("spacing"));
        needFormula(r.spacingFormula, QStringLiteral("the spacing formula"));
    }
    return r;
}

ReportFont Reader::readFont(const QJsonValue &v)
{
    // Values left out keep ReportFont's defaults. A name given as blank fails, and a size must be
    // at least 1.
    Enter e(*this, member(QStringLiteral("font")));
    const QJsonObject o = object(v, QStringLiteral("the font"));
    checkKeys(o, {"name", "size", "bold", "italic", "underline", "strikeout"});
    ReportFont f;
    f.name = string(o, QStringLiteral("name"), f.name);
    if (f.name.trimmed().isEmpty())
        fail(QStringLiteral("the font has no name"));
    f.size = number(o, QStringLiteral("size"), f.size, 1);
    f.bold = boolean(o, QStringLiteral("bold"));
    f.italic = boolean(o, QStringLiteral("italic"));
    f.underline = boolean(o, QStringLiteral("underline"));
    f.strikeout = boolean(o, QStringLiteral("strikeout"));
    return f;
}

void Reader::readGroups(const QJsonValue &v)
{
    if (v.isUndefined())
        return;
    Enter e(*this, QStringLiteral("groups"));
    if (!v.isArray())
        fail(QStringLiteral("the groups must be a list"));
    const QJsonArray list = v.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Groups keep their order from the file, outermost first, and are numbered from 1 in
        // messages.
        Enter item(*this, QStringLiteral("[%1]").arg(i + 1));
        const QJsonObject o = object(list.at(i), QStringLiteral("a group"));
        checkKeys(o, {"column", "header", "footer"});
        ReportGroup g;
        g.column = string(o, QStringLiteral("column"));
        if (g.column.isEmpty())
            fail(QStringLiteral("the group names no column"));
        if (o.contains(QLatin1String("header"))) {
            Enter h(*this, member(QStringLiteral("header")));
            // Group headers and footers may hold summaries, and neither is a details section, so
            // neither takes rowTopColumn.
            g.header = readSection(o.value(QLatin1String("header")), true, false);
        }
        if (o.contains(QLatin1String("footer"))) {
            Enter f(*this, member(QStringLiteral("footer")));
            g.footer = readSection(o.value(QLatin1String("footer")), true, false);
        }
        m_def.groups.append(g);
    }
}

ReportData Reader::readData(const QJsonValue &v)
{
    const QJsonObject o = object(v, QStringLiteral("the saved data"));
    checkKeys(o, {"columns", "rows"});
    QStringList columns;
    // Missing columns or rows read as empty lists, since toArray of an absent value is empty.
    for (const QJsonValue &c : o.value(QLatin1String("columns")).toArray()) {
        if (!c.isString() || c.toString().isEmpty())
            fail(QStringLiteral("the columns must be names"));
        columns << c.toString();
    }
    ReportData data(columns);
    const QJsonArray rows = o.value(QLatin1String("rows")).toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Enter r(*this, QStringLiteral(".rows[%1]").arg(i + 1));
        const QJsonArray values = rows.at(i).toArray();
        // isArray is tested on its own because a non-array also reads as an empty list. With no
        // columns, that list would pass the size test.
        if (!rows.at(i).isArray() || values.size() != columns.size())
            fail(QStringLiteral("a row must hold one value per column (%1)").arg(columns.size()));
        QVariantList row;
        for (const QJsonValue &value : values) {
            // Nested lists and objects are refused. Other values keep the types
            // QJsonValue::toVariant gives them.
            if (value.isArray() || value.isObject())
                fail(QStringLiteral("a value must be a text, a number, true, false or null"));
            row << value.toVariant();
        }
        // The width was checked just above, so addRow's own width check does not throw here.
        data.addRow(row);
    }
    return data;
}

// Writing -------------------------------------------------------------------

QJsonObject writeFont(const ReportFont &f)
{
    // Name and size are always written; each style flag only when it is set.
    QJsonObject o{{"name", f.name}, {"size", f.size}};
    if (f.bold)
        o.insert(QLatin1String("bold"), true);
    if (f.italic)
        o.insert(QLatin1String("italic"), true);
    if (f.underline)
        o.insert(QLatin1String("underline"), true);
    if (f.strikeout)
        o.insert(QLatin1String("strikeout"), true);
    return o;
}

// An empty text is left out; each field written this way reads back as empty when its key is
// missing.
void putText(QJsonObject &o, const char *key, const QString &value)
{
    if (!value.isEmpty())
        o.insert(QLatin1String(key), value);
}

// A false flag is left out; boolean() reads a missing flag back as false.
void putFlag(QJsonObject &o, const char *key, bool value)
{
    if (value)
        o.insert(QLatin1String(key), true);
}

QJsonObject writeObject(const ReportObject &r)
{
    QJsonObject o{{"kind", nameOf(kKinds, r.kind)},
                  {"top", r.top.inTwips()},
                  {"left", r.left.inTwips()},
                  {"width", r.width.inTwips()},
                  {"height", r.height.inTwips()}};
    putText(o, "name", r.name);
    // One column is written as a text, several as a list, none not at all: the two forms
    // readObject accepts, plus absence.
    if (r.columns.size() == 1)
        o.insert(QLatin1String("column"), r.columns.first());
    else if (!r.columns.isEmpty())
        o.insert(QLatin1String("column"), QJsonArray::fromStringList(r.columns));
    putText(o, "formula", r.formula);
    // A Text object's text is written even when it is empty.
    if (r.kind == Kind::Text)
        o.insert(QLatin1String("text"), r.text);
    if (r.kind == Kind::Special)
        o.insert(QLatin1String("special"), nameOf(kSpecials, r.special));
    if (r.kind == Kind::Summary)
        o.insert(QLatin1String("summary"), nameOf(kSummaries, r.summary));
    if (r.kind == Kind::Field && r.display != ReportObject::Display::Value)
        o.insert(QLatin1String("display"), nameOf(kDisplays, r.display));
    putText(o, "spacing", r.spacingFormula);
    if (r.when.isSet())
        o.insert(QLatin1String("when"), QJsonObject{{"column", r.when.column}, {"equals", r.when.equals}});
    // Black is left out because the reader falls back to #000000.
    if (r.color != QColor(Qt::black))
        o.insert(QLatin1String("color"), r.color.name());
    if (r.isText()) {
        // The font is always written in full for text kinds; other objects always carry their line
        // width instead.
        o.insert(QLatin1String("font"), writeFont(r.font));
        putText(o, "colorCondition", r.colorCondition);
        if (r.align != ReportObject::Align::Left)
            o.insert(QLatin1String("align"), nameOf(kAligns, r.align));
        putFlag(o, "canGrow", r.canGrow);
        putText(o, "dateFormat", r.dateFormat);
        putText(o, "numberFormat", r.numberFormat);
    } else {
        o.insert(QLatin1String("lineWidth"), r.lineWidth.inTwips());
    }
    putFlag(o, "suppressed", r.suppressed);
    return o;
}

QJsonObject writeSection(const ReportSection &s)
{
    // Height and the object list are always written, even when zero or empty.
    QJsonObject o{{"height", s.height.inTwips()}};
    putFlag(o, "suppressed", s.suppressed);
    putFlag(o, "newPageBefore", s.newPageBefore);
    putFlag(o, "newPageAfter", s.newPageAfter);
    putText(o, "rowTopColumn", s.rowTopColumn);
    QJsonArray objects;
    for (const ReportObject &r : s.objects)
        objects.append(writeObject(r));
    o.insert(QLatin1String("objects"), objects);
    return o;
}

} // namespace

namespace ReportFile {

ReportDefinition parse(const QByteArray &json, const QString &fileName)
{
    // A fresh Reader per call, so m_def and m_path start empty. fileName serves only to name the
    // file in messages.
    return Reader(fileName).read(json);
}

ReportDefinition load(const QString &path)
{
    QFile file(path);
    // An unreadable file throws FileNotFound with the path in native separators. Faults in the
    // content throw BadReportFile from parse.
    if (!file.open(QIODevice::ReadOnly))
        throw QuorvaneError(ErrorNumber::FileNotFound, QStringLiteral("Report file"),
                            QStringLiteral("Report file \"%1\" cannot be read: %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    return parse(file.readAll(), path);
}

QByteArray toJson(const ReportDefinition &d)
{
    // The file is always stamped with CurrentVersion, whatever version it was read from.
    QJsonObject root{{"version", ReportDefinition::CurrentVersion}};
    putText(root, "title", d.title);
    const ReportDefinition::Page::Margins &m = d.page.margins;
    // The page and all four margins are always written, even at their defaults.
    root.insert(QLatin1String("page"), QJsonObject{{"paper", d.page.paper},
                                                   {"orientation", nameOf(kOrientations, d.page.orientation)},
                                                   {"margins", QJsonObject{{"top", m.top.inTwips()},
                                                                           {"left", m.left.inTwips()},
                                                                           {"bottom", m.bottom.inTwips()},
                                                                           {"right", m.right.inTwips()}}}});
    QJsonArray formulas;
    for (const ReportFormula &f : d.formulas)
        formulas.append(QJsonObject{{"name", f.name}, {"text", f.text}});
    root.insert(QLatin1String("formulas"), formulas);

    QJsonObject sections;
    using SK = ReportDefinition::SectionKind;
    const SK kinds[] = {SK::ReportHeader, SK::PageHeader, SK::Details, SK::ReportFooter, SK::PageFooter};
    for (int i = 0; i < 5; ++i) {
        // Details is always written. Another section is written only when it differs from a
        // default ReportSection, so an unused header leaves no key.
        if (kinds[i] == SK::Details || d.section(kinds[i]) != ReportSection())
            sections.insert(kSectionKeys.at(i), writeSection(d.section(kinds[i])));
    }
    root.insert(QLatin1String("sections"), sections);

    // The groups key appears only when there are groups. Each group always carries both a header
    // and a footer.
    if (!d.groups.isEmpty()) {
        QJsonArray groups;
        for (const ReportGroup &g : d.groups)
            groups.append(QJsonObject{{"column", g.column},
                                      {"header", writeSection(g.header)},
                                      {"footer", writeSection(g.footer)}});
        root.insert(QLatin1String("groups"), groups);
    }
    if (d.savedData) {
        QJsonArray rows;
        // Saved rows are written as lists of the values row() returns, under the data's column
        // names.
        for (qsizetype r = 0; r < d.savedData->rowCount(); ++r)
            rows.append(QJsonArray::fromVariantList(d.savedData->row(r)));
        root.insert(
            QLatin1String("savedData"),
            QJsonObject{{"columns", QJsonArray::fromStringList(d.savedData->columns())}, {"rows", rows}});
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void save(const ReportDefinition &definition, const QString &path)
{
    // A non-empty answer from WholeFile::save is taken as the reason for a failure and is thrown
    // under CannotWrite.
    const QString why = WholeFile::save(path, toJson(definition), {WholeFile::Target::OfficeOwn});
    if (!why.isEmpty())
        throw QuorvaneError(ReportErrors::CannotWrite, QStringLiteral("Report file"), why);
}

} // namespace ReportFile
