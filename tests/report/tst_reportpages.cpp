// Pages laid out one at a time must be the pages of the whole run: the same
// items, texts and positions, page numbers and page count included.
#include "core/report/Report.h"
#include "core/report/ReportFile.h"

#include <QFile>
#include <QTest>

namespace {

const QString kFixtures = QStringLiteral(REPORT_FIXTURES);

// Three issues, brokers within them, long addresses that wrap: enough rows
// for several pages, with groups breaking pages and bands pushed by growth.
ReportData clients()
{
    ReportData data({"Issue", "Broker", "Name", "Address", "Amt", "Code", "Flag"});
    const char *const issues[] = {"ALPHA CEMENT", "BETA POWER", "GAMMA BANK"};
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        for (int b = 1; b <= 3 + i; ++b) {
            for (int c = 0; c < 9 + 4 * b; ++c, ++n) {
                const QString address = n % 7 == 0 ? QStringLiteral("FLAT %1, SHANTI NIVAS, NEAR THE OLD "
                                                                      "STATION ROAD, SHIVAJI NAGAR")
                                                         .arg(n)
                                                   : QStringLiteral("FLAT %1").arg(n);
                data.addRow({QString::fromLatin1(issues[i]), QStringLiteral("BROKER %1").arg(b),
                             QStringLiteral("CLIENT %1").arg(n, 3, 10, QLatin1Char('0')), address,
                             1000.0 + n * 37.5, QStringLiteral("IN%1").arg(n), n % 5 == 0 ? "Y" : "N"});
            }
        }
    }
    return data;
}

Report pagedReport()
{
    Report report = Report::open(kFixtures + QStringLiteral("/Paged.rpt"));
    report.setDataSource(clients());
    report.setRunDate(QDate(2026, 3, 5));
    report.readRecords();
    return report;
}

QString describe(qsizetype page, const DisplayItem &item)
{
    const char *kind = item.kind == DisplayItem::Kind::Text ? "text" : item.kind == DisplayItem::Kind::Line ? "line" : "box";
    auto n = [](double v) { return QString::number(v, 'f', 2); };
    return QStringLiteral("%1 %2 %3 [%4,%5 %6x%7] @%8,%9 %10 %11 \"%12\"")
        .arg(page + 1)
        .arg(QLatin1String(kind), item.objectName, n(item.rect.x()), n(item.rect.y()), n(item.rect.width()),
             n(item.rect.height()), n(item.baseline.x()), n(item.baseline.y()), item.font.name)
        .arg(item.font.size)
        .arg(item.text);
}

QStringList describe(const RenderedReport &pages)
{
    QStringList lines;
    for (qsizetype p = 0; p < pages.pages.size(); ++p) {
        for (const DisplayItem &item : pages.pages.at(p))
            lines << describe(p, item);
    }
    return lines;
}

} // namespace

class TestReportPages : public QObject
{
    Q_OBJECT

private slots:
    void theLayoutIsTheOneOfTheWholeRun()
    {
        const QStringList laidOut = describe(pagedReport().render());
        QFile golden(kFixtures + QStringLiteral("/Paged.layout"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        const QStringList expected = QString::fromUtf8(golden.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(laidOut.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(laidOut.at(i), expected.at(i));
    }
};

QTEST_MAIN(TestReportPages)
#include "tst_reportpages.moc"
