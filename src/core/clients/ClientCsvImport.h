#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Adds client records to `tbl_Record` from a comma-separated file prepared
// elsewhere (another office, a spreadsheet). The first line is a header and
// is skipped whatever it holds; every other line is one client of 34 fields,
// in the order of the columns of `fieldColumn`. Some spreadsheets end every
// line with commas: a file whose lines all have the same count of fields
// beyond 34, all of them empty, is taken too. A line that lacks the first
// applicant's name, the participant's name, the account number, the address
// or the city is skipped, and the summary says so. The whole file is one
// transaction: a refusal on any line, a failure of the database or a cancel
// stores nothing.
//
// Nothing is stored wrong or left out silently: a birth date that is not a
// date, a line whose count of fields differs from the file's, a byte that is
// no text of the file's encoding, all refuse the file naming the line.
// Sub-broker and family codes that name no master row are stored, as the
// masters may follow, and listed in the summary.
//
// The text is UTF-8 when the file is valid UTF-8 (a byte-order mark is
// dropped), otherwise Windows-1252 when it holds no UTF-8 at all (see
// CsvEncoding).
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

    struct SkippedLine
    {
        int line = 0;
        QString reason; // "no city", "no address, city"
        bool operator==(const SkippedLine &) const = default;
    };

    enum class Master { SubBroker, Family };

    // A code the file's clients name that has no row in its master.
    struct UnknownCode
    {
        Master master = Master::SubBroker;
        int code = 0;
        int clients = 0;
        // "12 clients name sub-broker code 4, which is not in the Sub-Broker Master"
        QString text() const;
        bool operator==(const UnknownCode &) const = default;
    };

    struct Summary
    {
        QString encoding;    // "UTF-8" or "Windows-1252"
        int clientLines = 0; // lines after the header, blank lines and rows of bare commas left out
        int imported = 0;    // stored, or that would be stored on a dry run
        QList<SkippedLine> skipped;
        int firstSrNo = 0; // the serial numbers given, 0 when none
        int lastSrNo = 0;
        // By master, then code.
        QList<UnknownCode> unknownCodes;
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

    // The skipped lines by reason, one text a reason in the order first met:
    // "no city: 4, 9, 12 to 15".
    static QStringList skippedByReason(const QList<SkippedLine> &skipped);

    // What a clerk is told after an import that went through: the clients
    // added with their serial numbers, every skipped line with its reason,
    // and the codes that are not in the masters. One text a line.
    static QStringList report(const Summary &summary);

private:
    QSqlDatabase m_db;
};
