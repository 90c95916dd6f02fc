#include "core/printing/FormFitting.h"

#include "core/common/Length.h"
#include "core/formats/FieldCatalog.h"
#include "core/formats/FieldValues.h"
#include "core/printing/PrintRun.h"
#include "core/report/Report.h"

#include <QFontDatabase>
#include <QSet>

#include <cmath>

namespace {

// The name a layout object is matched under: its own, upper-cased, except
// the second and third PIN code objects, which carry their copy number the
// other way round.
QString matchName(const QString &objectName)
{
    const QString upper = objectName.toUpper();
    if (upper == QLatin1String("PINCODE21"))
        return QStringLiteral("PINCODE12");
    if (upper == QLatin1String("PINCODE31"))
        return QStringLiteral("PINCODE13");
    return upper;
}

// The font families of this machine, in capitals. Only the real families
// count: a substitute chosen for a missing name ("MS Sans Serif" of an older
// office, "0" written by the designer) would put a proportional face into
// the boxed fields, whose digits then drift out of their boxes.
QSet<QString> installedFamilies()
{
    QSet<QString> out;
    for (const QString &family : QFontDatabase::families())
        out.insert(family.toUpper());
    return out;
}

// A format's margins have always reached the report in whole twips.
Length wholeTwips(Length length)
{
    return Length::twips(std::round(length.inTwips()));
}

} // namespace

namespace FormFitting {

QString spacingFormula(const QString &objectName)
{
    const FieldEntry *entry = FieldCatalog::findByLayoutName(objectName);
    if (!entry ||
        FieldCatalog::layoutName(QString(entry->code)).compare(objectName, Qt::CaseInsensitive) != 0)
        return {};
    return FieldCatalog::spacingName(QString(entry->code));
}

bool matches(const QString &objectName, const QString &code)
{
    return matchName(objectName) == code.toUpper();
}

void apply(Report &report, const Format &format, int printMode)
{
    if (format.rows.isEmpty())
        return;
    report.setMargins(wholeTwips(Length::inches(format.header.topMargin)),
                      wholeTwips(Length::inches(format.header.leftMargin)));

    const QSet<QString> families = printMode == FormatFonts ? installedFamilies() : QSet<QString>();
    const int count = report.detailObjectCount();
    QStringList names;
    names.reserve(count);
    for (int i = 1; i <= count; ++i)
        names.append(matchName(report.detailObject(i).name));

    for (const FieldRow &row : format.rows) {
        const QString code = row.code.toUpper();
        for (int i = 1; i <= count; ++i) {
            if (names.at(i - 1) != code)
                continue;
            ReportObject &object = report.detailObject(i);
            if (printMode == FormatFonts) {
                if (families.contains(row.fontName.trimmed().toUpper()))
                    object.font.name = row.fontName.trimmed();
                object.font.bold = row.bold;
                object.font.italic = row.italic;
                object.font.strikeout = row.strikethrough;
                object.font.underline = row.underline;
                object.font.size = FieldValues::roundHalfEven(row.fontSize);
                // A 10-point field is 0.15 inch high.
                object.height = Length::inches(row.fontSize * 0.015);
                object.colorCondition = QString::number(row.colour);
            }
            object.top = row.top;
            object.left = row.left;
            if (row.visible) {
                if (row.hasWidth())
                    object.width = row.width;
            } else {
                object.suppressed = true;
            }
            object.canGrow = row.canGrow;
            const QString spacing = spacingFormula(object.name);
            if (!spacing.isEmpty())
                report.setFormulaText(spacing, PrintRun::literal(FieldValues::number(row.spacing)));
        }
    }
}

} // namespace FormFitting
