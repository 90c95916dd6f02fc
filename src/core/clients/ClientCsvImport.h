#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// Adds client records to `tbl_Record` from a comma-separated file prepared
// elsewhere (another office, a spreadsheet). The first line is a header and
// is skipped; every other line is one client of exactly 34 fields, in the
// order of the columns of `fieldColumn`. A line that lacks the first
// applicant's name, the participant's name, the account number, the address
// or the city is skipped. The whole file is one transaction: a refusal on any
// line, a failure of the database or a cancel stores nothing.
//
// The text is UTF-8 when the file is valid UTF-8 (a byte-order mark is
// dropped), otherwise Windows-1252, the code page of the older program.
class ClientCsvImport
{
public:
    static constexpr int FieldCount = 34;
    // The source of refusals and failures, the serial-number failure aside,
    // which carries ClientStore::AutoCodeSource.
    static const QString Source;

    enum class Mode {
        Store,
        DryRun, // reads and checks the whole file, stores nothing
    };

    struct Summary
    {
        QString encoding;    // "UTF-8" or "Windows-1252"
        int clientLines = 0; // lines after the header, blank lines left out
        int imported = 0;    // stored, or that would be stored on a dry run
        QList<int> skipped;  // line numbers of the lines skipped
        int firstSrNo = 0;   // the serial numbers given, 0 when none
        int lastSrNo = 0;
        bool cancelled = false; // the progress asked to stop; nothing stored
    };

    // Told every so many lines: lines done and lines in all (the header left
    // out). Returning false cancels the import.
    using Progress = std::function<bool(qsizetype done, qsizetype total)>;

    explicit ClientCsvImport(QSqlDatabase db);

    // Imports the file at `path`, dating the new rows `today`. Throws
    // QuorvaneError, storing nothing, when the file cannot be read, a line
    // cannot be taken (its description names the line and the field), no
    // serial number is left or the database refuses a row.
    Summary run(const QString &path, Mode mode = Mode::Store, const Progress &progress = {},
                const QDate &today = QDate::currentDate()) const;

    // The column of `tbl_Record` that field `index` fills.
    static QString fieldColumn(int index);

private:
    QSqlDatabase m_db;
};
