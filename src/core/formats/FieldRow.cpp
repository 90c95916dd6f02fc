#include "core/formats/FieldRow.h"

FieldRow FieldRow::forNewDesignerFormat(const QString &code, const QString &fontName)
{
    FieldRow row;
    row.code = code;
    row.height = Length();
    row.bold = true;
    row.fontSize = 8.0;
    row.fontName = fontName;
    return row;
}

FieldRow FieldRow::forDesignerFormatWithoutRows(const QString &code)
{
    FieldRow row;
    row.code = code;
    row.height = Length();
    row.bold = false;
    row.fontSize = 10.0;
    // What the older program wrote; no font has this name, so the element
    // and the print layout keep their own.
    row.fontName = QStringLiteral("0");
    return row;
}
