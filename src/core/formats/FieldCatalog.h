#pragma once

#include "core/formats/FieldEntry.h"

#include <QString>
#include <QStringView>

#include <span>

// The fixed list of the printable fields of the application form, in catalog
// order: the grid editor shows them in this order, the designer has an
// element for each but `SrNo1`, and the print layout an object for each.
// Codes are compared case-blind: `FCode1`, `Fcode1` and `FCODE1` are one field.
namespace FieldCatalog {

inline constexpr int Size = 96;

// All entries, in catalog order.
std::span<const FieldEntry> entries();

// The entry of `code`, compared case-blind; nullptr for an unknown code.
const FieldEntry *find(QStringView code);
// Catalog position of `code` (0 for the first entry), or -1.
int indexOf(QStringView code);

// The name of the print layout's object for `code`: the code itself, except
// `PINCODE21` for `PinCode12` and `PINCODE31` for `PinCode13`. Empty for an
// unknown code.
QString layoutName(QStringView code);
// The entry a print layout object named `objectName` stands for, compared
// case-blind, with `PINCODE21` read as `PinCode12` and `PINCODE31` as
// `PinCode13`. nullptr when the name is no field's.
const FieldEntry *findByLayoutName(QStringView objectName);

// The name under which the print layout receives the character spacing of a
// box field (`mSpace` for `PinCode11` ...); empty for every other code.
QLatin1String spacingName(QStringView code);

} // namespace FieldCatalog
