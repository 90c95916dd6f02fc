#pragma once

#include "core/common/Units.h"

#include <cmath>
#include <compare>

// One length on paper, whatever unit it came in: formats store inches,
// report objects and the designer's scene work in twips, fonts in points,
// a clerk may measure in millimetres. Kept in twips as a double, so that a
// length read in one unit and given back in the same unit is the number it
// was, and a stored inch value becomes exactly the twips the report gets.
class Length
{
public:
    constexpr Length() = default;

    static constexpr Length twips(double twips) { return Length(twips); }
    static constexpr Length inches(double inches) { return Length(inches * Units::TwipsPerInch); }
    static constexpr Length points(double points) { return Length(points * Units::TwipsPerPoint); }
    static constexpr Length millimetres(double millimetres)
    {
        return Length(millimetres / kMillimetresPerInch * Units::TwipsPerInch);
    }

    constexpr double inTwips() const { return m_twips; }
    constexpr double inInches() const { return m_twips / Units::TwipsPerInch; }
    constexpr double inPoints() const { return m_twips / Units::TwipsPerPoint; }
    constexpr double inMillimetres() const { return m_twips / Units::TwipsPerInch * kMillimetresPerInch; }

    // The inches a format row stores: two decimals, an exact half to the
    // even hundredth (the default rounding mode), as the format store and
    // the grid editor have always rounded.
    double inchesAsStored() const { return std::nearbyint(inInches() * 100.0) / 100.0; }

    constexpr Length operator+(Length other) const { return Length(m_twips + other.m_twips); }
    constexpr Length operator-(Length other) const { return Length(m_twips - other.m_twips); }
    constexpr Length operator-() const { return Length(-m_twips); }
    constexpr Length operator*(double factor) const { return Length(m_twips * factor); }
    constexpr Length operator/(double divisor) const { return Length(m_twips / divisor); }
    constexpr double operator/(Length other) const { return m_twips / other.m_twips; }
    Length &operator+=(Length other)
    {
        m_twips += other.m_twips;
        return *this;
    }
    Length &operator-=(Length other)
    {
        m_twips -= other.m_twips;
        return *this;
    }

    constexpr auto operator<=>(const Length &) const = default;

private:
    static constexpr double kMillimetresPerInch = 25.4;

    constexpr explicit Length(double twips)
        : m_twips(twips)
    {}

    double m_twips = 0.0;
};
