#include "support/TestOffice.h"

#include "core/app/OfficeSetup.h"
#include "core/app/Startup.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

TestOffice::TestOffice(Formats formats)
    : m_dirPath(m_dir.path())
{
    OfficeSetup::init(m_dirPath);
    m_session = Startup::start(m_dirPath, {4, 0, 0});
    if (formats == Formats::None) {
        exec(QStringLiteral("DELETE FROM tbl_FormatDetail"));
        exec(QStringLiteral("DELETE FROM tbl_Format"));
    }
}

QString TestOffice::path(const QString &fileName) const
{
    return m_session->pathOf(fileName);
}

namespace {

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        qFatal("prepare failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        qFatal("exec failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query;
}

} // namespace

void TestOffice::exec(const QString &sql, const QVariantList &values) const
{
    run(db(), sql, values);
}

QVariant TestOffice::scalar(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query = run(db(), sql, values);
    return query.next() ? query.value(0) : QVariant();
}
