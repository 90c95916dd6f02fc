#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Splits comma-separated text into records the way spreadsheets write it
// (RFC 4180): a field in double quotes keeps its commas, line breaks and
// doubled quotes; outside quotes a comma ends a field and a line break (CR
// LF, LF or a lone CR) ends a record. Works on the bytes, which is safe for
// UTF-8 and Windows-1252 alike since every byte that matters here is ASCII.
//
// Files typed by hand hold quotes that open no quoted field ("SHANTI"
// NIWAS, or a quote never closed): such a field is taken as the text it is,
// quotes included, up to the next comma or line break. So every text splits
// into records; nothing is refused here.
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

    explicit CsvReader(QByteArrayView text);

    // Passes over the rest of the current line, whatever it holds (a header
    // is no record: a stray quote in it must not swallow the lines below).
    void skipLine();

    // The next record into `record`; false at the end of the text.
    bool next(Record &record);

    // Where the first line ends (after its line break), in `text`.
    static qsizetype afterFirstLine(QByteArrayView text);
    // How many line breaks `text` holds before `offset`, counted as `next`
    // counts lines.
    static int lineBreaksBefore(QByteArrayView text, qsizetype offset);
    // How many lines the text holds, counted without taking fields apart: at
    // least as many as its records, for progress.
    static qsizetype countLines(QByteArrayView text);

private:
    struct Span
    {
        qsizetype start;
        qsizetype length;
        bool own; // in m_unquoted rather than in the text
    };

    // Reads the quoted field that opens at `pos` into the spans; false when
    // the quote opens no quoted field, leaving the reader as it was.
    bool quotedField(qsizetype &pos);

    QByteArrayView m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    QByteArray m_unquoted;
    QList<Span> m_spans;
};
