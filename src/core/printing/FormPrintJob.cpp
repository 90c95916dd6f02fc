#include "core/printing/FormPrintJob.h"

#include "core/printing/FieldsOffPaper.h"
#include "core/printing/FormProof.h"
#include "core/printing/PaymentDetails.h"
#include "core/printing/PrintLog.h"

FormPrintJob::Result FormPrintJob::run(const QSqlDatabase &db, const QString &programDir,
                                       const Request &request, Questions &questions, Output &output)
{
    Result result;
    FormRun run = request.run;
    if (request.proof) {
        if (run.srNos.isEmpty()) {
            result.outcome = Outcome::NothingChosen;
            return result;
        }
        run.srNos = {run.srNos.first()};
    } else if (request.saveDetails) {
        if (request.rows.isEmpty()) {
            result.outcome = Outcome::NothingChosen;
            return result;
        }
        // Asked before anything is written: a No leaves the records as the
        // last run left them.
        const QList<qsizetype> without = PaymentDetails::withoutQuantity(request.rows);
        if (!without.isEmpty() && !questions.printWithoutQuantity(int(without.size()))) {
            result.outcome = Outcome::Declined;
            result.firstWithoutQuantity = request.rows.at(without.first()).srNo;
            return result;
        }
        const PaymentDetails::Outcome saved = PaymentDetails::save(db, request.rows);
        if (saved.failure)
            questions.savingStopped(*saved.failure);
        // Only the rows whose details were written print: a form whose words
        // failed never goes out with the details of an earlier run.
        if (saved.saved == 0) {
            result.outcome = Outcome::NothingSaved;
            return result;
        }
        run.srNos.clear();
        for (qsizetype i = 0; i < saved.saved; ++i)
            run.srNos.append(request.rows.at(i).srNo);
    }

    PrintRun::PreparedForms forms = PrintRun::prepare(programDir, db, run, request.format);
    if (request.proof)
        forms.decoration = FormProof::decoration(db, programDir, forms.report, forms.format.srNo);
    const std::optional<QSizeF> page = output.page(forms.report);
    if (output.kind() != Output::Kind::Preview) {
        result.offPaper = FieldsOffPaper::captions(FieldsOffPaper::names(forms.report, page));
        if (!result.offPaper.isEmpty() && !questions.printOffPaper(result.offPaper)) {
            result.outcome = Outcome::Declined;
            return result;
        }
    }

    // The log holds the forms that went to a printer: written only once the
    // printer has taken the job, so a printer that refuses the paper or the
    // page leaves no rows. Should the log itself fail, the job has begun and
    // cannot be called back; the forms come out and the failure is told.
    const bool logged = output.kind() == Output::Kind::Printer && !request.proof;
    bool started = false;
    output.send(forms, [&] {
        if (!logged || started)
            return;
        started = true;
        try {
            PrintLog::write(db, forms.names, run.date, request.time, forms.format.name);
        } catch (const QuorvaneError &error) {
            result.logFailure = error;
        }
    });
    result.outcome = Outcome::Sent;
    result.forms = int(forms.names.size());
    result.formatNotice = PrintRun::formatNotice(forms);
    return result;
}
