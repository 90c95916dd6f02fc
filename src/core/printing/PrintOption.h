#pragma once

#include <QtGlobal>

#include <optional>

class Session;

// The print option of Printing.ini: whether the print run applies each
// field's stored font (Windows-based printing) or prints with the fonts of
// the form layout (DOS-based printing). The session's PrintMode holds it for
// the run of the program.
namespace PrintOption {

inline constexpr qint16 DosBased = 0;
inline constexpr qint16 WindowsBased = 1;

// The stored option, also put into the session's PrintMode; nothing when
// Printing.ini is missing. Throws QuorvaneError for a value that is not a
// number.
std::optional<qint16> load(Session &session);

// Writes Printing.ini anew, holding only this option and the papers
// remembered beside it (PaperMemory), and reads it back
// into the session's PrintMode, so the next print run uses it. When the
// file is missing nothing is written or changed and the answer is false.
// Throws QuorvaneError, leaving the file as it was, when it cannot write.
bool choose(Session &session, qint16 mode);

} // namespace PrintOption
