/*
 * Lets the user pick an issue and a main broker from two combo boxes, turns each pick into a
 * numeric key kept as text in a hidden line edit, and, once both keys parse, shows the stored
 * application rows for that pair in a table. Picks are followed at once on any index change, and
 * checked on Enter or when the focus leaves a box by Tab or mouse. Add, or Enter on the list,
 * opens a row editor laid over the row; while it is visible the table and both boxes are disabled
 * and the choice handlers return early. The editor's committed or abandoned signal stores or rolls
 * back the row, and closeEditor then gives the controls back.
 */
#include "ui/brokerage/ApplicationScreen.h"

#include "core/app/Session.h"
#include "core/brokerage/ApplicationChecks.h"
#include "core/common/QuorvaneError.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ScreenToolBar.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/Twips.h"
#include "ui/app/UpperCaseTyping.h"
#include "ui/brokerage/ApplicationRowEditor.h"
#include "ui/brokerage/TransferDialog.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

const QString ApplicationScreen::Caption = QStringLiteral("Application Entry");
const QString ApplicationScreen::ChooseIssueText = QStringLiteral("Please Select Issue From List...");
const QString ApplicationScreen::ChooseBrokerText = QStringLiteral("Please Select Main Broker From List...");
const QString ApplicationScreen::DeleteQuestion = QStringLiteral("Are You Sure You Want To Delete Record ?");

namespace {

// Column widths of the list, in twips; the client's serial number is hidden.
constexpr int kColumnTwips[ApplicationListModel::ColumnCount] = {2800, 0,    900,  900,  1200,
                                                                 1200, 1800, 1100, 1100, 1200};

// Only Tab, Backtab and mouse focus losses count as the user leaving a box; any other reason
// returns false, so no check runs. The event must be a focus event, because it is cast without a
// type test.
bool leftByUser(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason;
}

} // namespace

// load runs last because it fills the combo boxes that buildLayout creates.
ApplicationScreen::ApplicationScreen(QSqlDatabase db, QWidget *parent)
    : QWidget(parent)
    , m_store(std::move(db))
    , m_model(new ApplicationListModel(this))
{
    setObjectName(QStringLiteral("frmApplication"));
    setWindowTitle(Caption);
    buildLayout();
    UpperCaseTyping::install(this);
    load();
}

// The screen gets no parent here; it reads the session's main database and takes the main window's
// icon.
QWidget *ApplicationScreen::create(MainWindow &main)
{
    auto *screen = new ApplicationScreen(main.session().mainDb());
    screen->setWindowIcon(main.windowIcon());
    return screen;
}

void ApplicationScreen::buildLayout()
{
    Look::paint(this, Look::Background);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Clicking a button must not run the leave checks of the lists.
    m_toolBar = ScreenToolBar::create(
        this, QStringLiteral("Toolbar1"),
        {
            {"cmdAdd", tr("&Add"), QStyle::SP_FileIcon, [this] { addRow(); }},
            {"cmdDelete", tr("&Delete"), QStyle::SP_TrashIcon, [this] { deleteRow(); }},
            {"cmdExit", tr("E&xit"), QStyle::SP_DialogCloseButton, [this] { ScreenWindow::close(this); }},
        },
        {Qt::TabFocus, 900});
    layout->addWidget(m_toolBar);

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("fraMain"));
    layout->addWidget(body, 1);
    auto *bodyLayout = new QVBoxLayout(body);
    // A margin of 120 twips on every side of the body; the fixed width below counts it twice.
    const int margin = Twips::toPixelsX(120, this);
    bodyLayout->setContentsMargins(margin, margin, margin, margin);

    auto *choice = new QGridLayout;
    m_issue = new QComboBox(body);
    m_issue->setObjectName(QStringLiteral("cmbFname"));
    m_broker = new QComboBox(body);
    m_broker->setObjectName(QStringLiteral("cmbMBName"));
    m_issueNo = new QLineEdit(body);
    m_issueNo->setObjectName(QStringLiteral("txtISrNo"));
    // The hidden key boxes hold the looked-up issue number and broker code as text; chosen()
    // parses them, and empty text means no key.
    m_issueNo->hide();
    m_brokerCode = new QLineEdit(body);
    m_brokerCode->setObjectName(QStringLiteral("txtMBCode"));
    m_brokerCode->hide();
    choice->addWidget(new QLabel(tr("Issue Name :"), body), 0, 0);
    choice->addWidget(m_issue, 0, 1);
    choice->addWidget(new QLabel(tr("Main Broker Name :"), body), 0, 2);
    choice->addWidget(m_broker, 0, 3);
    choice->setColumnStretch(1, 1);
    choice->setColumnStretch(3, 1);
    bodyLayout->addLayout(choice);
    // The filter lets eventFilter run the Enter and focus-out checks of both boxes.
    for (QComboBox *list : {m_issue, m_broker})
        list->installEventFilter(this);
    // However the choice changes (mouse, wheel, typed letters), the list and
    // the chosen keys follow at once: a tool bar button clicked next must
    // never act on the rows of the issue or broker shown before.
    connect(m_issue, &QComboBox::currentIndexChanged, this, [this] { followChoice(m_issue, m_issueNo); });
    connect(m_broker, &QComboBox::currentIndexChanged, this,
            [this] { followChoice(m_broker, m_brokerCode); });

    m_list = new QTableView(body);
    m_list->setObjectName(QStringLiteral("lstView"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->setWordWrap(false);
    // The fixed width adds up every column, the hidden one included at 0:
    // 2800+0+900+900+1200+1200+1800+1100+1100+1200 = 12200 twips, plus 2×120 margin and 400 more,
    // about 12840 twips before rounding.
    int width = 0;
    for (int c = 0; c < ApplicationListModel::ColumnCount; ++c) {
        m_list->setColumnWidth(c, Twips::toPixelsX(kColumnTwips[c], this));
        width += m_list->columnWidth(c);
    }
    m_list->setColumnHidden(ApplicationListModel::CSrNo, true);
    m_list->installEventFilter(this);
    bodyLayout->addWidget(m_list, 1);
    // On scrolling, the editor moves with its row; placeEditor does nothing when no row is being
    // edited.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &ApplicationScreen::placeEditor);
    connect(m_list->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ApplicationScreen::placeEditor);

    m_editor = new ApplicationRowEditor(m_store, body);
    connect(m_editor, &ApplicationRowEditor::committed, this, &ApplicationScreen::commit);
    connect(m_editor, &ApplicationRowEditor::abandoned, this, &ApplicationScreen::abandon);

    // The screen cannot be resized; its height is fixed at 6500 twips.
    setFixedSize(width + 2 * margin + Twips::toPixelsX(400, this), Twips::toPixelsY(6500, this));
}

// If reading the names fails, the message is shown and the boxes keep whatever was added before
// the failure, so the issues may be listed while the brokers are not.
void ApplicationScreen::load()
{
    try {
        QStringList issues = m_store.issueNames();
        issues.sort(Qt::CaseInsensitive);
        m_issue->addItems(issues);
        QStringList brokers = m_store.mainBrokerNames();
        brokers.sort(Qt::CaseInsensitive);
        m_broker->addItems(brokers);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("Form_Load"), error);
    }
    // Adding items to an empty combo box makes the first one current and fires followChoice;
    // setting -1 undoes that, so the user starts with no choice and both key boxes cleared.
    m_issue->setCurrentIndex(-1);
    m_broker->setCurrentIndex(-1);
    // An empty row until an issue and a broker are chosen.
    m_model->setRows({ApplicationRow{}});
    // Focus given to the screen lands in the issue box.
    setFocusProxy(m_issue);
}

bool ApplicationScreen::isEditing() const
{
    return m_editor->isVisible();
}

// Empty or non-numeric text gives nullopt; "42" gives 42.
std::optional<int> ApplicationScreen::chosen(const QLineEdit *box) const
{
    bool ok = false;
    const int value = box->text().toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Returns true while editing, so a focus-out then never blocks. It returns false only when nothing
// is chosen or the lookup fails. A name with no number still passes: its key box is left empty and
// the list is not refilled.
bool ApplicationScreen::chooseIssue()
{
    if (isEditing())
        return true;
    if (m_issue->currentIndex() < 0) {
        messages().error(ChooseIssueText);
        m_issue->setFocus();
        return false;
    }
    try {
        const std::optional<int> issue = m_store.issueNumber(m_issue->currentText());
        m_issueNo->setText(issue ? QString::number(*issue) : QString());
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmbFname_Validate"), error);
        return false;
    }
    // The list is refilled only when the broker is already known; the focus then moves on to the
    // broker box.
    if (chosen(m_brokerCode))
        fillList();
    m_broker->setFocus();
    return true;
}

bool ApplicationScreen::chooseBroker()
{
    if (isEditing())
        return true;
    if (m_broker->currentIndex() < 0) {
        // This message comes from TransferDialog, not from ChooseBrokerText.
        messages().error(TransferDialog::chooseBrokerMessage(m_broker));
        m_broker->setFocus();
        return false;
    }
    try {
        const std::optional<int> broker = m_store.brokerCode(m_broker->currentText());
        m_brokerCode->setText(broker ? QString::number(*broker) : QString());
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmbMBName_Validate"), error);
        return false;
    }
    if (chosen(m_issueNo))
        fillList();
    m_list->setFocus();
    return true;
}

// On a lookup failure the key is cleared, so the list falls back to the empty row instead of
// keeping the rows of the earlier choice.
void ApplicationScreen::followChoice(QComboBox *list, QLineEdit *key)
{
    if (isEditing())
        return;
    try {
        std::optional<int> chosenKey;
        if (list->currentIndex() >= 0)
            chosenKey = list == m_issue ? m_store.issueNumber(list->currentText())
                                        : m_store.brokerCode(list->currentText());
        key->setText(chosenKey ? QString::number(*chosenKey) : QString());
    } catch (const QuorvaneError &error) {
        key->clear();
        messages().failure(
            list == m_issue ? QStringLiteral("cmbFname_Click") : QStringLiteral("cmbMBName_Click"), error);
    }
    if (chosen(m_issueNo) && chosen(m_brokerCode))
        fillList();
    else
        m_model->setRows({ApplicationRow{}});
}

// Both keys must parse, since they are dereferenced without a check. Clearing first means a failed
// read leaves an empty list, not the earlier choice's rows. Selecting the first row gives Enter
// and Delete a current row.
void ApplicationScreen::fillList()
{
    m_model->setRows({});
    try {
        m_model->setRows(m_store.rows(*chosen(m_issueNo), *chosen(m_brokerCode)));
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("fillclientwise"), error);
    }
    if (m_model->total() > 0)
        m_list->selectRow(0);
}

// The clients are fetched before the blank row is appended, so a failure leaves the model
// untouched. The new row always goes at the end, and abandon relies on that.
void ApplicationScreen::addRow()
{
    if (isEditing() || !chosen(m_issueNo) || !chosen(m_brokerCode))
        return;
    QList<ClientChoice> clients;
    try {
        clients = m_store.clientsToOffer(*chosen(m_issueNo));
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdbtn_click"), error);
        return;
    }
    const int row = m_model->appendRow(ApplicationRow{});
    openEditor(row, true, clients);
}

void ApplicationScreen::editSelected()
{
    const QModelIndex current = m_list->currentIndex();
    if (isEditing() || m_model->total() == 0 || !current.isValid())
        return;
    // The empty row shown before a choice is made stands for nothing that
    // could be stored: typing into it would look saved and be lost.
    if (!m_model->row(current.row()).key)
        return;
    openEditor(current.row(), false, {});
}

// placeEditor does nothing unless the editor is visible, so it runs after the editor is opened.
void ApplicationScreen::openEditor(int row, bool isNew, const QList<ClientChoice> &clients)
{
    m_editingRow = row;
    m_list->selectRow(row);
    m_list->scrollTo(m_model->index(row, ApplicationListModel::Name));
    m_editor->open(m_model->row(row), isNew, clients, m_issue->currentText());
    m_list->setEnabled(false);
    // The row belongs to the issue and broker chosen now; neither may change
    // under it.
    m_issue->setEnabled(false);
    m_broker->setEnabled(false);
    placeEditor();
}

// Works out, in the body's coordinates, the top of the edited row and the left edge and width of
// each shown column, skipping the serial column. The first column is moved 10 twips to the right.
// The height is at least the font height plus 8: a row 18 px high with a 13 px font gives max(18,
// 21) = 21.
void ApplicationScreen::placeEditor()
{
    if (!isEditing())
        return;
    QWidget *area = m_editor->parentWidget();
    const QRect rowRect = m_list->visualRect(m_model->index(m_editingRow, ApplicationListModel::Name));
    const QPoint origin = m_list->viewport()->mapTo(area, QPoint(0, rowRect.top()));
    QList<std::pair<int, int>> columns;
    for (int c = 0; c < ApplicationListModel::ColumnCount; ++c) {
        if (c == ApplicationListModel::CSrNo)
            continue;
        const int x = m_list->viewport()->mapTo(area, QPoint(m_list->columnViewportPosition(c), 0)).x();
        columns.append({x, m_list->columnWidth(c)});
    }
    columns.first().first += Twips::toPixelsX(10, this);
    m_editor->place(origin.y(), std::max(rowRect.height(), m_editor->fontMetrics().height() + 8), columns);
}

// index and isNew are read before anything can close the editor. An update gets the model's row as
// last read, before setRow replaces it, so the store can compare against it. An edited row without
// a key is not stored.
void ApplicationScreen::commit(const ApplicationRow &typed)
{
    const int index = m_editingRow;
    const bool isNew = m_editor->isNew();
    ApplicationRow row = typed;
    // The list shows what is stored: an allotment that is not a number is
    // stored as none.
    if (!ApplicationChecks::isNumber(row.allotedQty))
        row.allotedQty.clear();
    try {
        if (isNew)
            row.key = m_store.add(*chosen(m_issueNo), *chosen(m_brokerCode), row);
        else if (row.key)
            m_store.update(*row.key, *chosen(m_issueNo), *chosen(m_brokerCode), row, m_model->row(index));
    } catch (const QuorvaneError &error) {
        // The list keeps showing what is stored, never what failed to store.
        closeEditor();
        if (isNew)
            m_model->removeAt(index);
        messages().failure(QStringLiteral("Hide Frame"), error);
        return;
    }
    // As stored and read back ("0100" is 100 there): the row as read is
    // what the next edit of it is compared with.
    try {
        // If the read-back finds nothing, or fails, the row as typed (with its new key) is shown
        // instead.
        m_model->setRow(index,
                        m_store.row(*row.key, *chosen(m_issueNo), *chosen(m_brokerCode)).value_or(row));
    } catch (const QuorvaneError &) {
        m_model->setRow(index, row);
    }
    closeEditor();
}

// The new row is removed as the last one, because addRow always appends; the new last row is then
// selected.
void ApplicationScreen::abandon()
{
    const bool isNew = m_editor->isNew();
    closeEditor();
    if (isNew) {
        m_model->removeAt(m_model->total() - 1);
        if (m_model->total() > 0)
            m_list->selectRow(m_model->total() - 1);
    }
}

// The focus goes back to the list, so Enter can open the next row.
void ApplicationScreen::closeEditor()
{
    m_editor->hide();
    m_editingRow = -1;
    m_issue->setEnabled(true);
    m_broker->setEnabled(true);
    m_list->setEnabled(true);
    m_list->setFocus();
}

// A row without a key, such as the placeholder, is only dropped from the list. If removing it from
// the store fails, the row stays.
void ApplicationScreen::deleteRow()
{
    const QModelIndex current = m_list->currentIndex();
    if (isEditing() || m_model->total() == 0 || !current.isValid())
        return;
    if (!messages().ask(DeleteQuestion))
        return;
    const int row = current.row();
    try {
        if (const std::optional<int> key = m_model->row(row).key)
            m_store.remove(*key);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdbtn_click"), error);
        return;
    }
    m_model->removeAt(row);
}

bool ApplicationScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the list opens the editor and is consumed; other keys go through unchanged.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            editSelected();
            return true;
        }
        return false;
    }
    if (watched != m_issue && watched != m_broker)
        return QWidget::eventFilter(watched, event);
    const auto check = [this, watched] { return watched == m_issue ? chooseIssue() : chooseBroker(); };
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in a box runs its check and is consumed, so the combo box never handles it too.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            check();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !m_checking && leftByUser(event) &&
               static_cast<QWidget *>(watched)->isVisible()) {
        // (A screen closing with the focus in a list moves it on as Tab
        // does, after it is hidden: that is no choice left unmade.)
        // The box that failed keeps the focus; the one the user went to
        // would otherwise take it back after the message.
        m_checking = true;
        const bool passed = check();
        m_checking = false;
        if (!passed) {
            auto *box = static_cast<QWidget *>(watched);
            // With the box as context, the deferred refocus is dropped if the box is destroyed
            // first.
            QTimer::singleShot(0, box, [box] { box->setFocus(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}
