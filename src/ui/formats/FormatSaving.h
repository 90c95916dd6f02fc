#pragma once

#include "core/formats/EditOutcome.h"
#include "core/formats/HeaderInput.h"

#include <QObject>
#include <QString>

class FormatEditing;
class FormatHeaderPanel;
class FormatStore;
class SaveAsBox;
class QWidget;

// "&Save" and "Save &As" of both format editors, done one way: the same
// checks in the same order, the same messages, the same Save As box and the
// same labels for a failure ("Entry_save", "cmdbtn1_click"). An editor
// supplies its rows and the rule that stores them, and hears what became of
// them, through `Editor`.
//
// Save: `beforeSave`, a name, the rows settled, then FormatEditing's
// checkSave (numbers, name free), then the editor stores its rows, whose
// rule checks that every field lies on the paper. Save As: the rows settled,
// then "Edit" mode, a name and the numbers before the box opens; "&OK"
// stores the copy through the editor (checkCopy, then the paper). A refusal
// is shown and its box, or the editor's field, focused.
class FormatSaving : public QObject
{
    Q_OBJECT
public:
    class Editor
    {
    public:
        virtual ~Editor() = default;
        // "Edit": a stored format is shown; `srNo` is its number.
        virtual bool editing() const = 0;
        virtual int serialNumber() const = 0;
        virtual HeaderInput headerInput() const = 0;
        // Save's first step, before the name is checked.
        virtual void beforeSave() {}
        // Settles the rows as the user left them (a cell being typed in),
        // before they are checked or read.
        virtual void settleRows() {}
        // Stores the rows shown through the editor's rule of FormatEditing.
        virtual EditOutcome storeRows(const HeaderInput &input) = 0;
        virtual EditOutcome storeCopy(const HeaderInput &input, const QString &newName) = 0;
        // Before the focus goes where a refusal says: the editor shows a
        // field refused (FormatInput::Field) and frees what must take it.
        virtual void showRefused(const EditOutcome &outcome) = 0;
        // The rest of the screen rests while the Save As box is open.
        virtual void restForSaveAs(bool resting) = 0;
        // The format is stored as `name` (a copy when `copy`): the editor
        // is in "Edit" on it with nothing unsaved.
        virtual void saved(const EditOutcome &outcome, const QString &name, bool copy) = 0;
    };

    // `noName` is what the editor says of a blank name at Save
    // (FormatEditing::NoNameText or NoneSelectedText).
    FormatSaving(Editor &editor, FormatEditing &rules, FormatStore &store, FormatHeaderPanel &header,
                 QString noName, QWidget *screen);

    SaveAsBox *saveAsBox() const { return m_box; }

    // True when the format was stored.
    bool save();
    // Opens the Save As box when the format may be copied.
    void saveAs();
    // The box's "&OK".
    void saveAsOk();
    // The box's "&Cancel" and Escape: the box closes empty.
    void closeSaveAs();

private:
    void refuse(const EditOutcome &outcome);

    Editor &m_editor;
    FormatEditing &m_rules;
    FormatStore &m_store;
    FormatHeaderPanel &m_header;
    QString m_noName;
    SaveAsBox *m_box;
};
