/*
 * Edits one format's field positions: a header panel (name, top, left, quantity, amount) sits
 * above a PositionGrid, with a tool bar for save, save as, delete, cancel, export, margin adjust
 * and exit. A format loads on Enter in the name box, on a choice from its drop-down, or when the
 * user leaves the box with a different name in it. `m_typed` marks values typed and not saved, and
 * every load and close checks it before dropping anything. Save and Save As go through
 * FormatSaving; beforeSave, settleRows, storeRows, storeCopy, showRefused, restForSaveAs and saved
 * are the screen's side of that work. The font, adjust and export boxes open over the screen,
 * which setResting disables, and each way of closing a box enables it again.
 */
#include "ui/formats/PositionScreen.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "core/formats/FieldValues.h"
#include "core/formats/GridCellRules.h"
#include "ui/app/CaptionBar.h"
#include "ui/app/EnterChain.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ModeLabel.h"
#include "ui/app/ScreenToolBar.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/SelectAllOnEntry.h"
#include "ui/app/Twips.h"
#include "ui/app/UpperCaseTyping.h"
#include "ui/formats/AdjustMarginBox.h"
#include "ui/formats/ExportBox.h"
#include "ui/formats/FontBox.h"
#include "ui/formats/FormatHeaderPanel.h"
#include "ui/formats/PositionGrid.h"
#include "ui/formats/SaveAsBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

const QString PositionScreen::Caption = QStringLiteral("Field Position Setting");
const QString PositionScreen::NewRecordText = QStringLiteral("You Are Entering Already New Record!");
const QString PositionScreen::ClearForNewQuestion =
    QStringLiteral("Clear The Values Shown For The New Format '%1' ?");
const QString PositionScreen::SaveChangesQuestion = QStringLiteral("Save changes to %1?");
const QString PositionScreen::DropTypedQuestion =
    QStringLiteral("The Values Typed Will Be Lost. Show Format '%1' ?");

namespace {

// Written into quantity and amount after a copy is stored, because a copy is stored without them.
const QString kZero = QStringLiteral("0");

// True when FieldValues reads the box text as a number; the Enter chain and the focus filter use
// this to hold the focus in Top and Left until they hold one.
bool isNumber(const QLineEdit *box)
{
    return FieldValues::toNumber(box->text()).has_value();
}

// Focus moves the user made, as against the screen's own.
bool leftByUser(const QFocusEvent *event)
{
    // Focus moves for any other reason are ignored by the filter, so the setFocus it schedules
    // itself with OtherFocusReason does not set it off again.
    const Qt::FocusReason r = event->reason();
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
           r == Qt::ShortcutFocusReason;
}

} // namespace

// The layout is built before the keyboard wiring because the wiring uses the header boxes and the
// grid; fillFormatList and showNextSerialNumber read the store and can throw QuorvaneError, which
// create catches.
PositionScreen::PositionScreen(QSqlDatabase db, QWidget *parent)
    : QWidget(parent)
    , m_store(db)
    , m_rules(m_store)
{
    setObjectName(QStringLiteral("frmPosition"));
    setWindowTitle(Caption);
    setProperty("openMaximized", true);
    buildLayout();
    wireKeyboard();

    // A failure here is shown by the caller and the screen does not open.
    fillFormatList();
    showNextSerialNumber();
    setEditing(false);
    // Row 0's Left cell is made current, so the grid starts there when it first gets the focus;
    // focus given to the screen itself goes on to the name box.
    m_grid->setCurrentCell(0, int(GridColumn::Left));
    setFocusProxy(m_name);
}

PositionScreen::~PositionScreen() = default;

// A QuorvaneError from building the screen is reported under "form_load", and nullptr is returned
// in place of a screen. Export is enabled only after the screen exists, because it needs the
// session's library databases.
QWidget *PositionScreen::create(MainWindow &main)
{
    try {
        auto *screen = new PositionScreen(main.session().mainDb());
        screen->enableExport(main.session());
        screen->setWindowIcon(main.windowIcon());
        return screen;
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("form_load"), error);
        return nullptr;
    }
}

void PositionScreen::buildLayout()
{
    Look::paint(this, Look::Background);
    // The starting size is given in twips (17400 by 9000) and converted to this widget's pixels.
    resize(Twips::toPixelsX(17400, this), Twips::toPixelsY(9000, this));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Twips::toPixelsY(60, this));

    // Each entry gives the button's object name, caption with mnemonic, standard icon and action;
    // Save As goes straight to FormatSaving.
    m_toolBar = ScreenToolBar::create(
        this, QStringLiteral("Toolbar1"),
        {
            {"cmdSave", tr("&Save"), QStyle::SP_DialogSaveButton, [this] { save(); }},
            {"cmdSaveAs", tr("Save &As"), QStyle::SP_FileDialogNewFolder, [this] { m_saving->saveAs(); }},
            {"cmdDelete", tr("&Delete"), QStyle::SP_TrashIcon, [this] { deleteFormat(); }},
            {"cmdCancel", tr("&Cancel"), QStyle::SP_DialogCancelButton, [this] { cancel(); }},
            {"cmdExport", tr("Ex&port"), QStyle::SP_ArrowRight, [this] { openExport(); }},
            {"cmdAdjust", tr("Adjust Margin"), QStyle::SP_ArrowDown, [this] { openAdjust(); }},
            {"cmdExit", tr("E&xit"), QStyle::SP_DialogCloseButton, [this] { ScreenWindow::close(this); }},
        });
    m_save = ScreenToolBar::button(m_toolBar, "cmdSave");
    // Enabled once the screen knows the format libraries (enableExport).
    ScreenToolBar::button(m_toolBar, "cmdExport")->setEnabled(false);
    layout->addWidget(m_toolBar);

    layout->addWidget(buildHeader());

    auto *gridCaption = CaptionBar::forLayout(this, tr("Setting Position of Fields :"));
    gridCaption->setObjectName(QStringLiteral("lblGridCaption"));
    layout->addWidget(gridCaption);
    // The grid reads the header's top box through this lambda each time, so its Top rules always
    // see the current text.
    m_grid = new PositionGrid([this] { return m_top->text(); }, this);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &PositionGrid::fontBoxRequested, this, &PositionScreen::openFontBox);
    connect(m_grid, &PositionGrid::edited, this, [this] { m_typed = true; });

    m_fontBox = new FontBox(this);
    // The chosen font is applied only while a row is being edited, and marks the screen typed; the
    // box closes either way.
    connect(m_fontBox, &FontBox::accepted, this, [this](const QFont &font, const QColor &colour) {
        if (m_fontRow >= 0) {
            m_grid->setFieldFont(m_fontRow, font, colour);
            m_typed = true;
        }
        closeFontBox();
    });
    connect(m_fontBox, &FontBox::cancelled, this, &PositionScreen::closeFontBox);
    connect(m_fontBox, &OverlayBox::escapePressed, this, &PositionScreen::closeFontBox);

    // Built after buildHeader has run, because it keeps a reference to the header panel.
    m_saving = new FormatSaving(*this, m_rules, m_store, *m_header, FormatEditing::NoNameText, this);

    m_adjustBox = new AdjustMarginBox(this);
    connect(m_adjustBox->increaseButton(), &QPushButton::clicked, this, [this] { adjust(true); });
    connect(m_adjustBox->decreaseButton(), &QPushButton::clicked, this, [this] { adjust(false); });
    connect(m_adjustBox->cancelButton(), &QPushButton::clicked, this, &PositionScreen::closeAdjust);
    // Escape also gives the grid the focus, which the Cancel button leaves to closeAdjust alone.
    connect(m_adjustBox, &OverlayBox::escapePressed, this, [this] {
        closeAdjust();
        m_grid->setFocus();
    });
}

// The header's boxes are kept in members so that the rest of the screen reads and focuses them
// directly.
QWidget *PositionScreen::buildHeader()
{
    FormatHeaderPanel::Options options;
    options.heading = tr("FIELD POSITION SETTING");
    options.amountCaption = tr("Amount:");
    m_header = new FormatHeaderPanel(options, this);
    m_name = m_header->nameBox();
    m_top = m_header->topBox();
    m_left = m_header->leftBox();
    m_quantity = m_header->quantityBox();
    m_amount = m_header->amountBox();
    m_mode = m_header->modeLabel();
    return m_header;
}

void PositionScreen::wireKeyboard()
{
    UpperCaseTyping::install(this);
    setTabOrder(m_name, m_top);
    setTabOrder(m_top, m_left);
    setTabOrder(m_left, m_quantity);
    setTabOrder(m_quantity, m_amount);
    setTabOrder(m_amount, m_grid);

    // Enter in Quantity or Amount lands on the first row's Left cell.
    auto toGrid = [this]() -> QWidget * {
        m_grid->setCurrentCell(0, int(GridColumn::Left));
        return m_grid;
    };
    auto *chain = new EnterChain(this);
    // Loading moves the focus on by itself.
    chain->add(m_name, [this] {
        loadFormat(true);
        return false;
    });
    // Top and Left pass Enter on only when their text reads as a number.
    chain->add(m_top, [this] { return isNumber(m_top); });
    chain->add(m_left, [this] { return isNumber(m_left); });
    chain->add(m_quantity).add(m_amount);
    chain->setRoute(m_quantity, toGrid);
    chain->setRoute(m_amount, toGrid);

    // A name chosen from the drop-down loads as Enter does; choosing the
    // name already shown changes nothing.
    connect(m_name, &QComboBox::textActivated, this, [this](const QString &chosen) {
        if (chosen != m_shownName)
            loadFormat(true);
    });

    // An editable list takes the focus itself and hands its focus events
    // straight to its line edit, past any filter there.
    m_name->installEventFilter(this);
    // textEdited fires only on user typing, not on setText, so showing a stored format does not
    // mark the screen typed.
    for (QLineEdit *box : {m_top, m_left, m_quantity, m_amount}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    }
}

bool PositionScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Only FocusOut is handled here; every other event goes to the base filter.
    if (event->type() != QEvent::FocusOut)
        return QWidget::eventFilter(watched, event);
    const auto *focus = static_cast<QFocusEvent *>(event);
    // Returning false in every case lets the box itself still see the focus change.
    if (!leftByUser(focus))
        return false;
    // The focus is still on its way when this runs: moves of the screen's
    // own wait until it has arrived.
    auto later = [this](auto move) { QTimer::singleShot(0, this, move); };
    if (watched == m_name) {
        // Loaded at once, so that a tool bar button clicked to leave the box
        // acts on the format the box names.
        if (m_name->currentText() != m_shownName)
            loadFormat(false);
    } else if (watched == m_top || watched == m_left) {
        auto *box = static_cast<QLineEdit *>(watched);
        // A Top or Left that is not a number takes the focus back once it has reached the next
        // widget.
        if (!isNumber(box))
            later([box] { box->setFocus(Qt::OtherFocusReason); });
    } else if ((watched == m_quantity || watched == m_amount) && focus->reason() == Qt::TabFocusReason) {
        // Only Tab out of Quantity or Amount goes to the grid's first field; Backtab and mouse
        // moves go where the user sent them.
        later([this] { m_grid->enterFirstField(); });
    }
    return false;
}

void PositionScreen::fillFormatList()
{
    m_header->showNames(m_store.names());
}

void PositionScreen::showNextSerialNumber()
{
    // The next serial number becomes the number of a format being entered and is shown in the
    // header.
    m_srNo = m_store.nextSerialNumber();
    m_header->showSerialNumber(m_srNo);
}

void PositionScreen::setEditing(bool editing)
{
    m_editing = editing;
    m_mode->setMode(editing ? ModeLabel::Mode::Edit : ModeLabel::Mode::AddNew);
}

HeaderInput PositionScreen::headerInput() const
{
    // The header's values are read together with whether the shown format is the current one.
    return m_header->input(m_current);
}

// Clears the header and the grid values (fonts stay) and the flags, then draws a new serial
// number; that store read can throw, which is why its callers catch QuorvaneError.
void PositionScreen::clearForNewFormat()
{
    m_header->clearValues();
    m_grid->resetValues();
    m_current = false;
    m_typed = false;
    m_shownName.clear();
    setEditing(false);
    showNextSerialNumber();
}

// Values on the screen never give way to another format unasked: an unknown
// name typed over a new format keeps what the grid shows; over a loaded
// format the user chooses between clearing and starting the new format from
// what is shown; a known name replaces typed values only on a Yes.
void PositionScreen::loadFormat(bool moveFocus)
{
    const QString typed = m_name->currentText();
    try {
        const std::optional<Format> format = m_store.load(typed);
        if (!format) {
            // Over a new format the typed name is simply adopted, and the grid keeps its values.
            if (!m_editing) {
                m_shownName = typed;
            } else if (messages().ask(ClearForNewQuestion.arg(typed))) {
                clearForNewFormat();
                // The typed name is put back in the box after the header has been cleared.
                m_name->setEditText(typed);
                m_shownName = typed;
            } else {
                keepForNewFormat(typed);
            }
        } else if (m_typed && m_shownName.trimmed().isEmpty()) {
            // Typed values of a format without a name cannot be saved yet.
            if (messages().ask(DropTypedQuestion.arg(format->header.name)))
                showFormat(*format);
            else
                m_name->setEditText(m_shownName);
        } else if (m_typed) {
            // Typed values under a named format: the user is asked to save them before the other
            // format is shown.
            showAfterSaving(typed);
        } else {
            showFormat(*format);
        }
        // Enter moves on to Top; a load on leaving the box leaves the focus where the user sent
        // it.
        if (moveFocus)
            m_top->setFocus();
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdfield_validate"), error);
    }
}

// Another format is asked for over values typed and not saved: Yes stores
// them under the name shown first (and the screen stays when that save is
// refused), No drops them, Cancel keeps the screen as it was, name and all.
void PositionScreen::showAfterSaving(const QString &name)
{
    // The question names the format being left, not the one asked for.
    switch (messages().choose(SaveChangesQuestion.arg(m_shownName.trimmed()))) {
    case MessageService::Answer::Cancel: m_name->setEditText(m_shownName); return;
    case MessageService::Answer::No: break;
    case MessageService::Answer::Yes:
        m_name->setEditText(m_shownName);
        save();
        // saved() clears m_typed, so a flag still set means the save did not end there, and the
        // format asked for is not shown.
        if (m_typed)
            return;
        break;
    }
    // Read after the save: it may have written the very format asked for.
    if (const std::optional<Format> format = m_store.load(name))
        showFormat(*format);
}

void PositionScreen::showFormat(const Format &format)
{
    const FormatHeader &h = format.header;
    m_srNo = h.srNo;
    // The store's version at load time is kept, and storeRows passes it with the rows.
    m_asRead = m_store.version(h.srNo);
    m_header->showHeader(h);
    m_current = h.current;
    m_grid->showFormat(format.rows);
    // The name and the flags are set only after the header and grid show the format.
    m_shownName = h.name;
    m_typed = false;
    setEditing(true);
}

// Header and grid keep their values, but the format is not current and gets a new serial number,
// so saving it creates a new format.
void PositionScreen::keepForNewFormat(const QString &name)
{
    m_current = false;
    m_shownName = name;
    // What is shown was not saved under this name yet.
    m_typed = true;
    setEditing(false);
    showNextSerialNumber();
}

bool PositionScreen::save()
{
    return m_saving->save();
}

// A Top cell being typed in is cut to the paper before anything else.
void PositionScreen::beforeSave()
{
    // Acts only when a Top cell is current; saveTop returns a cut text and its message only when
    // the typed top must change.
    const int row = m_grid->currentRow();
    if (row >= 0 && m_grid->currentGridColumn() == GridColumn::Top) {
        if (const auto cut = GridCellRules::saveTop(m_grid->text(row, GridColumn::Top), m_top->text())) {
            m_grid->setText(row, GridColumn::Top, cut->text);
            messages().error(cut->message);
            m_grid->setFocus();
        }
    }
}

void PositionScreen::settleRows()
{
    // The current cell's leaving rules are applied now, so its rewritten text is what fieldRows
    // reads.
    m_grid->applyLeaveRules();
}

EditOutcome PositionScreen::storeRows(const HeaderInput &input)
{
    // m_editing chooses between updating the format with serial m_srNo and storing a new one.
    return m_rules.gridSave(input, m_editing, m_srNo, m_grid->fieldRows(), m_asRead);
}

EditOutcome PositionScreen::storeCopy(const HeaderInput &input, const QString &newName)
{
    // The source serial number is passed only for a loaded format; a new format passes 0.
    return m_rules.gridSaveAs(input, newName, m_grid->fieldRows(), m_editing ? m_srNo : 0);
}

void PositionScreen::showRefused(const EditOutcome &outcome)
{
    // Only refusals about a field move the focus, to that field's Left cell; a code the grid has
    // no row for leaves the focus where it is.
    if (outcome.focus != FormatInput::Field)
        return;
    const int row = m_grid->rowOf(outcome.field);
    if (row >= 0) {
        m_grid->setCurrentCell(row, int(GridColumn::Left));
        m_grid->setFocus();
    }
}

void PositionScreen::restForSaveAs(bool resting)
{
    // While Save As asks for a name, the tool bar, header and grid are all disabled; afterwards
    // the grid gets the focus.
    setResting(resting, resting);
    if (!resting)
        m_grid->setFocus();
}

void PositionScreen::saved(const EditOutcome &outcome, const QString &name, bool copy)
{
    // A newly created format takes its new serial number and name and is not current.
    if (outcome.created) {
        m_srNo = outcome.srNo;
        m_current = false;
        m_shownName = name;
    }
    // The version is read again, so the next save is checked against what was just written.
    m_asRead = m_store.version(m_srNo);
    // A copy is stored without quantity and amount, and the screen shows
    // what is stored.
    if (copy) {
        m_quantity->setText(kZero);
        m_amount->setText(kZero);
    }
    m_typed = false;
    setEditing(true);
    m_grid->setFocus();
}

void PositionScreen::deleteFormat()
{
    try {
        const QString name = m_name->currentText();
        // checkDelete may refuse by name; with no refusal, a format being entered is refused
        // because nothing is stored under its name. deleteNamed gets the refusal and returns false
        // when nothing was deleted.
        std::optional<EditOutcome> refusal = FormatEditing::checkDelete(name);
        // Nothing stored goes by the name of a format being entered.
        if (!refusal && !m_editing)
            refusal = EditOutcome::refusal(NewRecordText);
        if (!m_header->deleteNamed(m_rules, refusal))
            return;
        clearForNewFormat();
        // The name list is read again so the deleted name leaves the drop-down.
        fillFormatList();
        m_name->setFocus();
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdbtn_click"), error);
    }
}

void PositionScreen::cancel()
{
    try {
        clearForNewFormat();
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdbtn_click"), error);
    }
    // The name box gets the focus even when clearing failed.
    m_name->setFocus();
}

void PositionScreen::openAdjust()
{
    // The tool bar stays enabled while the adjust box is open; only the header and grid are
    // disabled.
    setResting(false, true);
    m_adjustBox->open();
    m_adjustBox->top()->setFocus();
}

void PositionScreen::adjust(bool increase)
{
    using GridCellRules::AdjustBox;
    // invalidAdjustBox names the box that fails, which gets the focus while the adjust box stays
    // open.
    const auto invalid =
        GridCellRules::invalidAdjustBox(m_adjustBox->top()->text(), m_adjustBox->left()->text());
    if (invalid) {
        messages().error(GridCellRules::InvalidMarginText);
        (*invalid == AdjustBox::Top ? m_adjustBox->top() : m_adjustBox->left())->setFocus();
        return;
    }
    // Both boxes passed the check above, so both read as numbers here.
    const double top = *FieldValues::toNumber(m_adjustBox->top()->text());
    const double left = *FieldValues::toNumber(m_adjustBox->left()->text());
    // Every field's top and left move by the amounts in the given direction, and the screen counts
    // as typed until saved.
    m_grid->shift(top, left, increase ? GridCellRules::Shift::Increase : GridCellRules::Shift::Decrease);
    m_typed = true;
    closeAdjust();
    m_save->setFocus();
}

void PositionScreen::closeAdjust()
{
    m_adjustBox->hide();
    setResting(false, false);
}

void PositionScreen::openFontBox(int row)
{
    // A negative row, meaning no current row, opens nothing.
    if (row < 0)
        return;
    m_fontRow = row;
    // The whole screen rests while the font box is open; m_fontRow names the row that accepting it
    // changes.
    setResting(true, true);
    m_fontBox->edit(m_grid->fieldFont(row), m_grid->fieldColour(row));
}

void PositionScreen::closeFontBox()
{
    m_fontBox->hide();
    m_fontRow = -1;
    setResting(false, false);
    m_grid->setFocus();
}

void PositionScreen::enableExport(const Session &session)
{
    m_exportBox = new ExportBox(session.mainDb(), session.libraryDb(), session.secondLibraryDb(), this);
    // A finished export clears the screen for a new format; a cancelled one gives the grid the
    // focus back.
    connect(m_exportBox, &ExportBox::finished, this, [this](bool exported) {
        m_exportBox->hide();
        setResting(false, false);
        if (!exported) {
            m_grid->setFocus();
            return;
        }
        try {
            clearForNewFormat();
        } catch (const QuorvaneError &error) {
            messages().failure(QStringLiteral("cmdexp_click"), error);
        }
        m_name->setFocus();
    });
    ScreenToolBar::button(m_toolBar, "cmdExport")->setEnabled(true);
}

void PositionScreen::openExport()
{
    // Export stays unavailable until enableExport has built the box.
    if (!m_exportBox)
        return;
    try {
        setResting(true, true);
        m_exportBox->openWithNames();
    } catch (const QuorvaneError &error) {
        // If opening fails, the box is hidden and the screen enabled again before the failure is
        // reported.
        m_exportBox->hide();
        setResting(false, false);
        messages().failure(QStringLiteral("cmdbtn_click"), error);
    }
}

// Values typed and not saved are never dropped unasked: Yes saves them
// (and the screen stays when Save refuses), No drops them, Cancel stays.
void PositionScreen::closeEvent(QCloseEvent *event)
{
    if (m_typed) {
        // The question names the name box's text, then the shown name, then "the new format".
        QString name = m_name->currentText().trimmed();
        if (name.isEmpty())
            name = m_shownName.trimmed();
        switch (messages().choose(SaveChangesQuestion.arg(name.isEmpty() ? tr("the new format") : name))) {
        case MessageService::Answer::Yes:
            save();
            if (m_typed) {
                event->ignore();
                return;
            }
            break;
        case MessageService::Answer::No: break;
        case MessageService::Answer::Cancel: event->ignore(); return;
        }
    }
    QWidget::closeEvent(event);
}

// True disables: the first flag covers the tool bar, the second covers the header and grid
// together.
void PositionScreen::setResting(bool toolBar, bool headerAndGrid)
{
    m_toolBar->setEnabled(!toolBar);
    m_header->setEnabled(!headerAndGrid);
    m_grid->setEnabled(!headerAndGrid);
}
