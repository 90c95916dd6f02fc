#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>

// The 8-bit code page of the files and encodings the program shares with
// offices running the older Windows version. The five codes the page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of
// the same number, as Windows itself does, so every byte round-trips.
namespace Windows1252 {

// The code of one character, or nothing when the page cannot hold it.
std::optional<unsigned char> code(QChar c);
QChar character(unsigned char code);

// The first character of `text` the page cannot hold, or nothing.
std::optional<QChar> firstUnencodable(const QString &text);

// Throws QuorvaneError naming the character when the page cannot hold it.
QByteArray encode(const QString &text, const QString &source);
QString decode(const QByteArray &bytes);

} // namespace Windows1252
