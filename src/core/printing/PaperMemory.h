#pragma once

#include <QByteArray>
#include <QString>

// The paper last chosen on the Print Form screen, kept in Printing.ini
// beside the print option: for each format (a format is laid out for one
// paper) and the last one chosen for any. Section `Paper`; the key of a
// format is "Format " + its name with every character but letters, digits
// and "-._~" written as %XX of its UTF-8 bytes, so that no name can break
// the file's lines.
namespace PaperMemory {

inline const QString Section = QStringLiteral("Paper");
inline const QString LastKey = QStringLiteral("Last");

QString keyOf(const QString &format);

// The paper remembered for `format`, else the one last chosen; empty when
// none was, or Printing.ini is missing.
QString recall(const QString &programDir, const QString &format);

// Remembers `paper` for `format` (none when empty) and as the last chosen.
// False, writing nothing, when Printing.ini is missing: it is made at
// start-up, and only there. Throws QuorvaneError when it cannot be written.
bool remember(const QString &programDir, const QString &format, const QString &paper);

// The section's lines within the text of a Printing.ini, header included,
// as they stand; empty when it has none. The print option, which writes
// the file anew, carries them over.
QByteArray sectionOf(const QByteArray &ini);

} // namespace PaperMemory
