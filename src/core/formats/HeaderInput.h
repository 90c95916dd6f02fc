#pragma once

#include <QString>

// The header boxes of a format editor as the user left them: texts, checked
// when the format is saved.
struct HeaderInput
{
    QString name;
    QString topMargin;
    QString leftMargin;
    QString quantity; // "Qty :", stored as IRate
    QString amount;   // "Amount:", stored as Comm
    // The loaded format's current mark, as shown. Saving never writes it:
    // the mark stays as the database holds it, and copies start unmarked.
    bool current = false;
};
