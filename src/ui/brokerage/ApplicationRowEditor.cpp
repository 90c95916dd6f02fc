/*
 * A strip of entry boxes that edits one application row in place over the list. open loads a row
 * and the client list, place lays the boxes over the list's columns, and the EnterChain runs each
 * box's check as Enter moves on. The allotted quantity's check validates the whole row and emits
 * committed with values(); Escape in any filtered box emits abandoned. m_row keeps the row as it
 * was opened, plus the chosen client's serial number, and values() builds on it.
 */
#include "ui/brokerage/ApplicationRowEditor.h"

#include "core/brokerage/ApplicationChecks.h"
#include "core/brokerage/ApplicationStore.h"
#include "core/clients/MaskedDate.h"
#include "core/common/QuorvaneError.h"
#include "ui/app/EnterChain.h"
#include "ui/app/MessageService.h"
#include "ui/app/SelectAllOnEntry.h"
#include "ui/clients/MaskedDateBox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

ApplicationRowEditor::ApplicationRowEditor(ApplicationStore &store, QWidget *parent)
    : QFrame(parent)
    , m_store(store)
    , m_chain(new EnterChain(this))
{
    setObjectName(QStringLiteral("fraRow"));
    // Every plain box gets this frame's Escape filter and select-all on entry; the list and the
    // date box get only the filter.
    auto box = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->installEventFilter(this);
        SelectAllOnEntry::install(edit);
        return edit;
    };
    m_name = box("txtName");
    m_name->setReadOnly(true);
    m_clients = new QComboBox(this);
    m_clients->setObjectName(QStringLiteral("cmbName"));
    m_clients->installEventFilter(this);
    m_clients->hide();
    m_qty = box("txtQty");
    m_rate = box("txtRate");
    m_chNo = box("txtCHNo");
    m_date = new MaskedDateBox(this);
    m_date->setObjectName(QStringLiteral("mskDt"));
    m_date->setOverwriteMarker(true);
    m_date->installEventFilter(this);
    m_bank = box("txtBank");
    m_appFormNo = box("txtAppFormNo");
    m_allotedQty = box("txtAllotedQty");
    m_amount = box("txtAmount");
    m_amount->setReadOnly(true);
    m_amount->setFocusPolicy(Qt::NoFocus);
    m_amount->setText(QStringLiteral("0"));

    // The list takes the name column's place in the chain; the read-only name box and the amount
    // are not in it.
    m_chain->add(m_clients, [this] { return clientChosen(); })
        .add(m_qty, [this] { return quantityEntered(); })
        .add(m_rate, [this] { return ApplicationChecks::rateAccepted(m_rate->text()); })
        .add(m_chNo)
        .add(m_date)
        .add(m_bank)
        .add(m_appFormNo)
        .add(m_allotedQty, [this] { return checkAndCommit(); });

    // The amount is always the rate times the allotment, whichever changed.
    const auto recalculate = [this] {
        m_amount->setText(ApplicationChecks::amountText(m_rate->text(), m_allotedQty->text()));
    };
    connect(m_allotedQty, &QLineEdit::textChanged, this, recalculate);
    connect(m_rate, &QLineEdit::textChanged, this, recalculate);

    QPalette frame = palette();
    frame.setColor(QPalette::Window, QColor(222, 227, 241));
    setPalette(frame);
    // Fills its own background so the list row beneath does not show between the boxes; the editor
    // stays hidden until open.
    setAutoFillBackground(true);
    hide();
}

namespace {

// The plain name of a client of the list, beside its serial number.
constexpr int NameRole = Qt::UserRole + 1;

} // namespace

void ApplicationRowEditor::open(const ApplicationRow &row, bool isNew, const QList<ClientChoice> &clients,
                                const QString &issueName)
{
    m_row = row;
    m_isNew = isNew;
    m_issueName = issueName;
    m_name->setText(row.name);
    m_qty->setText(row.qty);
    m_rate->setText(row.rate);
    m_chNo->setText(row.chequeNo);
    // A row without a date shows the empty mask: a date left over from the
    // row edited before would otherwise be stored with this one.
    m_date->setMaskedText(row.date);
    m_bank->setText(row.bank);
    m_appFormNo->setText(row.appFormNo);
    m_allotedQty->setText(row.allotedQty);
    // Setting the rate and the allotment above may already have fired recalculate. This line
    // overrides that with the stored amount, and only a non-empty allotment recomputes it. A row
    // with no allotment therefore shows its stored amount, or 0.
    m_amount->setText(row.amount.isEmpty() ? QStringLiteral("0") : row.amount);
    if (!row.allotedQty.isEmpty())
        m_amount->setText(ApplicationChecks::amountText(m_rate->text(), m_allotedQty->text()));

    m_clients->clear();
    for (const ClientChoice &client : clients) {
        m_clients->addItem(client.label, client.srNo);
        m_clients->setItemData(m_clients->count() - 1, client.name, NameRole);
    }
    // No item is current, so clientChosen refuses Enter until a client is picked. Each srNo sits
    // in Qt::UserRole, which currentData() reads when no role is given.
    m_clients->setCurrentIndex(-1);
    m_name->setEnabled(!isNew);
    m_clients->setVisible(isNew);
    show();
    raise();
    if (isNew) {
        m_clients->raise();
        m_clients->setFocus();
    } else {
        m_qty->setFocus();
    }
}

void ApplicationRowEditor::place(int top, int height, const QList<std::pair<int, int>> &columns)
{
    const QList<QWidget *> boxes = {m_name, m_qty,       m_rate,       m_chNo,  m_date,
                                    m_bank, m_appFormNo, m_allotedQty, m_amount};
    // The strip spans from the first column's left edge to the furthest right edge and is at least
    // 1 wide. Boxes match columns in order: columns (10,100),(110,50) put the frame at 10 with
    // width 150, the name box at 0 and the quantity box at 100. Boxes beyond the columns given
    // keep their old place, and the list takes the name box's place.
    const int left = columns.isEmpty() ? 0 : columns.first().first;
    int right = left;
    for (const auto &c : columns)
        right = std::max(right, c.first + c.second);
    setGeometry(left, top, std::max(1, right - left), height);
    for (int i = 0; i < boxes.size() && i < columns.size(); ++i)
        boxes[i]->setGeometry(columns[i].first - left, 0, columns[i].second, height);
    m_clients->setGeometry(m_name->geometry());
}

ApplicationRow ApplicationRowEditor::values() const
{
    ApplicationRow row = m_row;
    if (m_isNew)
        row.name = m_clients->currentData(NameRole).toString();
    row.qty = m_qty->text();
    row.rate = m_rate->text();
    row.chequeNo = m_chNo->text();
    const QDate date = MaskedDate::toDate(m_date->maskedText());
    // A date that does not parse becomes empty; a valid one is written back in MaskedDate's own
    // form.
    row.date = date.isValid() ? MaskedDate::fromDate(date) : QString();
    row.bank = m_bank->text();
    row.appFormNo = m_appFormNo->text();
    row.allotedQty = m_allotedQty->text();
    row.amount = m_amount->text();
    return row;
}

bool ApplicationRowEditor::clientChosen()
{
    if (m_clients->currentIndex() < 0)
        return false;
    // currentData() reads Qt::UserRole, the serial number set in open; it is kept in m_row for
    // values().
    m_row.cSrNo = QString::number(m_clients->currentData().toInt());
    return true;
}

bool ApplicationRowEditor::quantityEntered()
{
    if (!ApplicationChecks::isNumber(m_qty->text()))
        return false;
    try {
        const std::optional<double> rate =
            ApplicationChecks::offeredRate(m_amount->text(), m_store.issueRate(m_issueName));
        if (rate)
            m_rate->setText(QString::number(*rate, 'g', 15));
    } catch (const QuorvaneError &error) {
        // A store error is reported, but the quantity still counts as entered; when there is no
        // offered rate, the rate box is left as typed.
        messages().failure(QStringLiteral("txtQty_KeyPress"), error);
    }
    return true;
}

bool ApplicationRowEditor::checkAndCommit()
{
    ApplicationChecks::RowInput input;
    input.qty = m_qty->text();
    input.chequeNo = m_chNo->text();
    input.dateEmpty = m_date->isEmptyMask();
    input.date = MaskedDate::toDate(m_date->maskedText());
    input.bank = m_bank->text();
    input.allotedQty = m_allotedQty->text();
    // A failure moves the focus to the field it names and keeps the editor open.
    if (const std::optional<ApplicationChecks::Failure> failure = ApplicationChecks::check(input)) {
        messages().error(failure->message);
        switch (failure->field) {
        case ApplicationChecks::Field::Quantity: m_qty->setFocus(); break;
        case ApplicationChecks::Field::Date: m_date->setFocus(); break;
        case ApplicationChecks::Field::Bank: m_bank->setFocus(); break;
        case ApplicationChecks::Field::AllotedQty: m_allotedQty->setFocus(); break;
        }
        return false;
    }
    emit committed(values());
    return false;
}

bool ApplicationRowEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Escape is eaten, so the box itself never sees it; every other event goes on as usual.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        emit abandoned();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
