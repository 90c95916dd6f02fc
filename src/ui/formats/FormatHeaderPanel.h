#pragma once

#include "core/formats/EditOutcome.h"
#include "core/formats/FormatEditing.h"
#include "core/formats/FormatHeader.h"
#include "core/formats/HeaderInput.h"

#include <QFrame>

class ModeLabel;
class QComboBox;
class QLineEdit;
class QPushButton;

// `fraHeader`, the header of both format editors: the heading, "Sr.No. :"
// (`txtSrNo`), "Format Name :" (`cmbFName`, the sorted list of formats),
// the mode label (`lblMode`) and, on a second row so that it fits a screen
// 1024 pixels wide, "Top Margine :", "Left Margine :" (`txtTop`, `txtLeft`),
// "Qty :" (`txtQty`) and the amount (`txtAmt`). The designer adds its
// "Se&lect" and "&Change" buttons (`cmdSelect`, `cmdChange`) after the name.
class FormatHeaderPanel : public QFrame
{
    Q_OBJECT
public:
    struct Options
    {
        QString heading;
        QString amountCaption;        // "Amount:" in the grid editor, "Amount :" in the designer
        bool selectButtons = false;   // the designer's "Se&lect" and "&Change"
        int boxWidthTwips = 900;      // the margins
        int valueWidthTwips = 1200;   // quantity and amount
        int bottomMarginTwips = 90;
    };

    FormatHeaderPanel(const Options &options, QWidget *parent);

    QLineEdit *srNoBox() const { return m_srNo; }
    QComboBox *nameBox() const { return m_name; }
    QLineEdit *topBox() const { return m_top; }
    QLineEdit *leftBox() const { return m_left; }
    QLineEdit *quantityBox() const { return m_quantity; }
    QLineEdit *amountBox() const { return m_amount; }
    ModeLabel *modeLabel() const { return m_mode; }
    QPushButton *selectButton() const { return m_select; }
    QPushButton *changeButton() const { return m_change; }

    // The names of the formats, keeping what is typed in the name box.
    void showNames(const QStringList &names);
    void showSerialNumber(int srNo);
    // A stored format's header: number, name, margins, quantity, amount.
    void showHeader(const FormatHeader &header);
    // Name empty, margins, quantity and amount "0".
    void clearValues();
    // The boxes as the user left them, with the loaded format's mark.
    HeaderInput input(bool current) const;
    // Gives the focus to the box of `input`; false for one not on the panel.
    bool focus(FormatInput input) const;

    // A format stored under a new number (Save of a new format, Save As):
    // its number and name shown, and `names` read again into the list.
    void showSaved(int srNo, const QString &name, const QStringList &names);
    // "&Delete" of both editors: the editor's `refusal` when it has one,
    // else the question about the format named in the box; on Yes the
    // format goes and its message is shown. True when it went: the editor
    // then clears itself. Throws QuorvaneError as the store does.
    bool deleteNamed(FormatEditing &rules, const std::optional<EditOutcome> &refusal);

private:
    QLineEdit *m_srNo;
    QComboBox *m_name;
    QPushButton *m_select = nullptr;
    QPushButton *m_change = nullptr;
    QLineEdit *m_top;
    QLineEdit *m_left;
    QLineEdit *m_quantity;
    QLineEdit *m_amount;
    ModeLabel *m_mode;
};
