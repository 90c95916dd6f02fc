#include "core/clients/ClientCsvExport.h"

#include "core/clients/ClientCsvImport.h"
#include "core/data/Database.h"
#include "core/data/SqlValues.h"

#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Client export");

bool isBirthDate(int field)
{
    return field >= 10 && field <= 12;
}

void appendField(QByteArray &line, const QByteArray &value)
{
    const bool quoted = value.contains(',') || value.contains('"') || value.contains('\r') || value.contains('\n');
    if (!quoted) {
        line += value;
        return;
    }
    line += '"';
    for (const char c : value) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

QByteArray fieldText(int field, const QVariant &value)
{
    if (value.isNull())
        return {};
    if (isBirthDate(field)) {
        // Stored as ISO text; one that is no date is passed on as it stands,
        // for the import to name rather than for this to hide.
        const QDate date = SqlValues::toDate(value);
        if (date.isValid())
            return date.toString(QStringLiteral("dd/MM/yyyy")).toUtf8();
    }
    return value.toString().toUtf8();
}

} // namespace

namespace ClientCsvExport {

Result write(const QSqlDatabase &db)
{
    QStringList columns;
    for (int i = 0; i < ClientCsvImport::FieldCount; ++i)
        columns << ClientCsvImport::fieldColumn(i);

    Result result;
    result.text = QByteArrayLiteral("\xEF\xBB\xBF") + columns.join(QLatin1Char(',')).toUtf8() + "\r\n";
    // Columns come from the import's fixed list, never from input.
    QSqlQuery query = Database::prepare(
        db, QStringLiteral("SELECT %1 FROM tbl_Record ORDER BY SrNo").arg(columns.join(QStringLiteral(", "))),
        kSource);
    Database::run(query, kSource);
    QByteArray line;
    while (query.next()) {
        line.clear();
        for (int i = 0; i < ClientCsvImport::FieldCount; ++i) {
            if (i > 0)
                line += ',';
            appendField(line, fieldText(i, query.value(i)));
        }
        result.text += line + "\r\n";
        ++result.clients;
    }
    return result;
}

} // namespace ClientCsvExport
