/*
 * Edits brokerage rules and runs their calculation. The constructor builds the widgets and key
 * handling, then fills the issue list, the type (which fills the broker list through chooseType),
 * the rule list and today's date, and ends in add mode with no unsaved changes. Choosing an issue
 * or broker fills a hidden key box that readEntry turns into an optional number. save checks the
 * entry, then adds or updates depending on whether a rule is loaded. A loaded rule puts the screen
 * in edit mode, which disables the list until a save, delete or Cancel. The calculation panel
 * disables the rest of the screen while it is open.
 */
#include "ui/brokerage/BrokerageScreen.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/CaptionBar.h"
#include "ui/app/EnterChain.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ModeLabel.h"
#include "ui/app/RecordMessages.h"
#include "ui/app/ScreenToolBar.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/SelectAllOnEntry.h"
#include "ui/app/Twips.h"
#include "ui/app/UnsavedChanges.h"
#include "ui/app/UpperCaseTyping.h"
#include "ui/brokerage/CalculationPanel.h"
#include "ui/clients/MaskedDateBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

const QString BrokerageScreen::ExistsText = QStringLiteral("This Brokerage Entry is Already Exist !");
const QString BrokerageScreen::ExecutedEditText =
    QStringLiteral("This Brokerage Entry is Already Executed,You can not Edit");
const QString BrokerageScreen::HelpText =
    QStringLiteral("A Receivable rule is earned on the applications made through its Main Broker; a Payable "
                   "rule is paid on the applications of the clients assigned to its Sub-Broker.");
const QString BrokerageScreen::ExecutedDeleteText =
    QStringLiteral("This Brokerage Entry is Already Executed,You can not Delete");

namespace {

// The labels below name the place of a failure when it goes to messages().failure: SaveLabel for
// saving, ToolBarLabel for the other tool bar actions.
const QString SelectFirstText = QStringLiteral("Please Select Record First !");
const QString DeleteQuestion = QStringLiteral("Are You Sure You Want To Delete Record ?");

const QString ToolBarLabel = QStringLiteral("cmdbtn_click");
const QString SaveLabel = QStringLiteral("entry_save");

// The layout, in twips.
constexpr int Width = 10200;
constexpr int Margin = 120;
constexpr int ToolBarHeight = 690;
constexpr int CaptionHeight = 285;
constexpr int RowHeight = 420;
constexpr int BoxHeight = 330;
constexpr int FrameRows = 4;
// The detail frame holds the caption, a gap and four field rows: 285 + 150 + 4 × 420 + 60 = 2175
// twips.
constexpr int FrameHeight = CaptionHeight + 150 + FrameRows * RowHeight + 60;
constexpr int ListHeight = 3600;
constexpr int HelpHeight = 480; // two lines
// Two columns of fields: caption left, box left, box width.
constexpr int LeftCaption = 240;
constexpr int LeftBox = 1800;
constexpr int RightCaption = 5160;
constexpr int RightBox = 6840;
constexpr int ModeWidth = 1200;
// The rule list's shown columns, so that the search boxes sit over the first two.
constexpr int ColumnWidths[BrokerageRuleModel::ShownColumns] = {2300, 1150, 1100, 2100, 1450, 750, 950};

} // namespace

BrokerageScreen::BrokerageScreen(QSqlDatabase db, QWidget *parent)
    : QWidget(parent)
    , m_store(db)
    , m_db(db)
    , m_model(new BrokerageRuleModel(this))
{
    setObjectName(QStringLiteral("frmBrokerage"));
    setWindowTitle(tr("Brokerage Master"));
    buildLayout();
    // Key handling needs the value box, the search boxes and the Save button, so it comes after
    // the layout.
    wireKeyboard();
    // The date and the type stay from one new rule to the next (clearForm):
    // no entry of their own until a rule is loaded.
    m_unsaved = std::make_unique<UnsavedChanges>(
        m_details, [this](const QWidget *w) { return m_loaded || (w != m_date && w != m_type); });

    // A failure here is shown by the main window and the screen does not open.
    showNextNumber();
    // The combo starts with nothing chosen, so no issue key is set until one is picked.
    m_issue->addItems(m_store.issueNames());
    m_issue->setCurrentIndex(-1);
    m_type->setCurrentIndex(0); // "Receivable", which fills the broker list
    fillRuleList();
    m_date->setMaskedText(QDate::currentDate().toString(BrokerageRuleChecks::DateFormat));
    // Add mode: no rule is loaded and the list is enabled.
    setMode(false);
    // Every fill above counts as unchanged, so closing a fresh screen does not ask to save.
    m_unsaved->markClean();
}

BrokerageScreen::~BrokerageScreen() = default;

QWidget *BrokerageScreen::create(MainWindow &main)
{
    auto *screen = new BrokerageScreen(main.session().mainDb());
    screen->setWindowIcon(main.windowIcon());
    return screen;
}

void BrokerageScreen::buildLayout()
{
    // The parts stack down the screen. Example: frame at 690 + 90 = 780, help at 780 + 2175 + 60 =
    // 3015, search at 3015 + 480 + 60 = 3555, list at 3555 + 330 + 30 = 3915, height 3915 + 3600 +
    // 120 = 7635 twips.
    const int frameTop = ToolBarHeight + 90;
    const int helpTop = frameTop + FrameHeight + 60;
    const int searchTop = helpTop + HelpHeight + 60;
    const int listTop = searchTop + BoxHeight + 30;
    const int height = listTop + ListHeight + Margin;
    setFixedSize(Twips::toPixelsX(Width, this), Twips::toPixelsY(height, this));
    Look::paint(this, Look::Background);

    m_toolBar = ScreenToolBar::create(
        this, QStringLiteral("Toolbar1"),
        {
            {"cmdSave", tr("&Save"), QStyle::SP_DialogSaveButton, [this] { save(); }},
            {"cmdDelete", tr("&Delete"), QStyle::SP_TrashIcon, [this] { deleteRule(); }},
            {"cmdCancel", tr("&Cancel"), QStyle::SP_DialogCancelButton, [this] { clearForm(); }},
            {"cmdCalculate", tr("Ca&lculate"), QStyle::SP_BrowserReload, [this] { showPanel(); }},
            {"cmdExit", tr("E&xit"), QStyle::SP_DialogCloseButton, [this] { ScreenWindow::close(this); }},
        });
    m_toolBar->setGeometry(0, 0, width(), Twips::toPixelsY(ToolBarHeight, this));

    // buildDetails creates the combos and boxes that the constructor fills, so it must run before
    // those fills.
    m_details = buildDetails();
    m_details->setGeometry(Twips::rect(this, Margin, frameTop, Width - 2 * Margin, FrameHeight));

    // Which application rows each kind of rule works on, said where the rule
    // is entered.
    auto *help = new QLabel(HelpText, this);
    help->setObjectName(QStringLiteral("lblHelp"));
    help->setGeometry(Twips::rect(this, Margin, helpTop, Width - 2 * Margin, HelpHeight));
    help->setWordWrap(true);

    // The two search boxes sit over the list's first two columns: the issue box is 2300 twips wide
    // at 120, and the other is 1150 wide at 2420.
    int left = Margin;
    m_searchIssue = new QLineEdit(this);
    m_searchIssue->setObjectName(QStringLiteral("txtSearchIssue"));
    m_searchIssue->setGeometry(Twips::rect(this, left, searchTop, ColumnWidths[0], BoxHeight));
    left += ColumnWidths[0];
    m_searchOther = new QLineEdit(this);
    m_searchOther->setObjectName(QStringLiteral("txtSearchOther"));
    m_searchOther->setGeometry(Twips::rect(this, left, searchTop, ColumnWidths[1], BoxHeight));
    // Each keystroke searches column 0 or column 1 of the model.
    connect(m_searchIssue, &QLineEdit::textChanged, this, [this](const QString &t) { search(0, t); });
    connect(m_searchOther, &QLineEdit::textChanged, this, [this](const QString &t) { search(1, t); });

    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("lstView"));
    m_list->setGeometry(Twips::rect(this, Margin, listTop, Width - 2 * Margin, ListHeight));
    m_list->setModel(m_model);
    // The list is read only, with one whole row selected at a time; rules are edited only through
    // the detail fields.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(Twips::toPixelsY(285, this));
    QHeaderView *header = m_list->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    // Only the first ShownColumns columns are visible; the model's other columns up to Count stay
    // hidden.
    for (int c = 0; c < BrokerageRuleModel::ShownColumns; ++c)
        m_list->setColumnWidth(c, Twips::toPixelsX(ColumnWidths[c], this));
    for (int c = BrokerageRuleModel::ShownColumns; c < BrokerageRuleModel::Count; ++c)
        m_list->setColumnHidden(c, true);
    // A header click sorts ascending, but only for columns the model says can sort; clicks on
    // other columns do nothing.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (BrokerageRuleModel::sorts(column))
            m_model->sort(column, Qt::AscendingOrder);
    });
    // A double click goes through pickRule, which may first ask to save what was typed.
    connect(m_list, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { pickRule(index.row()); });

    m_panel = new CalculationPanel(this);
    // The panel is centred over the screen and stays hidden until Calculate shows it.
    m_panel->move(ScreenWindow::centredAbove(size(), m_panel->size(), 0, this));
    m_panel->hide();
    connect(m_panel, &CalculationPanel::accepted, this, &BrokerageScreen::calculate);
    connect(m_panel, &CalculationPanel::cancelled, this, &BrokerageScreen::closePanel);
}

QFrame *BrokerageScreen::buildDetails()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraDetails"));
    frame->setFrameShape(QFrame::Box);
    // Only the size is set here; the caller positions the frame.
    frame->resize(Twips::toPixelsX(Width - 2 * Margin, this), Twips::toPixelsY(FrameHeight, this));
    Look::paint(frame, Look::Frame);
    CaptionBar::create(frame, tr("Brokerage Details :"), QStringLiteral("lblCaption"), CaptionHeight);

    m_mode = new ModeLabel(frame);
    m_mode->setGeometry(Twips::rect(this, RightBox + 1500, CaptionHeight + 60, ModeWidth, BoxHeight));

    // Places a box and its caption on a row of the left or right column. Example: row 3 has top
    // 285 + 150 + 3 × 420 = 1695 twips.
    auto place = [&](QWidget *box, const QString &name, const QString &caption, bool right, int row,
                     int width) {
        const int top = CaptionHeight + 150 + row * RowHeight;
        box->setObjectName(name);
        box->setGeometry(Twips::rect(this, right ? RightBox : LeftBox, top, width, BoxHeight));
        auto *label = new QLabel(caption, frame);
        label->setGeometry(Twips::rect(this, right ? RightCaption : LeftCaption, top, 1560, BoxHeight));
        // The caption is the box's buddy, so the caption's mnemonic moves focus to the box.
        label->setBuddy(box);
    };
    // Each combo starts with nothing chosen, so an untouched field reads as empty.
    auto pickList = [&](const QStringList &items) {
        auto *list = new QComboBox(frame);
        list->addItems(items);
        list->setCurrentIndex(-1);
        return list;
    };

    // The number is only shown: it is read only, takes no focus and is painted in the frame
    // colour. Whether a save adds or updates depends on m_loaded, not on this box.
    m_srNo = new QLineEdit(frame);
    m_srNo->setReadOnly(true);
    QPalette flat = m_srNo->palette();
    flat.setColor(QPalette::Base, Look::Frame);
    m_srNo->setPalette(flat);
    m_srNo->setFocusPolicy(Qt::NoFocus);
    place(m_srNo, QStringLiteral("txtSrNo"), tr("Sr. No."), false, 0, 1000);
    m_date = new MaskedDateBox(frame);
    place(m_date, QStringLiteral("mskDt"), tr("Date"), false, 1, 1300);
    m_issue = pickList({});
    place(m_issue, QStringLiteral("cmbFname"), tr("Issue Name"), false, 2, 3100);
    // Index 0 is Receivable, which the constructor selects.
    m_type = pickList({BrokerageRule::Receivable, BrokerageRule::Payable});
    place(m_type, QStringLiteral("cmbType"), tr("Type"), false, 3, 1800);
    m_broker = pickList({});
    place(m_broker, QStringLiteral("cmbBName"), tr("Broker Name"), true, 1, 3000);
    // Index 0 is Percent, which chooseCommType falls back to.
    m_commType = pickList({BrokerageRule::Percent, BrokerageRule::PerApplication, BrokerageRule::Sharing});
    place(m_commType, QStringLiteral("cmbCommType"), tr("Commission Type"), true, 2, 2000);
    m_value = new QLineEdit(frame);
    place(m_value, QStringLiteral("txtVal"), tr("Value"), true, 3, 1300);

    // The chosen issue's and broker's keys, as the list choices set them.
    m_issueKey = new QLineEdit(frame);
    m_issueKey->setObjectName(QStringLiteral("txtIssue"));
    m_issueKey->hide();
    m_brokerKey = new QLineEdit(frame);
    m_brokerKey->setObjectName(QStringLiteral("txtBroker"));
    m_brokerKey->hide();

    // These handlers also run on index changes made by code, as in loadRule and clearForm.
    connect(m_type, &QComboBox::currentIndexChanged, this, &BrokerageScreen::chooseType);
    connect(m_commType, &QComboBox::currentIndexChanged, this, &BrokerageScreen::chooseCommType);
    connect(m_issue, &QComboBox::currentIndexChanged, this, &BrokerageScreen::chooseIssue);
    connect(m_broker, &QComboBox::currentIndexChanged, this, &BrokerageScreen::chooseBroker);
    return frame;
}

void BrokerageScreen::wireKeyboard()
{
    // Typed letters become capitals across the whole screen.
    UpperCaseTyping::install(this);
    SelectAllOnEntry::install(m_value);
    SelectAllOnEntry::install(m_searchIssue);
    SelectAllOnEntry::install(m_searchOther);
    // Enter moves date → issue → type → broker → commission type → value → Save.
    auto *chain = new EnterChain(this);
    chain->add(m_date).add(m_issue).add(m_type).add(m_broker).add(m_commType).add(m_value);
    chain->add(ScreenToolBar::button(m_toolBar, "cmdSave"));
}

void BrokerageScreen::fillRuleList()
{
    m_model->setRows(m_store.list());
}

void BrokerageScreen::showNextNumber()
{
    m_srNo->setText(QString::number(m_store.nextNumber()));
}

void BrokerageScreen::chooseType()
{
    // With no type chosen, the store is asked for an empty type.
    const QString type = m_type->currentIndex() < 0 ? QString() : m_type->currentText();
    try {
        // The brokers are read before the list is cleared, so a failed read leaves the old list in
        // place.
        const QList<BrokerChoice> brokers = m_store.brokers(type);
        m_broker->clear();
        for (const BrokerChoice &broker : brokers)
            m_broker->addItem(broker.label, broker.code);
        // No broker is chosen, so chooseBroker empties the broker key.
        m_broker->setCurrentIndex(-1);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmbtype_click"), error);
    }
    // A receivable rule has nothing to share: a "Sharing" left from a payable
    // rule would save a receivable rule that never adds anything.
    chooseCommType();
}

void BrokerageScreen::chooseCommType()
{
    // Also runs when the commission type changes, so picking Sharing on a Receivable rule snaps
    // back to Percent at index 0.
    if (m_type->currentText() == BrokerageRule::Receivable &&
        m_commType->currentText() == BrokerageRule::Sharing)
        m_commType->setCurrentIndex(0);
}

void BrokerageScreen::chooseIssue()
{
    // The key is emptied first, so no choice, no match or a failed lookup all leave it empty,
    // which readEntry reads as no key.
    m_issueKey->clear();
    if (m_issue->currentIndex() < 0)
        return;
    try {
        // An issue name with no key leaves the box empty.
        if (const auto key = m_store.issueKey(m_issue->currentText()))
            m_issueKey->setText(QString::number(*key));
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmbfname_click"), error);
    }
}

void BrokerageScreen::chooseBroker()
{
    m_brokerKey->clear();
    if (m_broker->currentIndex() < 0)
        return;
    // The list carries each broker's code: two brokers of one name stay two.
    m_brokerKey->setText(QString::number(m_broker->currentData().toInt()));
}

BrokerageRuleEntry BrokerageScreen::readEntry() const
{
    // Empty or non-numeric text gives no key: "" gives nullopt, and "17" gives 17.
    auto key = [](const QLineEdit *box) -> std::optional<int> {
        bool ok = false;
        const int value = box->text().toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    };
    // A combo with nothing chosen reads as an empty string rather than any leftover text.
    auto choice = [](const QComboBox *list) {
        return list->currentIndex() < 0 ? QString() : list->currentText();
    };
    // The order follows BrokerageRuleEntry: date, issue key, type, broker key, commission type,
    // value text.
    return {m_date->maskedText(), key(m_issueKey),    choice(m_type),
            key(m_brokerKey),     choice(m_commType), m_value->text()};
}

// Moves focus to the field a failed check names.
void BrokerageScreen::focusField(BrokerageRuleField field)
{
    switch (field) {
    case BrokerageRuleField::Date: m_date->setFocus(); break;
    case BrokerageRuleField::Issue: m_issue->setFocus(); break;
    case BrokerageRuleField::Type: m_type->setFocus(); break;
    case BrokerageRuleField::Broker: m_broker->setFocus(); break;
    case BrokerageRuleField::CommType: m_commType->setFocus(); break;
    case BrokerageRuleField::Value: m_value->setFocus(); break;
    }
}

void BrokerageScreen::save()
{
    const BrokerageRuleEntry entry = readEntry();
    // A failed check shows its message, moves focus to the field at fault, and saves nothing.
    if (const auto failure = BrokerageRuleChecks::check(entry)) {
        messages().error(failure->message);
        focusField(failure->field);
        return;
    }
    try {
        BrokerageRule rule;
        // The date is parsed with the same format the date box is filled with.
        rule.dt = QDate::fromString(entry.date, BrokerageRuleChecks::DateFormat);
        rule.issue = *entry.issue;
        rule.broker = *entry.broker;
        rule.type = entry.type;
        rule.commType = entry.commType;
        // Only the leading number of the value text is stored.
        rule.val = BrokerageRuleChecks::leadingNumber(entry.value);
        // A loaded rule is updated under its own number; otherwise a new rule is added.
        if (m_loaded) {
            rule.srNo = *m_loaded;
            // The rule as read is passed too, so the store can compare it with what is in the
            // database. Executed and Duplicate keep the form as typed; Missing throws to the catch
            // below.
            switch (m_store.update(rule, m_asRead)) {
            case BrokerageRuleStore::Outcome::Executed: messages().warning(ExecutedEditText); return;
            case BrokerageRuleStore::Outcome::Duplicate: messages().warning(ExistsText); return;
            case BrokerageRuleStore::Outcome::Missing:
                throw QuorvaneError(ErrorNumber::InvalidArgument, SaveLabel,
                                    tr("The brokerage rule %1 no longer exists.").arg(rule.srNo));
            // Any other outcome is taken as a successful update.
            default: break;
            }
            messages().information(RecordMessages::Updated);
        } else {
            // Only the Duplicate outcome stops an add.
            if (m_store.add(rule) == BrokerageRuleStore::Outcome::Duplicate) {
                messages().warning(ExistsText);
                return;
            }
            messages().information(RecordMessages::Saved);
        }
        // The list is refilled before clearForm puts the screen back in add mode.
        fillRuleList();
        clearForm();
    } catch (const QuorvaneError &error) {
        messages().failure(SaveLabel, error);
    }
}

void BrokerageScreen::deleteRule()
{
    // Delete works only on a loaded rule.
    if (!m_loaded) {
        messages().warning(SelectFirstText);
        return;
    }
    try {
        // An executed rule is refused before the question is asked. A rule that is no longer found
        // goes on to the question.
        const std::optional<BrokerageRule> rule = m_store.find(*m_loaded);
        if (rule && rule->isExecuted()) {
            messages().warning(ExecutedDeleteText);
            return;
        }
        if (!messages().ask(DeleteQuestion))
            return;
        // The outcome of remove is checked for Executed as well.
        if (m_store.remove(*m_loaded) == BrokerageRuleStore::Outcome::Executed) {
            messages().warning(ExecutedDeleteText);
            return;
        }
        setMode(false);
        messages().information(RecordMessages::Deleted);
        fillRuleList();
        clearForm();
    } catch (const QuorvaneError &error) {
        messages().failure(ToolBarLabel, error);
    }
}

// Toolbar Cancel, and after a save or a delete: an empty form for a new rule.
// The date keeps its value.
void BrokerageScreen::clearForm()
{
    for (QLineEdit *box : {m_srNo, m_value, m_issueKey, m_brokerKey, m_searchIssue, m_searchOther}) {
        // Blocking signals keeps the emptied search boxes from running search().
        const QSignalBlocker quiet(box);
        box->clear();
    }
    m_issue->setCurrentIndex(-1);
    // The type stays: clearing it would empty the broker list, and the next
    // rule is most often of the same type.
    m_broker->setCurrentIndex(-1);
    m_commType->setCurrentIndex(-1);
    // The date box gets focus because the next rule starts there.
    m_date->setFocus();
    setMode(false);
    // A failed number read is reported, but the form is still cleared and marked clean.
    try {
        showNextNumber();
    } catch (const QuorvaneError &error) {
        messages().failure(ToolBarLabel, error);
    }
    m_unsaved->markClean();
}

// Another rule chosen from the list: what was typed is saved or dropped
// first, as the clerk says. The save refills the list, so the rule is found
// again by its number.
void BrokerageScreen::pickRule(int row)
{
    // Rows outside the model are ignored.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const int picked = m_model->rowAt(row).rule.srNo;
    // If the clerk chooses to stay, nothing is loaded.
    if (!m_unsaved->allowLeave(windowTitle(), [this] { save(); }))
        return;
    // If the picked number is no longer in the list, nothing is loaded.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->rowAt(r).rule.srNo == picked) {
            loadRule(r);
            return;
        }
    }
}

void BrokerageScreen::closeEvent(QCloseEvent *event)
{
    if (!m_unsaved->allowLeave(windowTitle(), [this] { save(); })) {
        // Ignoring the event keeps the window open with what was typed.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void BrokerageScreen::loadRule(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const BrokerageRuleRow r = m_model->rowAt(row);
    // The issue is found by name; the hidden key is then set from the rule itself below.
    m_issue->setCurrentIndex(m_issue->findText(r.issueName));
    m_date->setMaskedText(r.rule.dt.toString(BrokerageRuleChecks::DateFormat));
    m_type->setCurrentIndex(m_type->findText(r.rule.type)); // refills the broker list first
    // The broker is found by its code in the item data, not by its name.
    m_broker->setCurrentIndex(m_broker->findData(r.rule.broker));
    m_commType->setCurrentIndex(m_commType->findText(r.rule.commType));
    // The value comes from the model's shown cell text.
    m_value->setText(m_model->cell(row, BrokerageRuleModel::Value));
    m_srNo->setText(QString::number(r.rule.srNo));
    // The rule's own keys, even where two issues or brokers share a name.
    m_issueKey->setText(QString::number(r.rule.issue));
    m_brokerKey->setText(QString::number(r.rule.broker));
    // m_loaded is set after the fields, and markClean runs last, so the programmatic changes above
    // do not count as edits.
    m_loaded = r.rule.srNo;
    // A copy of the rule as read, passed to update on save.
    m_asRead = r.rule;
    setMode(true);
    m_date->setFocus();
    m_unsaved->markClean();
}

void BrokerageScreen::setMode(bool editing)
{
    // Add mode forgets the loaded rule; edit mode leaves m_loaded as loadRule set it.
    if (!editing)
        m_loaded.reset();
    // The list is disabled while editing, so a loaded rule must be saved, deleted or cancelled
    // before another can be picked.
    m_list->setEnabled(!editing);
    m_mode->setMode(editing ? ModeLabel::Mode::Edit : ModeLabel::Mode::AddNew);
}

void BrokerageScreen::search(int box, const QString &text)
{
    // Without a match, the selection stays as it was.
    const int row = m_model->findRow(box, text);
    if (row < 0)
        return;
    m_list->selectRow(row);
    m_list->scrollTo(m_model->index(row, 0));
}

void BrokerageScreen::showPanel()
{
    try {
        // The rows are read first; on failure the panel stays hidden and nothing is disabled.
        m_panel->setRows(BrokerageCalculation::rows(m_db));
    } catch (const QuorvaneError &error) {
        messages().failure(ToolBarLabel, error);
        return;
    }
    // Everything else is disabled, so only the panel takes input while it is open.
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_toolBar, m_details, m_searchIssue, m_searchOther, m_list})
        w->setEnabled(false);
    m_panel->show();
    m_panel->raise();
    m_panel->focusList();
}

void BrokerageScreen::closePanel()
{
    m_panel->hide();
    // The list is left out here because it follows edit mode: it stays disabled while a rule is
    // loaded.
    for (QWidget *w : std::initializer_list<QWidget *>{m_toolBar, m_details, m_searchIssue, m_searchOther})
        w->setEnabled(true);
    m_list->setEnabled(!isEditing());
    m_date->setFocus();
}

// "&OK": the ticked rules as one transaction. What it did is shown once it
// has committed, so no rule is reported as calculated that a later failure
// took back.
void BrokerageScreen::calculate()
{
    // The ticked rows are read before apply, and the same list feeds the summary.
    const QList<BrokerageCalculation::Row> ticked = m_panel->tickedRows();
    QList<BrokerageCalculation::Message> said;
    try {
        const BusyCursor busy(this, tr("Calculating brokerage"));
        // A failure marks nothing and returns before closePanel, so the panel stays open with its
        // ticks.
        said = BrokerageCalculation::apply(m_db, ticked);
    } catch (const QuorvaneError &error) {
        messages().failure(ToolBarLabel, error);
        return;
    }
    // One box for the whole run, a line per rule, in place of a box to
    // acknowledge for every rule.
    bool allCalculated = true;
    for (const BrokerageCalculation::Message &message : std::as_const(said)) {
        // Each Calculated message marks its rule executed in the list; any other kind turns the
        // box into a warning.
        if (message.kind == BrokerageCalculation::Message::Kind::Calculated)
            m_model->markExecuted(message.ruleNo);
        else
            allCalculated = false;
    }
    // When apply says nothing, no box is shown.
    if (!said.isEmpty()) {
        const QString text = BrokerageCalculation::summary(ticked, said);
        if (allCalculated)
            messages().information(text);
        else
            messages().warning(text);
    }
    // The panel closes only after a run that did not throw.
    closePanel();
}
