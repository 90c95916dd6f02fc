#pragma once

#include "core/printing/PaymentRow.h"
#include "core/printing/PrintSelection.h"
#include "ui/clients/MaskedDateBox.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

// The row editor of the Print Form screen: one line of boxes laid over a row
// of the client list (name, quantity, price, amount, instrument, number,
// date, bank), moved along by Enter with the screen's rules. Enter in the
// bank box ends the edit with the values; Esc in any box drops them.
class RowEditor : public QWidget
{
    Q_OBJECT
public:
    static const QString InvalidDateText;
    static const QString ApplyToAllQuestion;

    explicit RowEditor(QWidget *parent = nullptr);

    // Takes the row's values (an empty instrument box and the empty date
    // mask when the row has none) and gives the quantity box the focus.
    void open(int row, const PaymentRow &values, const PrintSelection::IssueDefaults &defaults);
    int row() const { return m_row; }

    // Places each box over its column: `columns` are the left edges and
    // widths of the list's columns, in this widget's parent's coordinates.
    void place(int top, int height, const QList<std::pair<int, int>> &columns);

    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *qtyBox() const { return m_qty; }
    QLineEdit *priceBox() const { return m_price; }
    QLineEdit *amountBox() const { return m_amount; }
    QComboBox *typeBox() const { return m_type; }
    QLineEdit *numberBox() const { return m_number; }
    MaskedDateBox *dateBox() const { return m_date; }
    QLineEdit *bankBox() const { return m_bank; }

signals:
    // The edit ended with Enter in the bank box; `toAllTicked` is the
    // answer to the apply-to-all question.
    void finished(int row, const PaymentRow &values, bool toAllTicked);
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enter(QWidget *box);
    void finish();
    // The date is typed from its first digit, whatever the box showed.
    void focusDate();

    int m_row = -1;
    PrintSelection::IssueDefaults m_defaults;
    QLineEdit *m_name;
    QLineEdit *m_qty;
    QLineEdit *m_price;
    QLineEdit *m_amount;
    QComboBox *m_type;
    QLineEdit *m_number;
    MaskedDateBox *m_date;
    QLineEdit *m_bank;
};
