#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// Splits comma-separated text into records the way spreadsheets write it
// (RFC 4180): a field in double quotes keeps its commas, line breaks and
// doubled quotes; outside quotes a comma ends a field and a line break (CR
// LF, LF or a lone CR) ends a record. Works on the bytes, which is safe for
// UTF-8 and Windows-1252 alike since every byte that matters here is ASCII.
//
// A record's fields are views into the text or into the reader's own buffer
// (for fields that held doubled quotes); they stay valid until the next call
// of `next`.
class CsvReader
{
public:
    struct Record
    {
        int line = 0; // the line of the text on which the record starts, from 1
        QList<QByteArrayView> fields;
        bool isBlank() const { return fields.size() == 1 && fields.first().isEmpty(); }
    };

    // A record the reader cannot take apart: where, and why.
    struct Fault
    {
        int line = 0;
        int field = 0; // from 0
        QString reason;
    };

    explicit CsvReader(QByteArrayView text);

    // The next record into `record`; false at the end of the text or on a
    // fault, which `fault()` then tells.
    bool next(Record &record);
    const std::optional<Fault> &fault() const { return m_fault; }

    // How many records the text holds (blank lines included), counted
    // without taking fields apart: for progress.
    static qsizetype countRecords(QByteArrayView text);

private:
    struct Span
    {
        qsizetype start;
        qsizetype length;
        bool own; // in m_unquoted rather than in the text
    };

    QByteArrayView m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    QByteArray m_unquoted;
    QList<Span> m_spans;
    std::optional<Fault> m_fault;
};
