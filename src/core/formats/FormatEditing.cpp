/*
 * Carries out the save, save-as and delete rules over a FormatStore. Each check returns an
 * optional outcome, and the first check that returns one decides what the editor shows. The order
 * is name, then numbers, then name length and uniqueness, then each field's place on the paper,
 * and only after all of these does anything reach the store. A Save As then copies the scanned
 * form of the source format through BackdropStore. Store failures propagate as QuorvaneError,
 * except a failed backdrop copy, which is folded into the outcome's message.
 */
#include "core/formats/FormatEditing.h"

#include "core/formats/BackdropStore.h"

#include "core/common/QuorvaneError.h"
#include "core/formats/FieldCatalog.h"
#include "core/formats/FieldValues.h"
#include "core/formats/FormatStore.h"
#include "core/formats/PaperBounds.h"

#include <QHash>

namespace {

const QString kSource = QStringLiteral("Format store");

// The name is trimmed, so "  Issue A " is stored as "Issue A". Every caller shown passes `current`
// as false.
FormatHeader headerOf(const HeaderInput &input, int srNo, bool current)
{
    // Only called once checkNumbers has passed.
    FormatHeader h;
    h.srNo = srNo;
    h.name = input.name.trimmed();
    h.topMargin = *FieldValues::toNumber(input.topMargin);
    h.leftMargin = *FieldValues::toNumber(input.leftMargin);
    h.current = current;
    h.quantity = *FieldValues::toNumber(input.quantity);
    h.amount = *FieldValues::toNumber(input.amount);
    return h;
}

// Shared by checkNumbers. The top margin is tested before the left margin, so when both are
// invalid the focus goes to the top margin.
std::optional<EditOutcome> checkMargins(const HeaderInput &input)
{
    if (!FieldValues::toNumber(input.topMargin))
        return EditOutcome::refusal(QStringLiteral("Invalid Top Margin..."), FormatInput::TopMargin);
    if (!FieldValues::toNumber(input.leftMargin))
        return EditOutcome::refusal(QStringLiteral("Invalid Left Margin..."), FormatInput::LeftMargin);
    return std::nullopt;
}

// A Done outcome with an empty message (as from gridSaveAs) leaves the editor nothing to show.
EditOutcome saved(const QString &message, int srNo, bool created)
{
    return {EditOutcome::Result::Done, message, FormatInput::None, srNo, created, {}};
}

const QString kTakenName = QStringLiteral("Format is Already Exist.\r\nEnter New Format Name.");

// Edge::None means the box lies on the paper. An empty caption falls back to the code, for example
// an unknown code or SrNo1, which has no designer caption. `field` is set so the editor can focus
// that row or element.
std::optional<EditOutcome> offPaper(const QString &code, QLatin1String caption, PaperBounds::Edge edge)
{
    if (edge == PaperBounds::Edge::None)
        return std::nullopt;
    EditOutcome refused = EditOutcome::refusal(PaperBounds::message(caption.isEmpty() ? code : QString(caption), edge),
                                               FormatInput::Field);
    refused.field = code;
    return refused;
}

} // namespace

FormatEditing::FormatEditing(FormatStore &store)
    : m_store(store)
{}

std::optional<EditOutcome> FormatEditing::checkNumbers(const HeaderInput &input)
{
    if (auto refused = checkMargins(input))
        return refused;
    if (!FieldValues::toNumber(input.quantity))
        return EditOutcome::refusal(QStringLiteral("Invalid Quantity..."), FormatInput::Quantity);
    if (!FieldValues::toNumber(input.amount))
        return EditOutcome::refusal(QStringLiteral("Invalid Amount..."), FormatInput::Amount);
    return std::nullopt;
}

const QString FormatEditing::NoNameText = QStringLiteral("Please Enter Format Name");
const QString FormatEditing::NoneSelectedText = QStringLiteral("No Format Name Selected...");

// Trimming makes a name of blanks count as no name.
std::optional<EditOutcome> FormatEditing::checkName(const HeaderInput &input, const QString &noName)
{
    if (input.name.trimmed().isEmpty())
        return EditOutcome::refusal(noName, FormatInput::Name);
    return std::nullopt;
}

// Pass `srNo` 0 for a new format, so that a name held by any stored format is refused.
std::optional<EditOutcome> FormatEditing::checkSave(const HeaderInput &input, int srNo, const QString &noName) const
{
    if (auto refused = checkName(input, noName))
        return refused;
    if (auto refused = checkNumbers(input))
        return refused;
    return checkNameFree(input.name, srNo);
}

// A blank new name yields an Ignored outcome rather than nothing. Callers return it as it is, so
// nothing is written and nothing is shown.
std::optional<EditOutcome> FormatEditing::checkCopy(const HeaderInput &input, const QString &newName) const
{
    if (auto refused = checkNewName(newName))
        return refused;
    return checkNumbers(input);
}

// The length is counted after trimming, so padding around a 50-character name does not refuse it.
std::optional<EditOutcome> FormatEditing::checkNameLength(const QString &name, FormatInput focus)
{
    if (name.trimmed().size() <= MaxNameLength)
        return std::nullopt;
    return EditOutcome::refusal(
        QStringLiteral("Format Name Can Not Be Longer Than %1 Characters.").arg(MaxNameLength), focus);
}

std::optional<EditOutcome> FormatEditing::checkSaveAs(bool editing)
{
    if (editing)
        return std::nullopt;
    return EditOutcome::refusal(QStringLiteral("You Are Entering Already New Record!"));
}

std::optional<EditOutcome> FormatEditing::checkNewName(const QString &newName) const
{
    // A default EditOutcome is Ignored.
    if (newName.trimmed().isEmpty())
        return EditOutcome{};
    if (auto refused = checkNameLength(newName, FormatInput::NewName))
        return refused;
    if (m_store.findByName(newName))
        return EditOutcome::refusal(kTakenName, FormatInput::NewName);
    return std::nullopt;
}

// A holder that is the format being saved passes, so saving a format under its own name is
// allowed.
std::optional<EditOutcome> FormatEditing::checkNameFree(const QString &name, int srNo) const
{
    if (auto refused = checkNameLength(name, FormatInput::Name))
        return refused;
    const std::optional<FormatHeader> holder = m_store.findByName(name);
    if (holder && holder->srNo != srNo)
        return EditOutcome::refusal(kTakenName, FormatInput::Name);
    return std::nullopt;
}

// A missing height is checked as zero. The scan stops at the first row off the paper, in list
// order, which is catalog order for the grid.
std::optional<EditOutcome> FormatEditing::checkOnPaper(const QList<FieldRow> &rows)
{
    for (const FieldRow &r : rows) {
        const FieldEntry *entry = FieldCatalog::find(r.code);
        const auto edge = PaperBounds::crossed(r.left, r.top, r.width, r.height.value_or(Length()));
        if (auto refused = offPaper(r.code, entry ? entry->gridFieldName : QLatin1String(), edge))
            return refused;
    }
    return std::nullopt;
}

// An element without width is checked as zero wide.
std::optional<EditOutcome> FormatEditing::checkOnPaper(const QList<ElementPlacement> &placements)
{
    for (const ElementPlacement &p : placements) {
        const FieldEntry *entry = FieldCatalog::find(p.code);
        const auto edge = PaperBounds::crossed(p.left, p.top, p.width.value_or(Length()), p.height);
        if (auto refused = offPaper(p.code, entry ? entry->designerCaption : QLatin1String(), edge))
            return refused;
    }
    return std::nullopt;
}

// The map is keyed by upper-cased code so the match is case-blind. For example, a stored "fcode1"
// with height 0.5 gives 0.5 to an incoming "FCode1". With `srNo` 0 nothing is read, so every
// incoming height is cleared.
QList<FieldRow> FormatEditing::withStoredHeights(QList<FieldRow> rows, int srNo) const
{
    QHash<QString, std::optional<Length>> heights;
    if (srNo > 0) {
        for (const FieldRow &stored : m_store.fieldRows(srNo))
            heights.insert(stored.code.toUpper(), stored.height);
    }
    for (FieldRow &row : rows)
        row.height = heights.value(row.code.toUpper());
    return rows;
}

EditOutcome FormatEditing::gridSave(const HeaderInput &input, bool editing, int srNo, QList<FieldRow> rows,
                                    const std::optional<FormatStore::Version> &asRead)
{
    if (auto refused = checkSave(input, editing ? srNo : 0, NoNameText))
        return *refused;

    // Stored heights are restored before the paper check, so that check uses the heights the store
    // will keep.
    rows = withStoredHeights(std::move(rows), editing ? srNo : 0);
    for (FieldRow &row : rows)
        row.fontSize = FieldValues::roundHalfEven(row.fontSize);
    if (auto refused = checkOnPaper(rows))
        return *refused;
    if (editing) {
        // The mark stays as the database holds it: another screen may have
        // marked a format current since this one was loaded.
        if (asRead)
            m_store.replace({headerOf(input, srNo, false), rows}, *asRead);
        else
            m_store.replace({headerOf(input, srNo, false), rows});
        return saved(QStringLiteral("Form's Field Position Updated"), srNo, false);
    }
    // The store's new serial number becomes the outcome's `srNo`.
    const int created = m_store.create({headerOf(input, 0, false), rows});
    return saved(QStringLiteral("Form's Field Postition is Saved"), created, true);
}

EditOutcome FormatEditing::gridSaveAs(const HeaderInput &input, const QString &newName, QList<FieldRow> rows,
                                      int heightsOf)
{
    if (auto refused = checkCopy(input, newName))
        return *refused;
    // The heights of the copied format are taken, and font sizes are left unrounded.
    rows = withStoredHeights(std::move(rows), heightsOf);
    if (auto refused = checkOnPaper(rows))
        return *refused;

    // The header is built here rather than by headerOf, so quantity and amount are not taken from
    // the input.
    FormatHeader h;
    h.name = newName.trimmed();
    h.topMargin = *FieldValues::toNumber(input.topMargin);
    h.leftMargin = *FieldValues::toNumber(input.leftMargin);
    // A copy is never current: two marks would leave the print run to
    // guess which format the office meant.
    h.current = false;
    // IssueValues::Omit is passed on the copy's create.
    const int created = m_store.create({h, rows}, FormatStore::IssueValues::Omit);
    return withBackdrop(saved(QString(), created, true), heightsOf);
}

EditOutcome FormatEditing::designerSave(const HeaderInput &input, bool editing, int srNo,
                                        const QList<ElementPlacement> &placements,
                                        const std::optional<FormatStore::Version> &asRead)
{
    if (auto refused = checkSave(input, editing ? srNo : 0, NoneSelectedText))
        return *refused;
    if (auto refused = checkOnPaper(placements))
        return *refused;

    // A new format takes its number now, not when it was selected: another
    // screen may have created a format in between, and saving under that
    // number would replace it.
    // A new format starts not current; a stored one keeps the mark the
    // database holds at the moment of saving.
    const FormatHeader h = headerOf(input, srNo, false);
    // The version read is passed only when editing, and `!editing` tells the store to take a new
    // serial number.
    const std::optional<int> stored =
        m_store.saveWorkingRows(h, placements, !editing, editing ? asRead : std::nullopt);
    // When the store returns no number, the outcome keeps `srNo` and is not marked as created.
    return saved(QStringLiteral("Format Saved."), stored.value_or(srNo), !editing && stored);
}

EditOutcome FormatEditing::designerSaveAs(const HeaderInput &input, const QString &newName,
                                          QList<ElementPlacement> placements, int copyOf)
{
    if (auto refused = checkCopy(input, newName))
        return *refused;
    if (auto refused = checkOnPaper(placements))
        return *refused;

    // Filled in after the paper check, which has already treated a missing width as zero. The new
    // copy stores 0 because it has no stored width to keep.
    for (ElementPlacement &p : placements) {
        if (!p.width)
            p.width = Length();
    }
    FormatHeader h = headerOf(input, 0, false); // a copy is never current
    h.name = newName.trimmed();
    // Always stored as new, with no version to compare against.
    const std::optional<int> stored = m_store.saveWorkingRows(h, placements, true);
    return withBackdrop(saved(QStringLiteral("Format Saved."), stored.value_or(0), stored.has_value()),
                        copyOf);
}

EditOutcome FormatEditing::withBackdrop(EditOutcome outcome, int copyOf)
{
    // Skipped for no source (0), for an outcome that created nothing, or when the database has no
    // backdrop table.
    if (!copyOf || !outcome.created || !BackdropStore::hasTable(m_store.database()))
        return outcome;
    try {
        BackdropStore(m_store.database()).copy(copyOf, outcome.srNo);
    } catch (const QuorvaneError &error) {
        // An empty message, as from gridSaveAs, takes no leading line break, so the error becomes
        // the whole message.
        if (!outcome.message.isEmpty())
            outcome.message += QStringLiteral("\r\n");
        outcome.message += QStringLiteral("The scanned form was not copied: %1").arg(error.description());
    }
    return outcome;
}

std::optional<EditOutcome> FormatEditing::checkDelete(const QString &name, bool designerAddingNew)
{
    if (designerAddingNew)
        return EditOutcome::refusal(QStringLiteral("You Are Entering Already New Record!"));
    // The name is compared after trimming, so " default " is also refused.
    if (name.trimmed().compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) == 0)
        return EditOutcome::refusal(QStringLiteral("You Can't Delete Default Form Field Position."));
    return std::nullopt;
}

QString FormatEditing::deleteQuestion(const QString &name)
{
    return QStringLiteral("Are You Sure You Want To Delete '") + name + QStringLiteral("' ?");
}

EditOutcome FormatEditing::deleteFormat(const QString &name)
{
    if (auto refused = checkDelete(name))
        return *refused;
    // Looked up only after checkDelete, so "DEFAULT" is refused before the store is asked.
    const auto h = m_store.findByName(name);
    if (!h) {
        throw QuorvaneError(ErrorNumber::InvalidArgument, kSource,
                            QStringLiteral("There is no format named \"%1\".").arg(name.trimmed()));
    }
    m_store.remove(h->srNo);
    // The outcome carries the deleted format's number, with `created` false.
    return saved(QStringLiteral("Form's Field Position Deleted."), h->srNo, false);
}
