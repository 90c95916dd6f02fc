#pragma once

#include <QObject>

class QWidget;

// Entering a text box selects its whole text, so typing replaces it, however
// the box was entered (Tab, Enter chain, mouse, or a screen moving the focus).
// Works for line edits, editable combo boxes, spin boxes and text edits.
//
//     SelectAllOnEntry::install(ui->txtName);
class SelectAllOnEntry : public QObject
{
    Q_OBJECT
public:
    static SelectAllOnEntry *install(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SelectAllOnEntry(QWidget *box);

    QWidget *m_box;  // the widget that takes the focus
    QWidget *m_text; // the widget that holds the text
};
