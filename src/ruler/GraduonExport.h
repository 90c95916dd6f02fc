/*
 * Exports the ruler's symbols when building its library and imports them when using it.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(GRADUON_LIBRARY)
#define GRADUON_EXPORT Q_DECL_EXPORT
#else
#define GRADUON_EXPORT Q_DECL_IMPORT
#endif
