// Any bytes as a report file: loading either gives a definition that lays
// out, or a QuorvaneError; never a crash, a hang or undefined behaviour.
#include "core/common/QuorvaneError.h"
#include "core/report/Report.h"
#include "core/report/ReportFile.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_reportfile";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        Report report(ReportFile::parse(bytes, QStringLiteral("fuzz.rpt")));
        ReportFile::toJson(report.definition());
        report.render();
    } catch (const QuorvaneError &) {
    }
    return 0;
}
