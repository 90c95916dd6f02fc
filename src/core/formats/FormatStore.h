#pragma once

#include "core/formats/ElementPlacement.h"
#include "core/formats/Format.h"
#include "core/formats/StoredFieldRow.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>

// The formats of the main database: headers in `tbl_Format`, field rows in
// `tbl_FormatDetail` (owned by a format through the encoded serial number in
// `fld7`), and the designer's working rows in `tbl_TempFormat`. Every field
// value passes through the stored-text codec here; callers see FieldRow.
//
// Format names compare case-blind, as the database compares text, and are
// trimmed of surrounding blanks. No two formats share a name: every write of
// a header refuses (throws) a name another format already has. Every change of several rows is one
// transaction: a failure part way leaves the tables as they were. Failures
// throw QuorvaneError; the caller reports them under its own label.
//
// The save, save-as and delete rules of the editors are FormatEditing's.
class FormatStore
{
public:
    explicit FormatStore(QSqlDatabase db);
    QSqlDatabase database() const { return m_db; }

    // The serial number a new format gets: the largest plus one, 1 at first.
    int nextSerialNumber() const;

    // Every header in the order the database keeps them.
    QList<FormatHeader> headers() const;
    // Every name, sorted case-blind.
    QStringList names() const;
    std::optional<FormatHeader> findByName(const QString &name) const;
    std::optional<FormatHeader> header(int srNo) const;
    // The format the print run uses: of those whose current mark is set
    // (an older office may have several), the lowest serial number.
    std::optional<FormatHeader> current() const;
    // How many formats carry the current mark: 1 in a sound office.
    int currentCount() const;

    // The decoded field rows of format `srNo`, in the order the database
    // returns them. Throws when a stored value does not read.
    QList<FieldRow> fieldRows(int srNo) const;
    // The field rows of format `srNo` as stored, still encoded.
    QList<StoredFieldRow::Columns> storedRows(int srNo) const;
    std::optional<Format> load(const QString &name) const;
    std::optional<Format> loadCurrent() const;

    // Whether a new header carries the issue's quantity and amount; without
    // them both read back as 0.
    enum class IssueValues { Write, Omit };

    // Saves `format` under its own serial number in place of what was stored
    // there (header and every field row), as one unit. The current mark is
    // not the editor's to change: it stays as the database holds it at the
    // moment of saving (the header's own mark counts only when nothing was
    // stored under that number).
    void replace(const Format &format);

    // A stored format as an editor read it, to tell at its save whether
    // another desk saved it in between. The current mark is left out:
    // another screen may set it at any time, and a save keeps the stored one.
    struct Version
    {
        std::optional<FormatHeader> header;
        QList<FieldRow> rows;
        bool operator==(const Version &) const = default;
    };
    Version version(int srNo) const;
    // `replace` for an editor that read the format as `asRead`: when it no
    // longer reads so, nothing is written and a QuorvaneError says
    // RowGuard::ChangedElsewhere.
    void replace(const Format &format, const Version &asRead);
    // Stores `format` as a new format under the next serial number, which it
    // returns. The header's `srNo` is ignored.
    int create(const Format &format, IssueValues issueValues = IssueValues::Write);
    // Stores a new format under the next serial number, which it returns:
    // the header's name and margins (no current mark, quantity or amount)
    // and `rows` as they are encoded, each given the new number as its owner.
    int createFromStored(const FormatHeader &header, QList<StoredFieldRow::Columns> rows);
    // Appends encoded field rows to `tbl_FormatDetail` of `db`, which may be
    // a format library; the caller owns the transaction.
    static void appendStoredRows(const QSqlDatabase &db, const QList<StoredFieldRow::Columns> &rows);
    // Deletes the header and field rows of format `srNo`.
    void remove(int srNo);
    // Clears every current mark and sets the one of the format named `name`.
    // Throws, changing nothing, when no format has that name.
    void markCurrent(const QString &name);

    // The designer's working rows: the encoded field rows of the one format
    // open in the designer.
    void clearWorkingRows();
    // Empties the working rows and copies in the stored rows of format
    // `srNo`, still encoded. Returns how many were copied.
    int loadWorkingRows(int srNo);
    // Empties the working rows and fills them with `rows` under format `srNo`.
    void fillWorkingRows(const QList<FieldRow> &rows, int srNo);
    // Puts `row` in place of the working row of its code (case-blind), or
    // adds it when there is none.
    void replaceWorkingRow(const FieldRow &row, int srNo);
    QList<FieldRow> workingRows() const;
    int workingRowCount() const;

    // The designer's save. Writes each placement into the working row of its
    // code (left, top, height, and the width where one is given), then, if
    // there are working rows, stores `header` with all working rows as the
    // field rows: under `header.srNo` in place of what was there, keeping
    // the current mark stored there as replace() does (`asNew` false), or as
    // a new format under the next serial number (`asNew` true). Returns the
    // serial number stored under, or nothing when there were no working rows
    // and nothing was stored.
    std::optional<int> saveWorkingRows(FormatHeader header, const QList<ElementPlacement> &placements,
                                       bool asNew, const std::optional<Version> &asRead = std::nullopt);

private:
    template <typename Work> void inTransaction(Work &&work);
    // The current mark stored under `srNo`; nothing when no header is.
    std::optional<bool> storedMark(int srNo) const;
    void holdUnchanged(int srNo, const std::optional<Version> &asRead);
    void replace(const Format &format, const std::optional<Version> &asRead);

    QSqlDatabase m_db;
};
