#pragma once

#include <QString>
#include <QStringList>

class Report;

// The fields of a fitted form that the chosen paper cannot hold: a shown
// object of the details section whose box starts at or past the paper's
// right or bottom edge. Such a field would be lost without a word, so the
// print screen asks before printing and the command line warns.
namespace FieldsOffPaper {

// Their object names, in the layout's order.
QStringList names(const Report &fitted);

// "These fields lie outside the paper: DATE, PAN1" for a message.
QString describe(const QStringList &names);

} // namespace FieldsOffPaper
