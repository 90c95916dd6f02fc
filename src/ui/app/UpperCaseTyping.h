#pragma once

#include <QObject>

class QWidget;

// Entry screens store every name and code in capitals: each character typed
// anywhere on the screen reaches its field already upper-cased. Pasted text
// is left as it is; only typing is changed.
//
//     UpperCaseTyping::install(this); // in the screen's constructor
class UpperCaseTyping : public QObject
{
    Q_OBJECT
public:
    // Upper-cases typing in `screen` and every widget inside it, for as long
    // as `screen` lives.
    static UpperCaseTyping *install(QWidget *screen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit UpperCaseTyping(QWidget *screen);

    QWidget *m_screen;
};
