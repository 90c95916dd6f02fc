// Renders a 1,000-row tabular report to PDF and prints the time of each
// step and the peak memory. Target: 1 s in all, 150 MB at most.
//
// usage: bench_report [ROWS] [OUTPUT.pdf]

#include "core/common/Allocator.h"
#include "core/report/Report.h"
#include "core/report/ReportPainter.h"
#include "PeakMemory.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Builds a Field object bound to the data column of the same name, 240 twips tall at 20 twips from
// the band's top, so it sits inside the 280-twip details band.
ReportObject column(const QString &name, Length left, Length width,
                    ReportObject::Align align = ReportObject::Align::Left)
{
    ReportObject o;
    o.kind = ReportObject::Kind::Field;
    o.name = name;
    o.columns = {name};
    o.left = left;
    o.top = Length::twips(20);
    o.width = width;
    o.height = Length::twips(240);
    o.align = align;
    o.font.size = 9;
    return o;
}

ReportDefinition tabular()
{
    ReportDefinition d;
    d.page.paper = 9;
    const Length half = Length::inches(0.5);
    d.page.margins = {half, half, half, half};
    d.title = QStringLiteral("Issue Wise Brokerage Report");

    ReportObject title;
    title.kind = ReportObject::Kind::Special;
    title.special = ReportObject::Special::Title;
    title.width = Length::twips(9000);
    title.height = Length::twips(360);
    title.font.size = 14;
    title.font.bold = true;
    // Copies the title so the page number keeps its Special kind, top and 360-twip height; bold is
    // switched back off because the copy inherits it from the title.
    ReportObject page = title;
    page.special = ReportObject::Special::PageNumber;
    page.left = Length::twips(9500);
    page.width = Length::twips(800);
    page.font.size = 9;
    page.font.bold = false;
    page.align = ReportObject::Align::Right;
    d.pageHeader.height = Length::twips(500);
    d.pageHeader.objects = {title, page};

    const auto twips = [](double n) { return Length::twips(n); };
    d.details.height = twips(280);
    // Each column starts 100 twips after the previous one ends: for example, 0 + 2200 + 100 gives
    // 2300 for FirstName1. The last column ends at 9400 + 800 = 10200.
    d.details.objects = {column("FName", twips(0), twips(2200)),
                         column("FirstName1", twips(2300), twips(3000)),
                         column("MBName", twips(5400), twips(2000)),
                         column("AppFormNo", twips(7500), twips(900), ReportObject::Align::Right),
                         column("AmtR", twips(8500), twips(800), ReportObject::Align::Right),
                         column("AmtP", twips(9400), twips(800), ReportObject::Align::Right)};
    // Indices 4 and 5 are AmtR and AmtP, in the order of the list above, so reordering the columns
    // must move these indices too.
    d.details.objects[4].numberFormat = QStringLiteral("#,##,##0.00");
    d.details.objects[5].numberFormat = QStringLiteral("#,##,##0.00");

    // Reuses AmtR's left and width so that the footer's summary lines up under the AmtR column.
    ReportObject total = column("AmtR", twips(8500), twips(800), ReportObject::Align::Right);
    total.kind = ReportObject::Kind::Summary;
    total.numberFormat = QStringLiteral("#,##,##0.00");
    d.reportFooter.height = twips(300);
    d.reportFooter.objects = {total};
    return d;
}

ReportData rows(int count)
{
    // These names must match the names given to column() above, or the fields find no data.
    ReportData data({"FName", "FirstName1", "MBName", "AppFormNo", "AmtR", "AmtP"});
    data.reserve(count);
    for (int i = 0; i < count; ++i)
        data.addRow({QStringLiteral("ISSUE %1").arg(i / 250 + 1),
                     QStringLiteral("CLIENT NUMBER %1 OF THE OFFICE").arg(i),
                     QStringLiteral("BROKER %1").arg(i % 7), QString::number(100000 + i), 1234.5 + i,
                     99.25 * (i % 13)});
    return data;
}

} // namespace

int main(int argc, char *argv[])
{
    Allocator::keepLargeBlocks(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer total;
    total.start();
    QGuiApplication app(argc, argv);
    // A non-numeric argument gives 0 rows, which the per-row figure below guards against.
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    QTemporaryDir dir;
    const QString out =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.pdf"));
    // Start-up covers the construction of the application and the choice of output path.
    const qint64 startup = total.elapsed();

    QElapsedTimer step;
    step.start();
    Report report(tabular());
    report.setDataSource(rows(count));
    report.readRecords();
    // restart() returns the time since the last start, so each figure covers only its own step.
    const qint64 data = step.restart();
    const qsizetype pages = report.pages().count();
    const qint64 counting = step.restart();
    ReportPainter::writePdf(report, out);
    const qint64 pdf = step.restart();

    std::printf("rows            %d\n", count);
    std::printf("pages           %lld\n", static_cast<long long>(pages));
    std::printf("start-up        %lld ms\n", static_cast<long long>(startup));
    std::printf("data            %lld ms\n", static_cast<long long>(data));
    // Milliseconds over rows, times 1000, gives microseconds: for example, 50 ms over 1,000 rows
    // is 50 us a row.
    std::printf("count pages     %lld ms (%.1f us a row)\n", static_cast<long long>(counting),
                count > 0 ? 1000.0 * double(counting) / count : 0.0);
    std::printf("lay out + pdf   %lld ms\n", static_cast<long long>(pdf));
    std::printf("total           %lld ms (target 1000)\n", static_cast<long long>(total.elapsed()));
    std::printf("peak rss        %.1f MB (target 150)\n", peakRssMb());
    return 0;
}
