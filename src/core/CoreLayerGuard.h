// Forced into every core source by the build. Core holds logic and SQL only;
// screens and printers belong to src/ui. A core library that links Qt Widgets
// or Qt PrintSupport (even through another library) stops here.
#pragma once

#if defined(QT_WIDGETS_LIB) || defined(QT_PRINTSUPPORT_LIB)
#error "A core library must not link Qt Widgets or Qt PrintSupport; move the code to src/ui."
#endif
