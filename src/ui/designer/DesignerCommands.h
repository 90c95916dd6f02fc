#pragma once

#include "core/formats/FieldRow.h"
#include "ui/designer/DesignerElement.h"

#include <QList>
#include <QUndoCommand>

#include <functional>

// The designer's undoable steps. Each is recorded after the user has made
// it (the first redo does nothing) and puts back both what the sheet shows
// and the working rows behind it.
namespace DesignerCommands {

// Writes working rows; throws QuorvaneError when the database refuses.
using PutRows = std::function<void(const QList<FieldRow> &rows)>;

using Placement = DesignerElement::Move;

// Elements moved or sized with the mouse, or nudged with the arrow keys.
// Nudges of the same elements in a row make one step.
class Place : public QUndoCommand
{
public:
    enum class Kind { Drag, Nudge };
    Place(QList<Placement> placements, Kind kind);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    QList<Placement> m_placements;
    Kind m_kind;
    bool m_recorded = true;
};

// A change of one element and its working row, as the formatting box or
// "&Font for All" makes it (several elements for the latter).
class Restyle : public QUndoCommand
{
public:
    struct Element
    {
        DesignerElement *element;
        DesignerElement::Shown before;
        DesignerElement::Shown after;
    };
    Restyle(const QString &text, QList<Element> elements, QList<FieldRow> rowsBefore, QList<FieldRow> rowsAfter,
            PutRows putRows);

    void undo() override;
    void redo() override;

private:
    void apply(bool after);

    QList<Element> m_elements;
    QList<FieldRow> m_rowsBefore;
    QList<FieldRow> m_rowsAfter;
    PutRows m_putRows;
    bool m_recorded = true;
};

} // namespace DesignerCommands
