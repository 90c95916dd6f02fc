/*
 * Tests a field's box against the 11 by 17 inch sheet and words the refusal for the first edge it
 * crosses.
 */
#include "core/formats/PaperBounds.h"

namespace PaperBounds {

namespace {

constexpr double kSlack = 0.005;

} // namespace

Edge crossed(Length leftLength, Length topLength, Length widthLength, Length heightLength)
{
    // Compared in inches, the unit the slack and the paper's size are given in.
    const double left = leftLength.inInches();
    const double top = topLength.inInches();
    const double width = widthLength.inInches();
    const double height = heightLength.inInches();
    // Only one edge is reported, in this order: left -1 with width 13 crosses both sides, yet
    // reports Left.
    if (left < -kSlack)
        return Edge::Left;
    // A negative width counts as 0, like none: with no width, left 11.004 passes and 11.006 fails.
    if (left + qMax(0.0, width) > WidthInches + kSlack)
        return Edge::Right;
    if (top < -kSlack)
        return Edge::Top;
    if (top + qMax(0.0, height) > HeightInches + kSlack)
        return Edge::Bottom;
    return Edge::None;
}

QString message(const QString &caption, Edge edge)
{
    QString rule;
    switch (edge) {
    case Edge::Left: rule = QStringLiteral("Left Must Not Be Less Than 0."); break;
    case Edge::Right: rule = QStringLiteral("Left + Width Must Not Exceed 11 Inches."); break;
    case Edge::Top: rule = QStringLiteral("Top Must Not Be Less Than 0."); break;
    case Edge::Bottom: rule = QStringLiteral("Top + Height Must Not Exceed 17 Inches."); break;
    case Edge::None: return QString();
    }
    // The caption is trimmed, and the rule follows on a second line after the CRLF.
    return QStringLiteral("'%1' Is Off The Paper.\r\n").arg(caption.trimmed()) + rule;
}

} // namespace PaperBounds
