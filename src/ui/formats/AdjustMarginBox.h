#pragma once

#include "ui/formats/OverlayBox.h"

class QLineEdit;
class QPushButton;

// "Adjust Margine :" (`fraAdjust`): how far to shift every field, "Top :"
// (`txtAdjTop`) and "Left :" (`txtAdjLeft`) in inches, and the buttons
// "&Increase" (`cmdIncrease`), "&Decrease" (`cmdDecrease`) and "&Cancel"
// (`cmdAdjustCancel`).
class AdjustMarginBox : public OverlayBox
{
    Q_OBJECT
public:
    explicit AdjustMarginBox(QWidget *screen);

    QLineEdit *top() const { return m_top; }
    QLineEdit *left() const { return m_left; }
    QPushButton *increaseButton() const { return m_increase; }
    QPushButton *decreaseButton() const { return m_decrease; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QLineEdit *m_top;
    QLineEdit *m_left;
    QPushButton *m_increase;
    QPushButton *m_decrease;
    QPushButton *m_cancel;
};
