#pragma once

#include <QFont>
#include <QString>

// The font of one report object, as a report file states it.
struct ReportFont
{
    QString name = QStringLiteral("DejaVu Sans");
    double size = 10.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;

    // The font for painting and measuring. Hinting is off so that widths are
    // the same on the screen, in a PDF and on a printer.
    QFont toFont() const;

    bool operator==(const ReportFont &) const = default;
};
