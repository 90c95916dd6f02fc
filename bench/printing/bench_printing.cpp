// The print run's figures: PrintForms of 1,000 clients with a format of all
// 96 fields into a PDF, and the Print Form list of 100,000 clients read and
// put into its model. Targets: 1 ms a form, 300 ms for the list, 200 MB.
#include "core/app/OfficeSetup.h"
#include "core/app/Startup.h"
#include "core/formats/FormatStore.h"
#include "core/printing/PrintClientModel.h"
#include "core/printing/PrintRun.h"
#include "core/printing/PrintSelection.h"
#include "core/report/ReportPainter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <malloc.h>

#include <cstdio>

namespace {

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void addClients(const QSqlDatabase &db, int count)
{
    QSqlDatabase conn = db;
    conn.transaction();
    QSqlQuery q(conn);
    q.exec("INSERT INTO tbl_FamilyMaster VALUES (1, 'FAMILY')");
    q.exec("INSERT INTO tbl_SBMaster VALUES (1, 'SUB BROKER')");
    q.exec("INSERT INTO tbl_SBCodeMaster VALUES (1, 1, 'MAIN', 'BRK-77')");
    q.prepare("INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1, FirstName2, Address, City, PinCode, "
              "Status, DPType, DPID, AccNo, Qty, QtyW, Price, PriceW, PAmt, PAmtW, BName, PDt) "
              "VALUES (?, 1, 1, ?, 'SECOND APPLICANT', '12 MG ROAD, FORT', 'MUMBAI', '400001', "
              "'[IND] Individual(s)', 'National Securities Depository Limited', 'IN300123', '10203040', 150, "
              "'ONE HUNDRED FIFTY ', 0, 'CUT-OFF', 15000, 'FIFTEEN THOUSAND ', 'STATE BANK', '2025-03-05')");
    for (int i = 1; i <= count; ++i) {
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("CLIENT %1").arg((i * 7919) % count, 6, 10, QLatin1Char('0')));
        q.exec();
    }
    conn.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("TUNE")) { mallopt(M_MMAP_THRESHOLD, 32 << 20); mallopt(M_TRIM_THRESHOLD, 128 << 20); }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    OfficeSetup::init(dir.path()); // DEFAULT, current: a row for each of the 96 fields
    const auto session = Startup::start(dir.path(), {4, 0, 0});
    const QSqlDatabase db = session->mainDb();
    // bench_printing [FORMS] [CLIENTS]: fewer for a run under a profiler.
    const int forms = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    const int clients = argc > 2 ? QByteArray(argv[2]).toInt() : 100000;
    addClients(db, clients);
    std::printf("format rows: %lld\n", static_cast<long long>(FormatStore(db).loadCurrent()->rows.size()));

    FormRun run;
    // Spread over the whole table, so the query reads scattered rows.
    const int step = qMax(1, clients / qMax(1, forms));
    for (int i = 1; i <= forms; ++i)
        run.srNos.append(i * step);
    run.date = QDate(2025, 1, 1);
    run.paperName = QStringLiteral("Tabloid");
    run.printMode = 1;
    const QString pdf = dir.filePath(QStringLiteral("forms.pdf"));
    QElapsedTimer timer;
    timer.start();
    const Report report = PrintRun::prepareForms(dir.path(), db, run);
    const qint64 prepared = timer.elapsed();
    const qsizetype pageCount = report.pages().count();
    const qint64 laidOut = timer.elapsed();
    ReportPainter::writePdf(report, pdf);
    const qint64 total = timer.elapsed();
    std::printf("pages: %lld\n", static_cast<long long>(pageCount));
    std::printf("PrintForms, %d forms into a PDF: %lld ms (prepare %lld ms, count %lld ms, lay out and paint %lld ms), "
                "%.3f ms a form\n",
                forms, static_cast<long long>(total), static_cast<long long>(prepared),
                static_cast<long long>(laidOut - prepared), static_cast<long long>(total - laidOut),
                double(total) / forms);

    PrintSelection selection(db);
    PrintClientModel model;
    timer.restart();
    const auto defaults = selection.defaults(QStringLiteral("DEFAULT"));
    model.setRows(selection.allClients(defaults));
    const qint64 listed = timer.elapsed();
    std::printf("Print Form list, %d clients: %lld ms\n", model.total(), static_cast<long long>(listed));
    timer.restart();
    model.setAllTicked(true);
    const QList<PaymentRow> ticked = model.tickedRows();
    std::printf("Select All and read the ticked rows: %lld ms (%lld rows)\n",
                static_cast<long long>(timer.elapsed()), static_cast<long long>(ticked.size()));
    std::printf("peak RSS: %.1f MB\n", double(peakKb()) / 1024.0);
    return 0;
}
