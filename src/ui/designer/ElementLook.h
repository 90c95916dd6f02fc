#pragma once

#include <QColor>

// The three looks of a designer element, which the legend shows too.
namespace ElementLook {

enum class State { Normal, Hidden };

// Light red: the field has no width of its own.
inline const QColor ZeroWidth{255, 192, 192};
// The system's application workspace grey: the field does not print.
inline const QColor Hidden{171, 171, 171};

} // namespace ElementLook
