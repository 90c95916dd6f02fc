#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// A scan of a blank form as the clerk hands it in: the file's bytes, kept
// as they are (a JPEG is not compressed twice), and what they hold. PNG and
// JPEG are taken as they are; a page of a PDF is drawn into a PNG at
// PdfDotsPerInch. The kind is told from the bytes, never from the file's
// name.
struct BackdropScan
{
    QByteArray bytes;
    QString suffix; // "png" or "jpg"
    QSize size;     // pixels
    double dotsPerInchX = 0;
    double dotsPerInchY = 0;

    // The largest file taken: a letter page scanned at 600 dots to the inch
    // in colour is well below it.
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

    // Fine enough to see a box's edge and a printed caption, small enough
    // that a page of a PDF makes a PNG of a few hundred kilobytes.
    static constexpr double PdfDotsPerInch = 150;
    // A PDF page larger than this either way is no form.
    static constexpr double MaxPdfPageInches = 24;

    inline static const QString NotAnImage = QStringLiteral("the file is not a PNG, JPEG or PDF file.");

    // How many pages the file holds when it is a PDF; 0 when it is not one.
    // Throws QuorvaneError naming the file when a PDF does not open.
    static int pdfPageCount(const QString &path);
    // Reads the file at `path`; of a PDF, the page `pdfPage` (from 0). Throws
    // QuorvaneError naming the file when it is no regular file (a folder, a
    // device, a pipe), too large, unreadable, not a PNG or JPEG image that
    // decodes, or a PDF that does not open or lacks the page.
    static BackdropScan read(const QString &path, int pdfPage = 0);
    // The checks on PNG or JPEG bytes already read (a format library's copy).
    static BackdropScan fromBytes(QByteArray bytes, const QString &named);
};
