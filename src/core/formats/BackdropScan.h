#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// A scan of a blank form as the clerk hands it in: the file's bytes, kept
// as they are (a JPEG is not compressed twice), and what they hold. Only
// PNG and JPEG are taken; the kind is told from the bytes, never from the
// file's name.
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

    inline static const QString PdfRefused =
        QStringLiteral("PDF scans are not supported; save the scan as PNG or JPEG.");
    inline static const QString NotAnImage = QStringLiteral("the file is not a PNG or JPEG image.");

    // Reads the file at `path`. Throws QuorvaneError naming the file when it
    // is no regular file (a folder, a device, a pipe), too large, unreadable
    // or not a PNG or JPEG image that decodes.
    static BackdropScan read(const QString &path);
    // The same checks on bytes already read (a format library's copy).
    static BackdropScan fromBytes(QByteArray bytes, const QString &named);
};
