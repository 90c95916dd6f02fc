/*
 * Runs Save and Save As for a format editor through the Editor interface. Each step reads the
 * editor's header input, runs the FormatEditing checks in turn and stops at the first refusal,
 * handing the outcome to refuse, which shows the message and moves the focus. Save As happens in
 * two stages. saveAs checks the format and opens the box while the rest of the screen rests, and
 * the box's OK, Cancel or Escape then finish it. closeSaveAs is the one path that closes the box,
 * emptying its name and waking the screen.
 */
#include "ui/formats/FormatSaving.h"

#include "core/common/QuorvaneError.h"
#include "core/formats/FormatEditing.h"
#include "core/formats/FormatStore.h"
#include "ui/app/MessageService.h"
#include "ui/app/UpperCaseTyping.h"
#include "ui/formats/FormatHeaderPanel.h"
#include "ui/formats/SaveAsBox.h"

#include <QLineEdit>
#include <QPushButton>

FormatSaving::FormatSaving(Editor &editor, FormatEditing &rules, FormatStore &store, FormatHeaderPanel &header,
                           QString noName, QWidget *screen)
    : QObject(screen)
    , m_editor(editor)
    , m_rules(rules)
    , m_store(store)
    , m_header(header)
    , m_noName(std::move(noName))
    , m_box(new SaveAsBox(screen))
{
    // A name typed here is stored in capitals, as in every other name box.
    UpperCaseTyping::install(m_box);
    // The box's buttons and Escape are wired once here, for the life of this object, not each time
    // the box opens.
    connect(m_box->okButton(), &QPushButton::clicked, this, &FormatSaving::saveAsOk);
    connect(m_box->cancelButton(), &QPushButton::clicked, this, &FormatSaving::closeSaveAs);
    connect(m_box, &OverlayBox::escapePressed, this, &FormatSaving::closeSaveAs);
}

bool FormatSaving::save()
{
    try {
        m_editor.beforeSave();
        const HeaderInput input = m_editor.headerInput();
        // Without a name the cell being typed in is not even left.
        if (const auto refused = FormatEditing::checkName(input, m_noName)) {
            refuse(*refused);
            return false;
        }
        m_editor.settleRows();
        // A format not yet stored is checked under serial number 0.
        const int srNo = m_editor.editing() ? m_editor.serialNumber() : 0;
        if (const auto refused = m_rules.checkSave(input, srNo, m_noName)) {
            refuse(*refused);
            return false;
        }
        // Storing may still refuse, for instance a field off the paper, after all of
        // FormatEditing's checks have passed.
        const EditOutcome outcome = m_editor.storeRows(input);
        if (!outcome.done()) {
            refuse(outcome);
            return false;
        }
        const QString name = input.name.trimmed();
        // Only a newly created format changes the header's number and name list; a resave of a
        // stored one leaves them as they are.
        if (outcome.created)
            m_header.showSaved(outcome.srNo, name, m_store.names());
        m_editor.saved(outcome, name, false);
        messages().information(outcome.message);
        return true;
    } catch (const QuorvaneError &error) {
        // A QuorvaneError from any step ends Save as not stored and is reported under the label
        // "Entry_save".
        messages().failure(QStringLiteral("Entry_save"), error);
        return false;
    }
}

void FormatSaving::saveAs()
{
    // Rows are settled before any check, so a value still being typed counts. If the check then
    // refuses, the edit is still kept.
    m_editor.settleRows();
    // Save As copies a stored format; a new one is saved with Save.
    std::optional<EditOutcome> refused = FormatEditing::checkSaveAs(m_editor.editing());
    const HeaderInput input = m_editor.headerInput();
    // Each check runs only while none before it has refused, so the first refusal in the order
    // edit mode, name, numbers is the one shown.
    if (!refused)
        refused = FormatEditing::checkName(input, m_noName);
    if (!refused)
        refused = FormatEditing::checkNumbers(input);
    if (refused) {
        refuse(*refused);
        return;
    }
    // The rest of the screen rests before the box opens; closeSaveAs undoes this on every path
    // that closes the box.
    m_editor.restForSaveAs(true);
    m_box->open();
    m_box->name()->setFocus();
}

void FormatSaving::saveAsOk()
{
    try {
        const QString newName = m_box->name()->text().trimmed();
        const EditOutcome outcome = m_editor.storeCopy(m_editor.headerInput(), newName);
        // Ignored leaves the box open and unchanged, with the focus back in the name field for the
        // user to try again.
        if (outcome.result == EditOutcome::Result::Ignored) {
            m_box->name()->setFocus();
            return;
        }
        if (outcome.refused()) {
            // A refusal of the new name keeps the box open so the name can be corrected. Any other
            // refusal closes the box first, so the focus can go to the editor's field.
            if (outcome.focus != FormatInput::NewName)
                closeSaveAs();
            refuse(outcome);
            return;
        }
        closeSaveAs();
        // The header shows the copy's number and new name, and the name list is reread so the copy
        // appears in it.
        m_header.showSaved(outcome.srNo, newName, m_store.names());
        m_editor.saved(outcome, newName, true);
        if (!outcome.message.isEmpty())
            messages().information(outcome.message);
    } catch (const QuorvaneError &error) {
        // A QuorvaneError leaves the box as it was and is reported under "cmdbtn1_click".
        messages().failure(QStringLiteral("cmdbtn1_click"), error);
    }
}

void FormatSaving::closeSaveAs()
{
    // Clearing the name means a later Save As opens with an empty box.
    m_box->name()->clear();
    m_box->hide();
    m_editor.restForSaveAs(false);
}

void FormatSaving::refuse(const EditOutcome &outcome)
{
    messages().error(outcome.message);
    m_editor.showRefused(outcome);
    // The editor is told of the refusal before the focus moves, so a refused field is shown and
    // whatever holds it is freed before setFocus.
    if (outcome.focus == FormatInput::NewName)
        m_box->name()->setFocus();
    else
        m_header.focus(outcome.focus);
}
