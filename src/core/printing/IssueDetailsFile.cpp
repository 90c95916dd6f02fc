#include "core/printing/IssueDetailsFile.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"

#include <QDir>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Issue details");

int countRecords(const QSqlDatabase &db, const QList<int> &srNos)
{
    // One query per chunk keeps the bound values well inside SQLite's limit.
    constexpr qsizetype chunk = 500;
    const QList<int> wanted = QSet<int>(srNos.begin(), srNos.end()).values();
    int count = 0;
    for (qsizetype from = 0; from < wanted.size(); from += chunk) {
        const qsizetype n = std::min(chunk, wanted.size() - from);
        QSqlQuery query(db);
        if (!query.prepare(QStringLiteral("SELECT count(*) FROM tbl_Record WHERE SrNo IN (%1)")
                               .arg(QStringList(n, QStringLiteral("?")).join(QLatin1Char(',')))))
            Database::fail(kSource, query.lastError());
        for (qsizetype i = 0; i < n; ++i)
            query.addBindValue(wanted.at(from + i));
        if (!query.exec() || !query.next())
            Database::fail(kSource, query.lastError());
        count += query.value(0).toInt();
    }
    return count;
}

} // namespace

namespace IssueDetailsFile {

int write(const QSqlDatabase &db, const QString &programDir, const QList<int> &srNos)
{
    const int count = countRecords(db, srNos);
    if (count == 0)
        return 0;
    const QString path = QDir(programDir).filePath(FileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                            QStringLiteral("\"%1\" cannot be written: %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray line = Line.toLatin1() + "\r\n";
    for (int i = 0; i < count; ++i)
        file.write(line);
    if (!file.commit())
        throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                            QStringLiteral("\"%1\" cannot be written: %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    return count;
}

} // namespace IssueDetailsFile
