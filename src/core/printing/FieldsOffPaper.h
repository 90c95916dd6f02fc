#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

class Report;

// The fields of a fitted form that the paper cannot hold: a shown object of
// the details section whose box starts at or past the paper's right or
// bottom edge. Such a field would be lost without a word, so the print
// screen asks before printing and the command line warns.
//
// Two papers count: the report's own, and the page the printer will paint
// on, which is smaller when the printer keeps a paper of its own (a Tabloid
// form on an A4 printer loses its lower half).
namespace FieldsOffPaper {

// Their object names, in the layout's order: those off the report's paper,
// and those off `printerPage` (twips, from the sheet's corner) when given.
QStringList names(const Report &fitted, const std::optional<QSizeF> &printerPage = std::nullopt);

// What the clerk calls those fields: the captions the designer shows on
// them ("Date", "Status [VC]"), never the layout's object names. A name
// that is no field of the catalog is kept as it is.
QStringList captions(const QStringList &names);

// "These fields lie outside the paper: Date, Status [VC]" for a message.
QString describe(const QStringList &captions);

} // namespace FieldsOffPaper
