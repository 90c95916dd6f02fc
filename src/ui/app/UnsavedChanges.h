#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

// What an entry screen held when it was last opened, saved, loaded or
// cleared, so that leaving it (Exit, Escape, Quit, loading another entry)
// asks before typed entry is dropped.
class UnsavedChanges
{
public:
    // "Save the changes to <what>?"
    static QString question(const QString &what);

    // Watches the text boxes, lists and tick boxes inside `form`. `counts`
    // says which of them hold entry worth asking about (all when empty):
    // choices the screen keeps from one entry to the next are no change of
    // their own. Read-only boxes never count, the screen fills them.
    explicit UnsavedChanges(QWidget *form, std::function<bool(const QWidget *)> counts = {});

    // What the screen holds now is what was saved.
    void markClean();
    bool hasChanges() const;

    // Whether the screen may be left: without changes at once; otherwise
    // after asking, Yes running `save` (left only when the save went
    // through, that is when nothing is unsaved after it), No dropping the
    // changes, Cancel staying.
    bool allowLeave(const QString &what, const std::function<void()> &save);

private:
    QHash<const QWidget *, QString> state() const;

    QWidget *m_form;
    std::function<bool(const QWidget *)> m_counts;
    QHash<const QWidget *, QString> m_clean;
    bool m_asking = false;
};
