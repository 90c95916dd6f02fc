/*
 * Writes the tab-separated issue details file for a run's payment rows. onRecord() first checks
 * which of the rows' serial numbers still exist in the client records, so rows whose client is no
 * longer there are left out. Each remaining row becomes one line of cleaned cells beneath the
 * heading line. The whole text is then handed to OfficeFiles::writeWhole in one call.
 */
#include "core/printing/IssueDetailsFile.h"

#include "core/common/OfficeFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/printing/PrintClientModel.h"

#include <QDir>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kSource = QStringLiteral("Issue details");

QSet<int> onRecord(const QSqlDatabase &db, const QList<int> &srNos)
{
    // One query per chunk keeps the bound values well inside SQLite's limit.
    constexpr qsizetype chunk = 500;
    // Deduplicating first binds each serial number only once; 1200 distinct numbers make three
    // queries, of 500, 500 and 200 placeholders.
    const QList<int> wanted = QSet<int>(srNos.begin(), srNos.end()).values();
    QSet<int> found;
    for (qsizetype from = 0; from < wanted.size(); from += chunk) {
        const qsizetype n = std::min(chunk, wanted.size() - from);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("SELECT SrNo FROM tbl_Record WHERE SrNo IN (%1)")
                               .arg(QStringList(n, QStringLiteral("?")).join(QLatin1Char(',')))))
            Database::fail(kSource, query.lastError());
        for (qsizetype i = 0; i < n; ++i)
            query.addBindValue(wanted.at(from + i));
        if (!query.exec())
            Database::fail(kSource, query.lastError());
        while (query.next())
            found.insert(query.value(0).toInt());
    }
    return found;
}

// A value on one line of its own column: a tab or line break typed into
// a box would otherwise split the client's line.
QString cell(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        // Each such character becomes one space, so "a\r\nb" turns into "a  b" and the line keeps
        // its count of cells.
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return out;
}

QByteArray line(const QStringList &cells)
{
    return cells.join(QLatin1Char('\t')).toUtf8() + "\r\n";
}

} // namespace

namespace IssueDetailsFile {

QStringList heading()
{
    QStringList out;
    // Leaving out the serial number column leaves the eight headings that match the eight cells
    // write() puts on each line.
    for (int c = 0; c < PrintClientModel::ColumnCount; ++c) {
        if (c != PrintClientModel::SrNo)
            out << PrintClientModel::heading(c);
    }
    return out;
}

int write(const QSqlDatabase &db, const QString &programDir, const QList<PaymentRow> &rows)
{
    QList<int> srNos;
    for (const PaymentRow &r : rows)
        srNos.append(r.srNo);
    const QSet<int> known = onRecord(db, srNos);
    QByteArray text = line(heading());
    int count = 0;
    for (const PaymentRow &r : rows) {
        if (!known.contains(r.srNo))
            continue;
        text += line({cell(r.name), cell(r.qty), cell(r.price), cell(r.amount), cell(r.type), cell(r.number),
                      cell(r.date), cell(r.bank)});
        ++count;
    }
    // With no row on record the file is not touched, so any older file stays as it was.
    if (count == 0)
        return 0;
    const QString path = QDir(programDir).filePath(FileName);
    if (const QString why = OfficeFiles::writeWhole(path, text, true); !why.isEmpty())
        throw QuorvaneError(ErrorNumber::FileNotFound, kSource, why);
    return count;
}

} // namespace IssueDetailsFile
