#pragma once

#include "core/formats/BackdropPlacement.h"
#include "core/formats/FormatHeader.h"
#include "core/formats/StoredFieldRow.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <optional>

// A format library: a database file that holds nothing but format headers
// (`tbl_Format`: `SrNo`, `FName`, `mTop`, `mLeft`) and their field rows
// (`tbl_FormatDetail`), to pass formats between offices. The field rows are
// in the stored layout (sixteen encoded columns, owned through `fld7`) or in
// the plain layout of the older program and the second library (`SrNo`,
// `FieldName`, `mLeft`, `mTop`, `mWidth`, `CanGrow`, `mChar`, `Visible`).
// A library format keeps the serial number it had where it was exported.
class FormatLibrary
{
public:
    enum class Layout { Stored, Plain };

    // One format as it is written into a library: header and encoded rows.
    struct Entry
    {
        FormatHeader header;
        QList<StoredFieldRow::Columns> rows;
    };

    // The scan a format's designer lays under its fields, carried whole in
    // the library (`tbl_Backdrop`, made when a library first carries one;
    // a library without it carries none). Its placement reads as in the
    // office that exported it.
    struct Backdrop
    {
        BackdropPlacement placement;
        bool shown = true;
        QByteArray image; // the file's bytes, PNG or JPEG
    };

    explicit FormatLibrary(QSqlDatabase db);

    // How the field rows are kept: plain when the table holds rows and its
    // first column is not `fld1`.
    Layout layout() const;

    // One format of the library as a list shows it.
    struct Listed
    {
        int srNo = 0;
        QString name;
    };

    // Every format name, sorted case-blind.
    QStringList names() const;
    // Every format, sorted as `names`. Two formats may share a name, even in
    // other capitals: the serial number tells them apart.
    QList<Listed> formats() const;
    // The header of the format `name` (compared case-blind), or nothing.
    std::optional<FormatHeader> header(const QString &name) const;
    // The header of the library format with serial number `srNo`, or nothing.
    std::optional<FormatHeader> header(int srNo) const;
    // The field rows of library format `srNo` in the stored form, whatever
    // the layout they are kept in; their owner is still `srNo`.
    QList<StoredFieldRow::Columns> rows(int srNo, Layout layout) const;
    // The scan carried for library format `srNo`, or nothing.
    std::optional<Backdrop> backdrop(int srNo) const;

    // Replaces everything the library holds by `entries`, their field rows
    // written in `layout`, as one transaction: afterwards the library holds
    // either all of `entries` or what it held before. The current mark,
    // quantity and amount are not written. `backdrops`, by the entries'
    // serial numbers, go with them into a library in the stored layout; the
    // plain layout is the older program's, which knows none.
    void replaceContents(const QList<Entry> &entries, Layout layout, const QHash<int, Backdrop> &backdrops = {});
    // Deletes every header and field row, as one transaction.
    void empty();

    QSqlDatabase database() const { return m_db; }

private:
    static std::optional<FormatHeader> firstHeader(QSqlQuery query);

    QSqlDatabase m_db;
};
