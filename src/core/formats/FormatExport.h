#pragma once

#include "core/formats/FormatLibrary.h"

#include <QSqlDatabase>
#include <QStringList>

class LibraryQuestions;

// The grid editor's export of chosen formats of the main database into a
// format library: "Export" to the first library in the stored layout,
// "Export V 2" to the second in the plain layout.
namespace FormatExport {

inline const QString Question = QStringLiteral("Are You Sure You Want To Export This Form ?");
inline const QString Done = QStringLiteral("Form is/are Exported Succesfully");

// With no name ticked, does nothing. Otherwise asks `Question`; on Yes
// replaces the library's whole contents by the ticked formats (in the order
// given; a name no format has any more is passed over), as one
// transaction, and tells `Done`. Returns whether the export was made.
// Throws QuorvaneError, the library left as it was, on a failure.
bool run(const QSqlDatabase &main, FormatLibrary library, FormatLibrary::Layout layout,
         const QStringList &ticked, LibraryQuestions &questions);

} // namespace FormatExport
