#include "core/formats/FormatExport.h"

#include "core/formats/BackdropStore.h"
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
    const BackdropStore backdrops(main);
    QList<FormatLibrary::Entry> entries;
    QHash<int, FormatLibrary::Backdrop> scans;
    for (const QString &name : ticked) {
        const auto header = store.findByName(name);
        if (!header)
            continue;
        entries.append({*header, store.storedRows(header->srNo)});
        if (layout != FormatLibrary::Layout::Stored)
            continue;
        if (const auto backdrop = backdrops.find(header->srNo)) {
            // A scan lost from the folder leaves the format to travel without it.
            const QImage readable = backdrops.image(*backdrop);
            if (!readable.isNull())
                scans.insert(header->srNo, {backdrop->placement, backdrop->shown, backdrops.imageBytes(*backdrop)});
        }
    }
    library.replaceContents(entries, layout, scans);
    questions.inform(Done);
    return true;
}

} // namespace FormatExport
