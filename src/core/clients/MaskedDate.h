#pragma once

#include <QDate>
#include <QString>

// The date boxes of the client screen show "dd/MM/yyyy" through the mask
// "##/##/####" with "_" as the prompt, so an empty box reads "__/__/____".
namespace MaskedDate {

inline const QString Empty = QStringLiteral("__/__/____");
inline const QString Format = QStringLiteral("dd/MM/yyyy");

// True for the empty mask, and for a box with no digit typed at all.
bool isEmpty(const QString &text);
// The date a fully typed box shows; invalid for anything else (31/02/2001,
// a box with a digit missing, the empty mask).
QDate toDate(const QString &text);
// The box text for a date: "dd/MM/yyyy", or the empty mask for no date.
QString fromDate(const QDate &date);
// What a date box may be left with: nothing typed, or a real date.
bool isAcceptable(const QString &text);

} // namespace MaskedDate
