#pragma once

#include <QString>

// The remark printed on every form: key `Remark` of section `Version2.00`
// in Remark.ini, one line of text.
namespace RemarkFile {

// The remark as the Remark screen shows it. A missing file is created
// holding a single blank, and the screen then starts empty.
QString load(const QString &programDir);

// Keeps `text` as the remark (creating the file when it has gone). Throws
// QuorvaneError when the file cannot be written or cannot hold the text.
void save(const QString &programDir, const QString &text);

} // namespace RemarkFile
