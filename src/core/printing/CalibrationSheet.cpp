/*
 * Draws the calibration sheet with QPainter in dots, multiplying every inch figure by the dots per
 * inch it is given. The sheet has four edge rulers, two crosses at PrinterCalibration's points, a
 * heading and the reading steps. writePdf paints it onto a 1200-dpi PDF writer with no margins, so
 * the painter's origin is the paper's corner, and commits the file only after the painter has
 * finished.
 */
#include "core/printing/CalibrationSheet.h"

#include "core/common/QuorvaneError.h"
#include "core/common/WholeFile.h"
#include "core/printing/PrinterCalibration.h"

#include <QDir>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Inches per millimetre: the step of the millimetre ruler.
constexpr double kMillimetre = 1.0 / 25.4;

// One edge's ruler: a tick at every step from the corner, longer at every
// `major` step, numbered there.
struct Ruler
{
    double step;   // inches
    int major;     // steps between numbers
    double number; // the number shown at a major tick, per major tick
    QString unit;
};

void drawCross(QPainter &painter, double dpi, QPointF centre, const QString &label, QPointF labelAt)
{
    // The centre is given in inches. The arms reach 0.4 inch each way and the ring has a radius of
    // 0.08 inch. The label offset, also in inches, runs from the centre to the text's baseline.
    const QPointF c = centre * dpi;
    const double arm = 0.4 * dpi;
    painter.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
    painter.drawEllipse(c, 0.08 * dpi, 0.08 * dpi);
    painter.drawText(c + labelAt * dpi, label);
}

// Ticks along one edge: across the top (horizontal) or down the left or
// right side; `inward` is +1 from the top or left edge, -1 from the others.
void drawRuler(QPainter &painter, double dpi, const Ruler &ruler, bool horizontal, double edge, double length,
               int inward)
{
    // The tiny epsilon keeps the last tick when the length is a whole number of steps but the
    // division falls a hair short.
    const int ticks = int(length / ruler.step + 1e-9);
    for (int i = 1; i <= ticks; ++i) {
        const double along = i * ruler.step * dpi;
        const bool major = i % ruler.major == 0;
        // Half ticks appear only where major is even; with major 10 that is every fifth step, at 5
        // mm and at 0.5 inch.
        const bool half = !major && ruler.major % 2 == 0 && i % (ruler.major / 2) == 0;
        // Negative on the bottom and right rulers, so their ticks point back into the paper.
        const double tick = (major ? 0.2 : half ? 0.13 : 0.08) * dpi * inward;
        const double from = edge * dpi;
        if (horizontal)
            painter.drawLine(QPointF(along, from), QPointF(along, from + tick));
        else
            painter.drawLine(QPointF(from, along), QPointF(from + tick, along));
        // The first number down the sides would touch the top ruler's.
        if (!major || (!horizontal && i == ruler.major && inward > 0))
            continue;
        // Integer division comes first: at i = 30 the millimetre ruler shows 3 * 10 = 30, and the
        // inch ruler shows 3.
        const QString text = QString::number(i / ruler.major * ruler.number);
        // Labels sit 0.05 inch past the tick's end. Top labels drop a further 0.12 inch because
        // drawText places the baseline, and right labels move 0.3 inch left so they end before the
        // edge.
        const double at = from + tick + 0.05 * dpi * inward;
        if (horizontal)
            painter.drawText(QPointF(along + 0.02 * dpi, inward > 0 ? at + 0.12 * dpi : at), text);
        else
            painter.drawText(QPointF(inward > 0 ? at : at - 0.3 * dpi, along - 0.02 * dpi), text);
    }
}

} // namespace

namespace CalibrationSheet {

void paint(QPainter &painter, double dpi, QSizeF paper, const QString &printer)
{
    // Saved and restored around the drawing, so the caller's pen and font are unchanged
    // afterwards.
    painter.save();
    QPen pen(Qt::black);
    pen.setWidthF(0.006 * dpi);
    painter.setPen(pen);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qRound(0.11 * dpi));
    painter.setFont(font);

    const Ruler millimetres{kMillimetre, 10, 10, QStringLiteral("mm")};
    const Ruler inches{0.1, 10, 1, QStringLiteral("in")};
    drawRuler(painter, dpi, millimetres, true, 0, paper.width(), +1);
    drawRuler(painter, dpi, millimetres, false, 0, paper.height(), +1);
    // The bottom and right rulers start from the far edges with inward -1, so their ticks rise
    // from the bottom and reach left from the right side.
    drawRuler(painter, dpi, inches, true, paper.height(), paper.width(), -1);
    drawRuler(painter, dpi, inches, false, paper.width(), paper.height(), -1);

    drawCross(painter, dpi, PrinterCalibration::FirstCross, QStringLiteral("Cross 1 (meant for 1 in, 1 in)"),
              QPointF(0.12, -0.12));
    // Below and to the left: the right edge's ruler is numbered beside it.
    drawCross(painter, dpi, PrinterCalibration::SecondCross, QStringLiteral("Cross 2 (meant for 7 in, 10 in)"),
              QPointF(-2.1, 0.55));

    QFont heading = font;
    heading.setPixelSize(qRound(0.16 * dpi));
    heading.setBold(true);
    painter.setFont(heading);
    const double left = 1.6 * dpi;
    // The heading sits 2 inches down and 1.6 inches in, and each step follows 0.22 inch lower.
    double line = 2.0 * dpi;
    painter.drawText(QPointF(left, line), QStringLiteral("Printer calibration sheet: %1").arg(printer));
    painter.setFont(font);
    const QStringList steps = {
        QStringLiteral("1. Measure the centre of each cross from the paper's top-left corner,"),
        QStringLiteral("    across and down, with a ruler (millimetres or inches)."),
        QStringLiteral("2. Type the four figures into Utility > Printer Calibration, or run"),
        QStringLiteral("    quorvane-cli calibrate DIR --printer NAME --landed1 X,Y --landed2 X,Y"),
        QStringLiteral("3. The rulers along the edges show where this printer's printable area begins."),
    };
    for (const QString &step : steps) {
        line += 0.22 * dpi;
        painter.drawText(QPointF(left, line), step);
    }
    painter.restore();
}

void writePdf(const QString &path, QSizeF paper, const QString &printer)
{
    const auto cannotWrite = [&](const QString &why) {
        return QuorvaneError(ErrorNumber::FileNotFound, QStringLiteral("Printer calibration"), why);
    };
    // Whole or not at all, and never over a file of the office.
    WholeFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWrite(file.errorString());
    {
        // The writer and painter live in this inner block, so both are finished and gone before
        // the file is committed.
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(paper, QPageSize::Inch));
        // Zero margins keep the painter's origin at the paper's top-left corner, which is where
        // the rulers and crosses are measured from.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Quorvane"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancel();
            throw cannotWrite(QStringLiteral("The calibration sheet could not be written to %1.")
                                  .arg(QDir::toNativeSeparators(path)));
        }
        paint(painter, writer.resolution(), paper, printer);
        painter.end();
    }
    if (!file.commit())
        throw cannotWrite(file.errorString());
}

} // namespace CalibrationSheet
