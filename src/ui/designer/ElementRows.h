#pragma once

#include "core/formats/ElementPlacement.h"
#include "core/formats/FieldRow.h"
#include "ui/designer/FormattingBox.h"

#include <QColor>
#include <QList>

class DesignerElement;

// Between the field rows of a format (inches, stored colours) and the
// designer's elements (twips on the sheet, fonts and looks): the one place
// that knows how each shows the other.
namespace ElementRows {

// Shows `row` on `element`: place, height when set, width (or the mark of
// no width), font with the stored defaults, and the visible or hidden look
// on `face`.
void show(DesignerElement *element, const FieldRow &row, const QColor &face);

// Where every element stands, for Save: the width only of elements that
// have one of their own.
QList<ElementPlacement> placements(const QList<DesignerElement *> &elements);

// The formatting box's values for `element`, with what only its working
// row knows (width, spacing, can grow, visible, size, colour).
FormattingBox::Values formattingValues(const DesignerElement *element, const FieldRow &row);

// The working row the formatting box's `values` make for `code`. A white
// text colour is stored black: white is the hidden look's, not a colour.
FieldRow fromFormatting(const QString &code, const FormattingBox::Values &values);

QColor colourOf(quint32 stored);
quint32 storedColour(const QColor &colour);

} // namespace ElementRows
