/*
 * Builds the printing test office: a TestOffice whose formats are as at first start, plus one
 * family, one sub-broker and one broker code, all under code 1. addClient ties each client to that
 * family and sub-broker, and addCurrentFormat stores a format through FormatStore.
 */
#include "printing/PrintOffice.h"

#include "core/formats/FormatStore.h"

const QString PrintOffice::Nsdl = QStringLiteral("National Securities Depository Limited");
const QString PrintOffice::Cdsl = QStringLiteral("Central Depository Services (India) Limited");

PrintOffice::PrintOffice()
    : TestOffice(Formats::AsInit)
{
    exec("INSERT INTO tbl_FamilyMaster (FCode, FName) VALUES (1, 'SHARMA FAMILY')");
    exec("INSERT INTO tbl_SBMaster (SBCode, SBName) VALUES (1, 'RAJ SUB BROKER')");
    exec("INSERT INTO tbl_SBCodeMaster (SrNo, SBCode, DesName, BCode) VALUES (1, 1, 'MAIN', 'BRK-77')");
}

void PrintOffice::addClient(int srNo, const QString &firstName, const QMap<QString, QVariant> &values) const
{
    QMap<QString, QVariant> all = {{"SrNo", srNo}, {"SBCode", 1}, {"FCode", 1}, {"FirstName1", firstName}};
    // Keys given in `values` replace the defaults, so a test may set its own SBCode or FCode.
    all.insert(values);
    QStringList columns;
    QVariantList bound;
    // The map iterates in key order, keeping each column beside its bound value; values {PanNo}
    // yield FCode, FirstName1, PanNo, SBCode, SrNo.
    for (auto it = all.begin(); it != all.end(); ++it) {
        columns << it.key();
        bound << it.value();
    }
    exec(QStringLiteral("INSERT INTO tbl_Record (%1) VALUES (%2)")
             .arg(columns.join(','), QStringList(columns.size(), "?").join(',')),
         bound);
}

void PrintOffice::addCurrentFormat(const QString &name, double top, double left,
                                   const QList<FieldRow> &rows) const
{
    FormatStore store(db());
    Format format;
    format.header.name = name;
    format.header.topMargin = top;
    format.header.leftMargin = left;
    format.rows = rows;
    store.create(format);
    store.markCurrent(name);
}
