#include "ruler/RulerScale.h"

#include <cmath>

namespace RulerScale {

std::optional<double> unitLength(int rulerMode, double twipsPerPixelX)
{
    switch (rulerMode) {
    case Centimetre: return CentimetreTwips;
    case Inch: return 1440;
    case Pixel: return double(std::lround(100.0 * twipsPerPixelX));
    case Twip: return 1000;
    default: return std::nullopt;
    }
}

Marks marks(double unitTwips, double lengthTwips)
{
    Marks out;
    if (unitTwips <= 0)
        return out;
    const double step = unitTwips / 10.0;
    // Positions come from a count of steps rather than a running sum, so a
    // step that is no whole number of twips never drifts off the unit lines.
    for (int group = 0; group * 10 * step + step < lengthTwips; ++group) {
        for (int k = 1; k <= 10; ++k) {
            const double p = (group * 10 + k) * step;
            if (k == 10) {
                out.ticks.append({p, 1.0});
                out.labels.append({p, group + 1});
            } else {
                out.ticks.append({p, k == 5 ? 0.5 : 0.125});
            }
        }
    }
    return out;
}

} // namespace RulerScale
