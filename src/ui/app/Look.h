#pragma once

#include <QColor>

// The colours every screen shares.
namespace Look {
inline const QColor Background{201, 209, 233};
inline const QColor Frame{222, 227, 241};
inline const QColor CaptionBar{141, 158, 209};
} // namespace Look
