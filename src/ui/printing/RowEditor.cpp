/*
 * A strip of boxes laid over one row of a list that edits that row's payment values and steps
 * through them with Enter. open fills the boxes from a PaymentRow and the issue defaults. place
 * sizes the strip and each box to the list's columns. The event filter installed on every box
 * turns Enter into a step of enter() and Esc into a hide plus cancelled. Enter in the bank box
 * runs finish, which checks the date, asks the apply-to-all question and emits finished with the
 * row index and the collected values.
 */
#include "ui/printing/RowEditor.h"

#include "core/clients/MaskedDate.h"
#include "core/printing/PaymentDetails.h"
#include "core/printing/RowEditorRules.h"
#include "ui/app/MessageService.h"
#include "ui/app/SelectAllOnEntry.h"
#include "ui/clients/MaskedDateBox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

const QString RowEditor::InvalidDateText = QStringLiteral("You Must Enter Valid Date...");
const QString RowEditor::ApplyToAllQuestion =
    QStringLiteral("Do you want to apply same Qty,Price and Amount to all selected client?");

RowEditor::RowEditor(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fraEditor"));
    auto box = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        // The editor filters each box's events, so it sees Enter and Esc before the box does.
        edit->installEventFilter(this);
        return edit;
    };
    m_name = box("txtName");
    // The name is only shown: it is read-only and never takes focus, so Enter never lands in it.
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    m_qty = box("txtQty");
    m_price = box("txtPrice");
    m_amount = box("txtAmount");
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cmbType"));
    // The list holds just these two entries, and open looks up the row's type among them.
    m_type->addItems({QStringLiteral("Cheq."), QStringLiteral("D.D.")});
    m_type->installEventFilter(this);
    m_number = box("txtNumber");
    // The client screen's date box: digits fill the mask "__/__/____" from
    // where the caret is, each replacing the one it lands on.
    m_date = new MaskedDateBox(this);
    m_date->setObjectName(QStringLiteral("mskDate"));
    m_date->setOverwriteMarker(true);
    m_date->installEventFilter(this);
    m_bank = box("txtBank");
    for (QLineEdit *e : {m_qty, m_price, m_amount, m_number, m_bank})
        SelectAllOnEntry::install(e);
    // The strip stays hidden until open places values in it.
    hide();
}

void RowEditor::open(int row, const PaymentRow &values, const PrintSelection::IssueDefaults &defaults)
{
    m_row = row;
    // The defaults are kept for the amount worked out when Enter is pressed in the quantity box.
    m_defaults = defaults;
    m_name->setText(values.name);
    m_qty->setText(values.qty);
    m_price->setText(values.price);
    m_amount->setText(values.amount);
    // The row's own instrument and date, none when it has none: keeping what
    // the previous row showed would copy its cheque details into this row
    // as Enter is pressed through it.
    m_type->setCurrentIndex(m_type->findText(values.type));
    m_number->setText(values.number);
    m_date->setMaskedText(values.date);
    m_bank->setText(values.bank);
    // Both boxes are enabled again because the previous row's price step may have disabled the
    // amount box.
    m_qty->setEnabled(true);
    m_amount->setEnabled(true);
    show();
    raise();
    m_qty->setFocus();
    m_qty->selectAll();
}

void RowEditor::place(int top, int height, const QList<std::pair<int, int>> &columns)
{
    const QList<QWidget *> boxes = {m_name, m_qty, m_price, m_amount, m_type, m_number, m_date, m_bank};
    // The strip runs from the first column's left edge to the furthest right edge. For example,
    // columns (10,100) and (110,50) give left 10, right 160 and width 150, and place the second
    // box at x 100 inside the strip. With no columns the strip is 1 pixel wide at x 0.
    int left = columns.isEmpty() ? 0 : columns.first().first;
    int right = left;
    for (const auto &c : columns)
        right = std::max(right, c.first + c.second);
    setGeometry(left, top, std::max(1, right - left), height);
    // Boxes beyond the column count keep their old geometry, and extra columns are ignored.
    for (int i = 0; i < boxes.size() && i < columns.size(); ++i)
        boxes[i]->setGeometry(columns[i].first - left, 0, columns[i].second, height);
}

bool RowEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            hide();
            emit cancelled();
            // Returning true withholds the key from the box. Every other key goes to the base
            // filter.
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Every filtered object is one of the editor's boxes, so the cast holds.
            enter(static_cast<QWidget *>(watched));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RowEditor::enter(QWidget *box)
{
    if (box == m_qty) {
        // A quantity that is not a number keeps the focus where it is, so Enter does nothing until
        // it is corrected.
        if (!PaymentDetails::isNumber(m_qty->text()))
            return;
        // When no amount comes back, the amount box keeps its text.
        if (const auto amount = RowEditorRules::amountForQuantity(m_qty->text(), m_defaults))
            m_amount->setText(*amount);
        m_price->setFocus();
    } else if (box == m_price) {
        if (!PaymentDetails::isNumber(m_price->text()))
            return;
        // afterPrice picks the next box. The Type step carries an amount, which is written in and
        // then locked, so the amount box is skipped.
        const RowEditorRules::PriceStep step = RowEditorRules::afterPrice(m_price->text(), m_qty->text());
        switch (step.next) {
        case RowEditorRules::PriceStep::Type:
            m_amount->setText(*step.amount);
            m_amount->setEnabled(false);
            m_type->setFocus();
            break;
        case RowEditorRules::PriceStep::Quantity:
            m_qty->setEnabled(true);
            m_qty->setFocus();
            break;
        case RowEditorRules::PriceStep::Amount:
            m_amount->setEnabled(true);
            m_amount->setFocus();
            break;
        }
    } else if (box == m_amount) {
        m_type->setFocus();
    } else if (box == m_type) {
        m_number->setFocus();
    } else if (box == m_number) {
        // This goes through focusDate rather than setFocus, so typing starts at the date's first
        // digit.
        focusDate();
    } else if (box == m_date) {
        m_bank->setFocus();
    } else if (box == m_bank) {
        finish();
    }
}

void RowEditor::focusDate()
{
    m_date->setFocus();
    // A box set or cleared in code leaves the caret after the mask, where
    // the mask refuses every digit.
    m_date->home(false);
    // Selecting the first character puts the overwrite marker on the first digit.
    m_date->setSelection(0, 1);
}

void RowEditor::finish()
{
    const QString date = m_date->maskedText();
    // With an unacceptable date the editor stays open on the date box and nothing is emitted.
    if (!MaskedDate::isAcceptable(date)) {
        messages().error(InvalidDateText);
        focusDate();
        return;
    }
    // The answer is asked for before the values are collected and travels as the third argument of
    // finished.
    const bool toAll = messages().ask(ApplyToAllQuestion, MessageService::defaultTitle());
    PaymentRow values;
    values.name = m_name->text();
    values.qty = m_qty->text();
    values.price = m_price->text();
    values.amount = m_amount->text();
    values.type = m_type->currentText();
    values.number = m_number->text();
    // Text that passes isAcceptable but makes no valid date is stored as empty, so only real dates
    // reach the row.
    values.date = MaskedDate::toDate(date).isValid() ? date : QString();
    values.bank = m_bank->text();
    // The editor hides before it emits, so receivers see it closed and can open it again for
    // another row.
    hide();
    emit finished(m_row, values, toAll);
}
