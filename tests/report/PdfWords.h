#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// The words of a PDF with their boxes in points, as `pdftotext -bbox`
// (poppler-utils) reads them.
struct PdfWord
{
    int page; // from 1
    QString text;
    QRectF box;
};

// Fails the running test when pdftotext is missing or fails.
QList<PdfWord> pdfWords(const QString &pdfPath);
