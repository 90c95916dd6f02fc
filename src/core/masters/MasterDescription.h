#pragma once

#include "core/data/SerialNumbers.h"
#include "core/masters/MasterKind.h"
#include "core/masters/QuickAdd.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The values of one master entry by column name (`SBCode`, `SBName`, ...).
using MasterValues = QHash<QString, QVariant>;

// Everything that makes one master different from the others: its table and
// key, its fields, grid, checks and guards, and the texts of its screen. The
// four descriptions are fixed; table and column names in the stores' SQL come
// only from here.
struct MasterDescription
{
    enum class FieldKind {
        Key,           // the key column, read-only, proposed by the serial number rule
        Text,          // a text box
        ReadOnlyText,  // a read-only text box set by the screen (the code master's SBCode)
        SubBrokerList, // the drop-down of sub-broker names (not a column)
        TypeList,      // the fixed list "Main", "Sub"
    };

    struct Field
    {
        QString column;  // empty for a field that is not stored
        QString caption; // as the screen shows it
        QString control; // the widget's objectName
        FieldKind kind;
        bool selectAllOnEntry = false;
        bool isNumber = false; // stored as a whole number
    };

    struct Requirement
    {
        QString column;
        QString message;
    };

    // A table that names the entry's key; an entry it names is in use.
    struct Guard
    {
        QString table;
        QString column;
        QStringList lines; // the message, shown joined by line breaks
    };

    // The short labels under which each action reports a failure.
    struct Labels
    {
        QString toolBar = QStringLiteral("cmdbtn_click");
        QString save = QStringLiteral("entry_save");
        QString fillGrid = QStringLiteral("fillgrid");
        QString load = QStringLiteral("flgrid_dblclick");
        QString search = QStringLiteral("txtsearch_change");
        QString fillList = QStringLiteral("fillsbname");
    };

    MasterKind kind;
    QString screenName;     // frmSBMaster, ...
    QString caption;        // the window caption
    QString detailsCaption; // the caption bar of the details frame
    QString searchCaption;  // the caption of the search box
    QString table;
    QString keyColumn;
    SerialKey serialKey;
    QString nameColumn; // the column the search and the name lookups use
    QList<Field> fields;
    // The grid: a select in the table's stored order; its first column is
    // searched and `gridKeyColumn` (from 0) holds the entry's key.
    QString gridQuery;
    int gridKeyColumn = 1;
    QStringList enterChain; // control names; Enter in the last one saves
    QList<Requirement> required;
    QList<Guard> deleteGuards;
    QList<Guard> typeChangeGuards; // broker master: tested when an edit changes `Type`
    QuickAdd::Kind quickAdd = QuickAdd::Kind::None;
    // Where the focus goes after each action (control names).
    QString focusAfterLoad;
    QString focusAfterClear;
    QString focusAfterSave;
    QString focusAfterDelete;
    Labels labels;

    static const MasterDescription &of(MasterKind kind);

    const Field *field(const QString &control) const;
    const Field *fieldForColumn(const QString &column) const;
    // The columns written on save, key first.
    QStringList storedColumns() const;

    // The first required field that is empty after trimming spaces, or none.
    std::optional<Requirement> firstMissing(const MasterValues &values) const;
};
