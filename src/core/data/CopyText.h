#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Rows in PostgreSQL's COPY text format: a tab between fields, a newline
// after each row, \N for null. The server reads a backslash as the start of
// an escape and a tab or line break as the end of a field or row, so those
// four are written as escapes; every other byte goes as it is, the text
// staying in the connection's encoding (UTF-8). A field that is nothing but
// "\." cannot end the data early: its backslash is doubled.
namespace CopyText {

// The escaped bytes of one text field, appended to `row`.
void appendText(QByteArray &row, QByteArrayView utf8);
void appendInteger(QByteArray &row, qint64 value);
void appendNull(QByteArray &row);

} // namespace CopyText
