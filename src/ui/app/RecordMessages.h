#pragma once

#include <QString>

// What an entry screen tells the clerk once a record is written, in the same
// words on every screen.
namespace RecordMessages {

inline const QString Saved = QStringLiteral("Record is Saved");
inline const QString Updated = QStringLiteral("Record is Updated");
inline const QString Deleted = QStringLiteral("Record is Deleted");

} // namespace RecordMessages
