#pragma once

#include "ui/formats/OverlayBox.h"

class QLineEdit;
class QPushButton;

// "Save As :" (`fraSaveAs`): "Enter Format Name :" (`txtSaveAs`) with "&OK"
// (`cmdSaveAsOK`) and "&Cancel" (`cmdSaveAsCancel`). Enter in the name moves
// to "&OK".
class SaveAsBox : public OverlayBox
{
    Q_OBJECT
public:
    explicit SaveAsBox(QWidget *screen);

    QLineEdit *name() const { return m_name; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QLineEdit *m_name;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
