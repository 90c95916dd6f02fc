#pragma once

#include "core/common/QuorvaneError.h"
#include "core/printing/FormRun.h"
#include "core/printing/PaymentRow.h"
#include "core/printing/PrintRun.h"

#include <QList>
#include <QSizeF>
#include <QSqlDatabase>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>

// One form run from the chosen rows to the forms and the log, the same for
// the Print Form screen (printer or preview) and `quorvane-cli print` (a
// PDF), so that its rules cannot drift between them:
//
//  1. rows without a quantity are asked about before anything is written;
//  2. the rows' payment details are saved, and only the rows saved print;
//  3. the forms are made ready (PrintRun::prepare);
//  4. the output names the page it will paint on, refusing a paper or a
//     printer it cannot take;
//  5. fields off the paper or that page are asked about (not for a
//     preview, which shows them missing);
//  6. the forms go out; once a printer has taken the job, and only then,
//     the log of printed forms gets their names.
//
// A failure of steps 3, 4 or 6 is thrown as the QuorvaneError that caused
// it: the details stay saved and nothing is logged.
class FormPrintJob
{
public:
    // What the job asks, and tells, whoever started it.
    class Questions
    {
    public:
        virtual ~Questions() = default;
        // `count` of the rows have no quantity; true prints them anyway.
        virtual bool printWithoutQuantity(int count) = 0;
        // The fields (by caption) that the paper or page cannot hold; true
        // prints anyway.
        virtual bool printOffPaper(const QStringList &captions) = 0;
        // The saving stopped at a row; the rows before it go on to print.
        virtual void savingStopped(const QuorvaneError &failure) = 0;
    };

    // Where the forms go: the place to paint them with a printer's own
    // adjustments, or a proof of the layout, when those come.
    class Output
    {
    public:
        enum class Kind { Preview, Printer, File };

        virtual ~Output() = default;
        virtual Kind kind() const = 0;
        // The page the forms will be painted on, in twips from the sheet's
        // corner, when it is not the report's own paper; nothing when it
        // is. Throws when the output cannot take the report (no printer, a
        // paper the printer lacks).
        virtual std::optional<QSizeF> page(const Report &report) = 0;
        // Sends the forms. `started` is to be called once, when the output
        // has taken the job and before the first page; it does not throw.
        virtual void send(const PrintRun::PreparedForms &forms, const std::function<void()> &started) = 0;
    };

    struct Request
    {
        // The chosen rows, in list order, whose details are saved first.
        QList<PaymentRow> rows;
        // False prints the details the records hold, for `run.srNos`, and
        // writes nothing (an office opened read-only).
        bool saveDetails = true;
        // Date, paper, print mode and broker code of the run; with
        // saveDetails, its clients are the rows that saved.
        FormRun run;
        // The time the log records.
        QTime time;
        // A proof of the layout on plain paper (FormProof), of the first
        // client of `run.srNos` only: nothing is saved or logged, since no
        // form is used up.
        bool proof = false;
        // The format fitted; the current one when unset.
        std::optional<int> format;
    };

    enum class Outcome {
        Sent,          // the forms went to the output
        NothingChosen, // no row was given
        Declined,      // a question was answered No: nothing went out
        NothingSaved,  // not one row's details could be saved
    };

    struct Result
    {
        Outcome outcome = Outcome::Sent;
        // Declined at the no-quantity question: the first such row's client.
        std::optional<int> firstWithoutQuantity;
        // The captions of the fields off the paper (asked about, or not for
        // a preview).
        QStringList offPaper;
        // How many forms went out.
        int forms = 0;
        // PrintRun::formatNotice of the run; empty for most.
        QString formatNotice;
        // The forms went out but the log could not be written.
        std::optional<QuorvaneError> logFailure;
    };

    static Result run(const QSqlDatabase &db, const QString &programDir, const Request &request,
                      Questions &questions, Output &output);
};
