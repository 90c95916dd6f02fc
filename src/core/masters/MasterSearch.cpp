/*
 * Returns the first name whose prefix, as long as the untrimmed search text, equals the trimmed
 * search text in upper case.
 */
#include "core/masters/MasterSearch.h"

namespace MasterSearch {

int firstMatch(const QStringList &names, const QString &searchText)
{
    const QString wanted = searchText.trimmed().toUpper();
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].left(searchText.size()).toUpper() == wanted)
            return i;
    }
    return -1;
}

} // namespace MasterSearch
