/*
 * Turns a clerk's file into a BackdropScan, taking only PNG or JPEG as the content shows them, or
 * a PDF page drawn into a PNG. read checks that the path is a regular file within MaxBytes, sends
 * PDF bytes through pdfPageAsPng, and ends in fromBytes. fromBytes checks the format, decodes the
 * image and takes its size and resolution. Each refusal made here is an InvalidArgument
 * QuorvaneError whose text begins with the quoted native path.
 */
#include "core/formats/BackdropScan.h"

#include "core/common/QuorvaneError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPdfDocument>

#include <cmath>

namespace {

const QString kSource = QStringLiteral("Backdrop");

QuorvaneError refused(const QString &named, const QString &why)
{
    return QuorvaneError(ErrorNumber::InvalidArgument, kSource, QStringLiteral("%1: %2").arg(named, why));
}

bool isPdf(const QByteArray &head)
{
    // Only the first bytes are tested; pdfPageCount passes just the first 8.
    return head.startsWith("%PDF");
}

QString pdfError(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::IncorrectPassword: return QStringLiteral("the PDF is locked with a password.");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("the PDF is locked in a way that cannot be opened.");
    // Every other load error gives the same message.
    default: return QStringLiteral("the PDF does not open; it may be damaged.");
    }
}

// The document at `path`, open; throws naming the file when it is not.
void openPdf(QPdfDocument &document, const QString &path, const QString &named)
{
    const QPdfDocument::Error error = document.load(path);
    if (error != QPdfDocument::Error::None)
        throw refused(named, pdfError(error));
    // A PDF that opens but has no page is refused as well.
    if (document.pageCount() < 1)
        throw refused(named, QStringLiteral("the PDF has no page."));
}

// The page drawn on white at the scan's resolution, as PNG bytes that say
// that resolution, so that the scan's scale comes from the file as a
// scanner's would.
QByteArray pdfPageAsPng(const QString &path, int page, const QString &named)
{
    QPdfDocument document;
    openPdf(document, path, named);
    // The page counts from 0, but the message counts from 1: page 3 of a two-page PDF reads "no
    // page 4; it has 2".
    if (page < 0 || page >= document.pageCount())
        throw refused(
            named,
            QStringLiteral("the PDF has no page %1; it has %2.").arg(page + 1).arg(document.pageCount()));
    const QSizeF points = document.pagePointSize(page);
    // 24 inches at 72 points to the inch is 1728 points.
    const double maxPoints = BackdropScan::MaxPdfPageInches * 72;
    if (points.width() < 1 || points.height() < 1 || points.width() > maxPoints ||
        points.height() > maxPoints)
        throw refused(named, QStringLiteral("page %1 of the PDF is not the size of a form.").arg(page + 1));
    // A letter page of 612 by 792 points, drawn at 150 dots to the inch, is 1275 by 1650 pixels.
    const QSize pixels = (points * BackdropScan::PdfDotsPerInch / 72).toSize();
    const QImage drawn = document.render(page, pixels);
    if (drawn.isNull())
        throw refused(named, QStringLiteral("page %1 of the PDF does not draw.").arg(page + 1));
    // What the page leaves unpainted is paper.
    QImage sheet(pixels, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        // The painter sits in its own block so that it ends, and stops painting on sheet, before
        // sheet is written out.
        QPainter painter(&sheet);
        painter.drawImage(0, 0, drawn);
    }
    // 150 / 0.0254 is 5905.5, which rounds to 5906. fromBytes reads that back as round(5906 *
    // 0.254) / 10 = 150.0.
    const int dotsPerMeter = qRound(BackdropScan::PdfDotsPerInch / 0.0254);
    sheet.setDotsPerMeterX(dotsPerMeter);
    sheet.setDotsPerMeterY(dotsPerMeter);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer writes into png, which is returned once the writer succeeds.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(sheet))
        throw refused(named, QStringLiteral("page %1 of the PDF cannot be made a picture: %2")
                                 .arg(page + 1)
                                 .arg(writer.errorString()));
    return png;
}

} // namespace

int BackdropScan::pdfPageCount(const QString &path)
{
    const QString named = QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
    QFile file(path);
    // Anything that is not a readable regular file beginning with %PDF returns 0 rather than
    // throwing.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || !isPdf(file.read(8)))
        return 0;
    file.close();
    QPdfDocument document;
    openPdf(document, path, named);
    return document.pageCount();
}

BackdropScan BackdropScan::read(const QString &path, int pdfPage)
{
    const QString named = QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
    const QFileInfo info(path);
    // A pipe or a device would hang the read or never end it.
    if (!info.exists() || !info.isFile())
        throw refused(named, QStringLiteral("there is no such file."));
    // The size the file system states is checked before any byte is read.
    if (info.size() > MaxBytes)
        throw refused(named, QStringLiteral("the file is larger than %1 MB.").arg(MaxBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw refused(named, file.errorString());
    // Reading one byte past the limit catches a file that grew after the check above.
    QByteArray bytes = file.read(MaxBytes + 1);
    if (bytes.size() > MaxBytes)
        throw refused(named, QStringLiteral("the file is larger than %1 MB.").arg(MaxBytes / (1024 * 1024)));
    if (isPdf(bytes))
        return fromBytes(pdfPageAsPng(path, pdfPage, named), named);
    return fromBytes(std::move(bytes), named);
}

BackdropScan BackdropScan::fromBytes(QByteArray bytes, const QString &named)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray kind = reader.format().toLower();
    // Only PNG and JPEG pass, even where Qt could decode another format.
    if (kind != "png" && kind != "jpeg" && kind != "jpg")
        throw refused(named, NotAnImage);
    const QImage image = reader.read();
    if (image.isNull())
        throw refused(named, QStringLiteral("the image does not read: %1").arg(reader.errorString()));
    BackdropScan scan;
    // Both "jpeg" and "jpg" give the suffix "jpg".
    scan.suffix = kind == "png" ? QStringLiteral("png") : QStringLiteral("jpg");
    scan.size = image.size();
    // Files keep dots to the metre as whole numbers: 100 dots to the inch
    // comes back as 99.9998, so a tenth of a dot is as close as they tell.
    scan.dotsPerInchX = std::round(image.dotsPerMeterX() * 0.254) / 10;
    scan.dotsPerInchY = std::round(image.dotsPerMeterY() * 0.254) / 10;
    // The buffer reads from bytes, so it is closed before bytes is moved out.
    buffer.close();
    scan.bytes = std::move(bytes);
    return scan;
}
