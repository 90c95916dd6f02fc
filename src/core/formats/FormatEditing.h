#pragma once

#include "core/formats/EditOutcome.h"
#include "core/formats/ElementPlacement.h"
#include "core/formats/FieldRow.h"
#include "core/formats/FormatStore.h"
#include "core/formats/HeaderInput.h"

#include <QList>

#include <optional>

class FormatStore;

// The save, save-as and delete rules shared by the grid editor and the
// designer. Each returns what the screen must show and where the focus goes;
// a database failure throws QuorvaneError, which the screen reports under its
// own label ("Entry_save" and so on).
//
// Messages are the editors' own texts, spelling included. Two-line messages
// are joined with "\r\n".
class FormatEditing
{
public:
    explicit FormatEditing(FormatStore &store);

    // The margins, quantity and amount must be numbers, checked in that
    // order: "Invalid Top Margin...", "Invalid Left Margin...",
    // "Invalid Quantity...", "Invalid Amount...". Nothing when all are.
    static std::optional<EditOutcome> checkNumbers(const HeaderInput &input);

    // What each editor says of a blank format name at Save: the grid editor
    // "Please Enter Format Name", the designer "No Format Name Selected...".
    static const QString NoNameText;
    static const QString NoneSelectedText;

    // The grid editor saves nothing without a format name: "Please Enter
    // Format Name". Nothing when there is one.
    static std::optional<EditOutcome> checkName(const HeaderInput &input,
                                                const QString &noName = NoNameText);

    // The longest name a format may have. A format's name is its issue's
    // name in every list, report and library; fifty characters hold any
    // issue's name and keep those columns readable.
    static constexpr int MaxNameLength = 50;
    // A longer name is refused at every save: "Format Name Can Not Be
    // Longer Than 50 Characters.", focus `focus`.
    static std::optional<EditOutcome> checkNameLength(const QString &name, FormatInput focus);

    // Save As is offered only for a stored format ("Edit" mode).
    static std::optional<EditOutcome> checkSaveAs(bool editing);

    // A save under `name` must not make a second format of that name (in
    // any capitals): refused with "Format is Already Exist." when a format
    // other than `srNo` (0: a new one) has it. The name may have been taken
    // by another screen since this one chose it. A name longer than
    // MaxNameLength is refused first.
    std::optional<EditOutcome> checkNameFree(const QString &name, int srNo) const;

    // What every Save checks before its rows, in this order, in both
    // editors: a name (`noName` when blank), the numbers, then the name's
    // length and that no format other than `srNo` (0: a new one) holds it.
    std::optional<EditOutcome> checkSave(const HeaderInput &input, int srNo, const QString &noName) const;
    // What every Save As box checks before its rows, in this order: the new
    // name (blank: Ignored; too long; taken in any capitals), then the
    // numbers of the header copied.
    std::optional<EditOutcome> checkCopy(const HeaderInput &input, const QString &newName) const;

    // Every field's box must lie on the paper: the first that does not is
    // refused, named by its grid field name (`rows`, inches) or designer
    // caption (`placements`, twips), with the field to show.
    static std::optional<EditOutcome> checkOnPaper(const QList<FieldRow> &rows);
    static std::optional<EditOutcome> checkOnPaper(const QList<ElementPlacement> &placements);

    // Grid editor, "&Save": a blank name is refused ("Please Enter Format
    // Name"), then the numbers, the name against other formats and every
    // field's place on the paper. `rows` in catalog order, one per
    // grid row. With `editing` the format `srNo` is replaced, keeping the
    // current mark the database holds ("Form's Field Position Updated");
    // otherwise a new format is created, not current ("Form's Field
    // Postition is Saved"). Font sizes are rounded to whole points. The grid
    // shows no heights: a replaced format keeps the heights stored for it.
    EditOutcome gridSave(const HeaderInput &input, bool editing, int srNo, QList<FieldRow> rows,
                         const std::optional<FormatStore::Version> &asRead = std::nullopt);

    // Grid editor, Save As box "&OK": a copy under `newName`, not current,
    // without quantity or amount, font sizes as they stand, after checkCopy
    // and the fields' places. Done shows no message: the
    // editor adds the name to its list and chooses it. The copy takes the heights stored for
    // `heightsOf` (the format copied; 0 for none), and its scanned form.
    EditOutcome gridSaveAs(const HeaderInput &input, const QString &newName, QList<FieldRow> rows,
                           int heightsOf = 0);

    // Designer, "&Save": the working rows take the elements' places and are
    // stored with the header, under `srNo` when `editing`, else under the
    // next serial number. "Format Saved." in every case. An editor that read
    // the stored format as `asRead` is refused (QuorvaneError) when another
    // desk has saved it since.
    EditOutcome designerSave(const HeaderInput &input, bool editing, int srNo,
                             const QList<ElementPlacement> &placements,
                             const std::optional<FormatStore::Version> &asRead = std::nullopt);

    // Designer, Save As box "&OK": after checkCopy and the fields' places,
    // as designerSave, as a new format named `newName`, not current; an
    // element without width is stored with width 0. The copy takes the
    // scanned form of `copyOf` (the format open; 0 for none).
    EditOutcome designerSaveAs(const HeaderInput &input, const QString &newName,
                               QList<ElementPlacement> placements, int copyOf = 0);

    // Why Delete is refused for `name`, if it is: "DEFAULT" in any capitals
    // cannot be deleted, and the designer has nothing to delete while it
    // enters a new format.
    static std::optional<EditOutcome> checkDelete(const QString &name, bool designerAddingNew = false);
    // The question asked before deleting.
    static QString deleteQuestion(const QString &name);
    // Deletes the format named `name` (after the question was answered Yes):
    // "Form's Field Position Deleted.". Refused as checkDelete says; throws
    // when no format has the name.
    EditOutcome deleteFormat(const QString &name);

private:
    // The copy `srNo` takes the scanned form of `copyOf`. A copy that fails
    // leaves the format saved and says so in the outcome's message.
    EditOutcome withBackdrop(EditOutcome outcome, int copyOf);
    std::optional<EditOutcome> checkNewName(const QString &newName) const;
    // `rows` with the heights stored for format `srNo` (none where it has none).
    QList<FieldRow> withStoredHeights(QList<FieldRow> rows, int srNo) const;

    FormatStore &m_store;
};
