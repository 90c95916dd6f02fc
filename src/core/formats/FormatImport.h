#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>

class LibraryQuestions;

// Takes chosen formats out of the first format library into the main
// database under new serial numbers, asking for another name where a name
// is taken (compared case-blind), and then empties the library: every
// format, ticked or not, since a library is a one-way transfer. A copy of
// the library file is kept first (LibraryBackup), and a failure part way
// leaves the library as it was.
class FormatImport
{
public:
    inline static const QString NothingTicked = QStringLiteral("No Data To Import");
    inline static const QString Question = QStringLiteral("Are You Sure Do You Want To Import Data ?");
    inline static const QString NotInLibrary = QStringLiteral("No Data To Import.");
    inline static const QString Done = QStringLiteral("Import Process Completed");

    // The input box's prompt for a format whose name `name` is taken.
    static QString takenPrompt(const QString &name);
    // The question after a blank answer (or Cancel) for format `name`.
    static QString blankQuestion(const QString &name);
    // The question after an answer that is again a taken name.
    static QString takenAgainQuestion(const QString &answer, const QString &name);

    struct Outcome
    {
        bool completed = false; // the import ran and the library was emptied
        QStringList imported;   // the names stored in the main database
        QStringList skipped;    // library names not imported (the serial number of one gone)
        QString backup;         // the path of the library's copy
    };

    FormatImport(QSqlDatabase main, QSqlDatabase library);

    // Imports the `ticked` library formats, by their serial numbers in the
    // library, in the order given: names may repeat in other capitals, so a
    // name cannot tell them apart. Throws QuorvaneError on a failure: the
    // formats imported by then stay, the library is not emptied.
    Outcome run(const QList<int> &ticked, LibraryQuestions &questions,
                const QDateTime &now = QDateTime::currentDateTime()) const;

private:
    // The name to store format `name` under: itself when it is free, or the
    // user's answer in capitals; nothing when the user skips it.
    std::optional<QString> freeName(const QString &name, LibraryQuestions &questions) const;

    QSqlDatabase m_main;
    QSqlDatabase m_library;
};
