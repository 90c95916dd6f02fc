// The issue-wise brokerage report over 100,000 application entries (20
// issues, 40 brokers) into a PDF, as "&OK" and `quorvane-cli report` build
// it. Targets: 3 s in all, 200 MB peak.
#include "BenchServer.h"
#include "PeakMemory.h"
#include "core/app/OfficeSetup.h"
#include "core/app/Startup.h"
#include "core/brokerage/BrokerageReportQuery.h"
#include "core/common/Allocator.h"
#include "core/report/ReportPainter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// One transaction for the whole fill, on a copy of the handle since transaction and commit are not
// const. Makes brokers 1 to 20 Main and 21 to 40 Sub, one issue and one tbl_Brokerage row per
// issue, then count clients and count applications.
void addEntries(const QSqlDatabase &db, int count)
{
    QSqlDatabase conn = db;
    conn.transaction();
    QSqlQuery q(conn);
    // A new office's DEFAULT format would stand beside issue 1.
    q.exec("DELETE FROM tbl_FormatDetail");
    q.exec("DELETE FROM tbl_Format");
    for (int b = 1; b <= 40; ++b) {
        q.prepare("INSERT INTO tbl_MBMaster (MBCode, MBName, Type) VALUES (?, ?, ?)");
        q.addBindValue(b);
        q.addBindValue(QStringLiteral("BROKER %1").arg(b, 2, 10, QLatin1Char('0')));
        q.addBindValue(b <= 20 ? QStringLiteral("Main") : QStringLiteral("Sub"));
        q.exec();
    }
    for (int i = 1; i <= 20; ++i) {
        // One query object alternates between two statements, so each is prepared again on every
        // pass.
        q.prepare("INSERT INTO tbl_Format (SrNo, FName) VALUES (?, ?)");
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("ISSUE %1").arg(i, 2, 10, QLatin1Char('0')));
        q.exec();
        // Issue i's brokerage row has SrNo, Issue and Broker all equal to i, so issues 1 to 20 go
        // to Main brokers 1 to 20.
        q.prepare("INSERT INTO tbl_Brokerage (SrNo, Issue, Broker) VALUES (?, ?, ?)");
        q.addBindValue(i);
        q.addBindValue(i);
        q.addBindValue(i);
        q.exec();
    }
    q.prepare("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (?, ?)");
    for (int i = 1; i <= count; ++i) {
        q.addBindValue(i);
        // Names are scrambled against SrNo: with 100,000 entries, client 1 is CLIENT 007919 and
        // client 13 is CLIENT 002947.
        q.addBindValue(QStringLiteral("CLIENT %1").arg((i * 7919) % count, 6, 10, QLatin1Char('0')));
        q.exec();
    }
    q.prepare(
        "INSERT INTO tbl_Application (SrNo, ISrNo, MBCode, CSrNo, Rate, Qty, AppFormNo, AllotedQty, AmtR, "
        "AmtP, SubBroker) VALUES (?, ?, ?, ?, 125, 100, ?, ?, ?, ?, ?)");
    for (int i = 1; i <= count; ++i) {
        q.addBindValue(i);
        // The issue follows i % 20, the main broker changes every 7 entries, and the sub-broker
        // (21 to 40) also follows i % 20.
        q.addBindValue(1 + i % 20);
        q.addBindValue(1 + (i / 7) % 20);
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("F%1").arg(i, 7, 10, QLatin1Char('0')));
        // Allotted is 0, 50, 100 or 150 by i % 4; AmtR is 1.25 times it and AmtP half of it, or 0
        // when i divides by 3. Entry 5 has 50 allotted, AmtR 62.5 and AmtP 25.
        q.addBindValue(i % 4 * 50);
        q.addBindValue(i % 4 * 50 * 1.25);
        q.addBindValue(i % 3 == 0 ? 0.0 : i % 4 * 50 * 0.5);
        q.addBindValue(21 + i % 20);
        q.exec();
    }
    conn.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    Allocator::keepLargeBlocks(); // as the program does
    // Set before QGuiApplication, which picks its platform when it is constructed, so the PDF is
    // painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    OfficeSetup::init(dir.path());
    const QString serverDatabase = BenchServer::moveToServer(dir.path());
    auto session = Startup::start(dir.path(), {4, 0, 0});
    // bench_brokeragereport [ENTRIES]: fewer for a run under a profiler.
    const int entries = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    addEntries(session->mainDb(), entries);
    // Taken before the report, so the last line can set the report's peak against what filling
    // alone reached.
    const double setupMb = peakRssMb();

    const BrokerageReportDescription &report =
        BrokerageReportDescription::of(BrokerageReportDescription::Kind::IssueWise);
    const BrokerageReportQuery query(session->mainDb());
    QElapsedTimer timer;
    timer.start();
    const Report filled =
        query.prepare(dir.path(), report, {}, {}, QStringLiteral("FIRM"), QStringLiteral("LINE"));
    const qint64 prepared = timer.elapsed();
    // Counted apart, as "page N of M" needs; the PDF then lays out and
    // paints page by page, on two threads.
    const qsizetype pageCount = filled.pages().count();
    const qint64 counted = timer.elapsed();
    ReportPainter::writePdf(filled, dir.filePath(QStringLiteral("report.pdf")));
    const qint64 total = timer.elapsed();
    std::printf("engine: %s\n", BenchServer::engine());
    std::printf("%s, %lld rows, %lld pages into a PDF: %lld ms (query %lld ms, count the pages %lld ms, "
                "lay out and paint %lld ms; target 3000 ms)\n",
                qPrintable(report.reportFile), static_cast<long long>(filled.recordCount()),
                static_cast<long long>(pageCount), static_cast<long long>(total),
                static_cast<long long>(prepared), static_cast<long long>(counted - prepared),
                static_cast<long long>(total - counted));
    std::printf("peak RSS: %.1f MB (%.1f MB after filling the database)\n", peakRssMb(), setupMb);
    // The session goes before drop, so its connection to the server database is closed first.
    session.reset();
    BenchServer::drop(serverDatabase);
    return 0;
}
