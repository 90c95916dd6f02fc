#pragma once

#include "core/formats/FieldRow.h"
#include "support/TestOffice.h"

#include <QDate>
#include <QMap>
#include <QVariant>

// A test office for printing: one family, one sub-broker with one broker
// code, and clients added with the columns a test names.
class PrintOffice : public TestOffice
{
public:
    static const QString Nsdl;
    static const QString Cdsl;

    PrintOffice();

    // Adds a client of the family and sub-broker under `srNo`; `values`
    // gives further columns of tbl_Record by name.
    void addClient(int srNo, const QString &firstName, const QMap<QString, QVariant> &values = {}) const;

    // Adds a format with the given margins and marks it the only current one.
    void addCurrentFormat(const QString &name, double top, double left, const QList<FieldRow> &rows) const;
};
