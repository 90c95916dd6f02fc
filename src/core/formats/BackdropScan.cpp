#include "core/formats/BackdropScan.h"

#include "core/common/QuorvaneError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cmath>

namespace {

const QString kSource = QStringLiteral("Backdrop");

QuorvaneError refused(const QString &named, const QString &why)
{
    return QuorvaneError(ErrorNumber::InvalidArgument, kSource, QStringLiteral("%1: %2").arg(named, why));
}

} // namespace

BackdropScan BackdropScan::read(const QString &path)
{
    const QString named = QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
    const QFileInfo info(path);
    // A pipe or a device would hang the read or never end it.
    if (!info.exists() || !info.isFile())
        throw refused(named, QStringLiteral("there is no such file."));
    if (info.size() > MaxBytes)
        throw refused(named, QStringLiteral("the file is larger than %1 MB.").arg(MaxBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw refused(named, file.errorString());
    QByteArray bytes = file.read(MaxBytes + 1);
    if (bytes.size() > MaxBytes)
        throw refused(named, QStringLiteral("the file is larger than %1 MB.").arg(MaxBytes / (1024 * 1024)));
    return fromBytes(std::move(bytes), named);
}

BackdropScan BackdropScan::fromBytes(QByteArray bytes, const QString &named)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray kind = reader.format().toLower();
    if (kind != "png" && kind != "jpeg" && kind != "jpg") {
        if (bytes.startsWith("%PDF"))
            throw refused(named, PdfRefused);
        throw refused(named, NotAnImage);
    }
    const QImage image = reader.read();
    if (image.isNull())
        throw refused(named, QStringLiteral("the image does not read: %1").arg(reader.errorString()));
    BackdropScan scan;
    scan.suffix = kind == "png" ? QStringLiteral("png") : QStringLiteral("jpg");
    scan.size = image.size();
    // Files keep dots to the metre as whole numbers: 100 dots to the inch
    // comes back as 99.9998, so a tenth of a dot is as close as they tell.
    scan.dotsPerInchX = std::round(image.dotsPerMeterX() * 0.254) / 10;
    scan.dotsPerInchY = std::round(image.dotsPerMeterY() * 0.254) / 10;
    buffer.close();
    scan.bytes = std::move(bytes);
    return scan;
}
