/*
 * Builds the import prompts and runs an import of ticked library formats into the main database,
 * talking to the user only through the LibraryQuestions callbacks. For each ticked library serial
 * number, run reads the header, lets freeName settle a name not yet taken in the main database,
 * stores the header and rows under a new serial number and attaches any carried scan. The library
 * is copied before anything changes and emptied only after the last ticked format, and neither
 * step happens when the library is read-only. Each format is committed to the main database before
 * the next name is checked, so a name chosen earlier in one run counts as taken for later formats.
 */
#include "core/formats/FormatImport.h"

#include "core/data/Database.h"
#include "core/formats/BackdropStore.h"
#include "core/formats/FormatLibrary.h"
#include "core/formats/FormatStore.h"
#include "core/formats/LibraryBackup.h"
#include "core/formats/LibraryQuestions.h"

namespace {

// Each two-line prompt is joined by this CR LF break.
const QString kLineBreak = QStringLiteral("\r\n");

} // namespace

QString FormatImport::takenPrompt(const QString &name)
{
    return QStringLiteral("Form Name ' ") + name + QStringLiteral(" ' is Already Exist.") + kLineBreak +
           QStringLiteral("Please Enter Different Form Name.");
}

QString FormatImport::blankQuestion(const QString &name)
{
    return QStringLiteral("You Have Not Entered Format Name.") + kLineBreak +
           QStringLiteral("Do You Want To Import ' ") + name + QStringLiteral(" ' Form Format ?");
}

QString FormatImport::takenAgainQuestion(const QString &answer, const QString &name)
{
    return QStringLiteral("' ") + answer + QStringLiteral(" ' Forom Format Already Exist.") + kLineBreak +
           QStringLiteral("Do You Want To Import ' ") + name + QStringLiteral(" ' Form Format ?");
}

FormatImport::FormatImport(QSqlDatabase main, QSqlDatabase library)
    : m_main(std::move(main))
    , m_library(std::move(library))
{}

std::optional<QString> FormatImport::freeName(const QString &name, LibraryQuestions &questions) const
{
    const FormatStore store(m_main);
    // A free name is kept exactly as the library spells it, capitals included; only a typed answer
    // is turned into capitals.
    if (!store.findByName(name))
        return name;
    for (;;) {
        // Cancel yields nothing, which reads as an empty answer, so it leads to the blank question
        // just as a blank entry does; spaces around a typed name are dropped.
        const QString answer = questions.askName(takenPrompt(name)).value_or(QString()).trimmed();
        if (answer.isEmpty()) {
            // Yes asks for a name again; No skips this format.
            if (!questions.confirm(blankQuestion(name)))
                return std::nullopt;
        } else if (store.findByName(answer)) {
            if (!questions.confirm(takenAgainQuestion(answer, name)))
                return std::nullopt;
        } else {
            // Example: the answer " inv 2 " is trimmed to "inv 2", found free (compared
            // case-blind), and stored as "INV 2".
            return answer.toUpper();
        }
    }
}

FormatImport::Outcome FormatImport::run(const QList<int> &ticked, LibraryQuestions &questions,
                                        const QDateTime &now) const
{
    Outcome outcome;
    // With nothing ticked, no backup is made and completed stays false.
    if (ticked.isEmpty()) {
        questions.refuse(NothingTicked);
        return outcome;
    }
    if (!questions.confirm(Question))
        return outcome;

    FormatLibrary library(m_library);
    // A library outside the office (named in Config.ini) is only read: it is
    // someone else's file, neither copied beside itself nor emptied.
    const bool onlyRead = Database::isReadOnly(m_library);
    // The copy comes before anything changes, so that a failed copy changes
    // nothing and every later step has it behind it.
    if (!onlyRead)
        outcome.backup = LibraryBackup::copy(m_library, now);

    // Read once: the library is not written until every ticked format has been handled.
    const FormatLibrary::Layout layout = library.layout();
    FormatStore store(m_main);
    for (const int srNo : ticked) {
        const auto header = library.header(srNo);
        if (!header) {
            // A serial number gone from the library has no name to show, so it is listed by
            // number.
            questions.refuse(NotInLibrary);
            outcome.skipped << QString::number(srNo);
            continue;
        }
        const auto storedName = freeName(header->name, questions);
        if (!storedName) {
            outcome.skipped << header->name;
            continue;
        }
        FormatHeader newHeader = *header;
        newHeader.name = *storedName;
        // Only the name and margins go into the new header; the current mark, quantity and amount
        // are not carried.
        const int newSrNo = store.createFromStored(newHeader, library.rows(header->srNo, layout));
        if (const auto backdrop = library.backdrop(header->srNo)) {
            const BackdropScan scan = BackdropScan::fromBytes(backdrop->image, header->name);
            // The scan is attached to the new serial number in the main database, keeping the
            // placement and shown flag it had in the library.
            BackdropStore(m_main).attach(newSrNo, scan, backdrop->placement, backdrop->shown);
        }
        outcome.imported << *storedName;
    }

    // Every library format is deleted, ticked, skipped or missing; a throw before this point
    // leaves the library full.
    if (!onlyRead)
        library.empty();
    outcome.completed = true;
    questions.inform(Done);
    return outcome;
}
