#include "core/formats/FormatExport.h"

#include "core/formats/FormatStore.h"
#include "core/formats/LibraryQuestions.h"

namespace FormatExport {

bool run(const QSqlDatabase &main, FormatLibrary library, FormatLibrary::Layout layout,
         const QStringList &ticked, LibraryQuestions &questions)
{
    if (ticked.isEmpty() || !questions.confirm(Question))
        return false;

    // Everything is read before the library is touched, so that a format
    // that does not read leaves the library as it was.
    const FormatStore store(main);
    QList<FormatLibrary::Entry> entries;
    for (const QString &name : ticked) {
        if (const auto header = store.findByName(name))
            entries.append({*header, store.storedRows(header->srNo)});
    }
    library.replaceContents(entries, layout);
    questions.inform(Done);
    return true;
}

} // namespace FormatExport
