#pragma once

#include "core/formats/FieldRow.h"
#include "core/formats/FormatHeader.h"

#include <QList>

// A format: its header and its field rows, normally one per catalog code
// (96 from the grid editor, 95 from the designer, which has no `SrNo1`).
struct Format
{
    FormatHeader header;
    QList<FieldRow> rows;

    // The row of `code`, compared case-blind; nullptr when there is none.
    const FieldRow *row(QStringView code) const
    {
        for (const FieldRow &r : rows) {
            if (r.code.compare(code, Qt::CaseInsensitive) == 0)
                return &r;
        }
        return nullptr;
    }
};
