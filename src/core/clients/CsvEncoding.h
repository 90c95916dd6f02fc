#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// How the text of a comma-separated file is to be read. A file is taken in an
// encoding only when it is wholly valid in it: UTF-8 when every byte is, else
// Windows-1252 (the older program's code page) when the file holds no UTF-8
// character at all. A file that is UTF-8 but for a few bytes was damaged on
// the way; read as Windows-1252 every name of it would be stored garbled, so
// it is refused, as is a NUL byte (a UTF-16 file, or no text at all).
namespace CsvEncoding {

enum class Encoding { Utf8, Windows1252 };

// What is wrong with the text: the offset of the first bad byte, and why.
struct Flaw
{
    qsizetype offset = 0;
    QString reason;
};

struct Verdict
{
    Encoding encoding = Encoding::Utf8;
    std::optional<Flaw> flaw;
};

Verdict decide(QByteArrayView text);

QString name(Encoding encoding);

} // namespace CsvEncoding
