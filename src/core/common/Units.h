#pragma once

// Positions on paper are kept in inches, as the formats store them. Screens
// and report layouts work in twips (1440 to the inch) and fonts in points
// (72 to the inch); convert only at those edges, through these helpers.
namespace Units {

inline constexpr double TwipsPerInch = 1440.0;
inline constexpr double PointsPerInch = 72.0;
inline constexpr double TwipsPerPoint = TwipsPerInch / PointsPerInch;

constexpr double inchesToTwips(double inches)
{
    return inches * TwipsPerInch;
}
constexpr double twipsToInches(double twips)
{
    return twips / TwipsPerInch;
}
constexpr double inchesToPoints(double inches)
{
    return inches * PointsPerInch;
}
constexpr double pointsToInches(double points)
{
    return points / PointsPerInch;
}
constexpr double twipsToPoints(double twips)
{
    return twips / TwipsPerPoint;
}
constexpr double pointsToTwips(double points)
{
    return points * TwipsPerPoint;
}

} // namespace Units
