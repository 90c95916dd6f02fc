#pragma once

#include <QStringList>

namespace MasterSearch {

// The row the search box of a master selects: the first name that, cut to
// as many characters as the search text holds (spaces included), equals the
// trimmed search text, both compared in upper case. -1 when none does or
// when the trimmed text is empty; so a trailing space matches nothing.
int firstMatch(const QStringList &names, const QString &searchText);

} // namespace MasterSearch
