#include "core/report/ShippedReports.h"

#include "core/common/OfficeFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/report/ReportErrors.h"

#include <QDir>
#include <QFile>

// The resource lives in a static library: register it before first use.
static void registerShippedReports()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(shipped_reports);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

const QString kFolder = QStringLiteral(":/reports");
const QString kSource = QStringLiteral("Shipped reports");

} // namespace

namespace ShippedReports {

QStringList names()
{
    registerShippedReports();
    return QDir(kFolder).entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
}

QByteArray content(const QString &name)
{
    registerShippedReports();
    QFile file(kFolder + QLatin1Char('/') + name);
    if (name.contains(QLatin1Char('/')) || !file.open(QIODevice::ReadOnly))
        throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                            QStringLiteral("\"%1\" is not a report file of the program.").arg(name));
    return file.readAll();
}

void write(const QString &name, const QString &path)
{
    const QString why = OfficeFiles::writeWhole(path, content(name), false);
    if (!why.isEmpty())
        throw QuorvaneError(ReportErrors::CannotWrite, kSource, why);
}

} // namespace ShippedReports
