#include "ui/clients/MaskedDateBox.h"

#include "core/clients/MaskedDate.h"

#include <QKeyEvent>

MaskedDateBox::MaskedDateBox(QWidget *parent)
    : QLineEdit(parent)
{
    // '0' takes a digit or stays blank, so a box may be left half typed and
    // the checks, not the mask, decide what it may hold.
    setInputMask(QStringLiteral("00/00/0000;_"));
}

void MaskedDateBox::setMaskedText(const QString &text)
{
    if (MaskedDate::isEmpty(text))
        clearToMask();
    else
        setText(text);
}

void MaskedDateBox::clearToMask()
{
    clear();
}

bool MaskedDateBox::isEmptyMask() const
{
    return MaskedDate::isEmpty(maskedText());
}

void MaskedDateBox::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    if (m_overwriteMarker && cursorPosition() < maskedText().size())
        setSelection(cursorPosition(), 1);
}
