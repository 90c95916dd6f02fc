/*
 * Carries out the designer's undo steps. Place sets each element's geometry to its before or after
 * rectangle and folds a run of nudges into one step. Restyle writes the working rows through its
 * callback first and reshows the elements only if that succeeds.
 */
#include "ui/designer/DesignerCommands.h"

#include "core/common/QuorvaneError.h"
#include "ui/app/MessageService.h"

namespace DesignerCommands {

Place::Place(QList<Placement> placements, Kind kind)
    : m_placements(std::move(placements))
    , m_kind(kind)
{
    setText(kind == Kind::Nudge ? QStringLiteral("Nudge") : QStringLiteral("Move"));
}

void Place::undo()
{
    for (const Placement &p : m_placements)
        p.element->setGeometry(p.before);
}

void Place::redo()
{
    // Recorded once the user has made it: the sheet already shows it.
    if (m_recorded) {
        // Clearing the flag makes every later redo, after an undo, apply the after rectangles.
        m_recorded = false;
        return;
    }
    for (const Placement &p : m_placements)
        p.element->setGeometry(p.after);
}

int Place::id() const
{
    // QUndoStack merges only commands with equal non-negative ids, so -1 keeps each drag a step of
    // its own.
    return m_kind == Kind::Nudge ? 1 : -1;
}

bool Place::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const Place *>(other);
    if (next->m_placements.size() != m_placements.size())
        return false;
    for (int i = 0; i < m_placements.size(); ++i) {
        if (next->m_placements[i].element != m_placements[i].element)
            return false;
    }
    // The merged step keeps its first before and takes the newest after: three right nudges of
    // 14.4 twips undo as one 43.2-twip step.
    for (int i = 0; i < m_placements.size(); ++i)
        m_placements[i].after = next->m_placements[i].after;
    return true;
}

Restyle::Restyle(const QString &text, QList<Element> elements, QList<FieldRow> rowsBefore,
                 QList<FieldRow> rowsAfter, PutRows putRows)
    : m_elements(std::move(elements))
    , m_rowsBefore(std::move(rowsBefore))
    , m_rowsAfter(std::move(rowsAfter))
    , m_putRows(std::move(putRows))
{
    setText(text);
}

void Restyle::undo()
{
    apply(false);
}

void Restyle::redo()
{
    if (m_recorded) {
        m_recorded = false;
        return;
    }
    apply(true);
}

void Restyle::apply(bool after)
{
    try {
        m_putRows(after ? m_rowsAfter : m_rowsBefore);
    } catch (const QuorvaneError &error) {
        // The rows stay as they were, so the sheet does too.
        messages().failure(after ? QStringLiteral("Redo") : QStringLiteral("Undo"), error);
        // The elements are not reshown, so the sheet keeps matching the unchanged rows.
        return;
    }
    for (const Element &e : m_elements)
        e.element->show(after ? e.after : e.before);
}

} // namespace DesignerCommands
