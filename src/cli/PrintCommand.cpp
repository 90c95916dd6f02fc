#include "Command.h"
#include "OfficeOpening.h"

#include "core/clients/ClientStore.h"
#include "core/common/QuorvaneError.h"
#include "core/common/Units.h"
#include "core/common/WholeFile.h"
#include "core/printing/CalibrationStore.h"
#include "core/printing/FieldsOffPaper.h"
#include "core/printing/FormPrintJob.h"
#include "core/printing/PrintRun.h"
#include "core/report/PaperSizes.h"
#include "core/report/ReportPainter.h"
#include "ui/printing/FormOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

struct Options
{
    QString dir;
    QString pdf;
    QString clients = QStringLiteral("all");
    QDate date = QDate::currentDate();
    QString paper = QString::fromLatin1(PaperSizes::list().front().name);
    QString profile; // a calibrated printer's name
    bool proof = false;
    QString printer; // the queue printed to, instead of a PDF
};

// Nothing, with the reason in `why`, for arguments that do not make a run.
std::optional<Options> parse(const CommandLine &line, QString &why)
{
    Options o;
    if (line.plain().size() > 1) {
        why = QStringLiteral("unexpected argument \"%1\"").arg(line.plain().at(1));
        return std::nullopt;
    }
    for (const QString &value : line.values("--date")) {
        o.date = QDate::fromString(value, QStringLiteral("dd/MM/yyyy"));
        if (!o.date.isValid()) {
            why = QStringLiteral("\"%1\" is not a date written dd/mm/yyyy").arg(value);
            return std::nullopt;
        }
    }
    if (!line.plain().isEmpty())
        o.dir = QDir(line.plain().first()).absolutePath();
    o.pdf = line.value("--pdf");
    o.clients = line.value("--clients", o.clients);
    o.paper = line.value("--paper", o.paper);
    o.profile = line.value("--profile");
    o.proof = line.isSet("--proof");
    o.printer = line.value("--printer");
    if (o.dir.isEmpty() || o.pdf.isEmpty() == o.printer.isEmpty()) {
        why = QStringLiteral("the office folder and one of --pdf FILE or --printer NAME are needed");
        return std::nullopt;
    }
    if (!o.printer.isEmpty() && !o.profile.isEmpty()) {
        why = QStringLiteral("--profile is for a PDF: a printer is painted through its own calibration");
        return std::nullopt;
    }
    return o;
}

// "No client has serial number 9." / "No clients have serial numbers 9, 12."
QString noSuchClients(const QStringList &missing)
{
    return missing.size() == 1
               ? QStringLiteral("No client has serial number %1.").arg(missing.first())
               : QStringLiteral("No clients have serial numbers %1.").arg(missing.join(QStringLiteral(", ")));
}

// The chosen clients' serial numbers. A row of "all" whose serial number is
// no key (an old or hand-edited database) cannot be printed; it is named in
// `leftOut` rather than dropped without a word. A chosen number that no
// client has is named in `missing`.
QList<int> clientNumbers(const QSqlDatabase &db, const QString &clients, QStringList &leftOut,
                         QStringList &missing)
{
    // One pass over the clients: looking each number up on its own scanned
    // the whole table once per number, seconds for a long list.
    const bool all = clients.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
    const ClientStore::KeyList stored = ClientStore(db).serialNumbers();
    const QList<int> &onRecord = stored.keys;
    if (all) {
        leftOut << stored.notKeys; // rows not asked for are no concern of a run by number
        return onRecord;
    }
    const QSet<int> known(onRecord.cbegin(), onRecord.cend());
    QList<int> numbers;
    for (const QString &part : clients.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok)
            throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("print"),
                                QStringLiteral("\"%1\" is not a client's serial number").arg(part));
        if (known.contains(n))
            numbers.append(n);
        else
            missing.append(QString::number(n));
    }
    return numbers;
}

// A shell cannot be asked: the run goes on and says what it went on past.
class Warnings : public FormPrintJob::Questions
{
public:
    Warnings(QTextStream &err, const QString &paper)
        : m_err(err)
        , m_paper(paper)
    {}

    bool printWithoutQuantity(int) override { return true; }
    bool printOffPaper(const QStringList &captions) override
    {
        m_err << "quorvane-cli print: warning: " << FieldsOffPaper::describe(captions) << " (" << m_paper
              << ").\n";
        return true;
    }
    void savingStopped(const QuorvaneError &failure) override
    {
        m_err << "quorvane-cli print: " << failure.description() << '\n';
    }

private:
    QTextStream &m_err;
    QString m_paper;
};

// The forms as a PDF file, written whole or not at all.
class PdfFile : public FormPrintJob::Output
{
public:
    PdfFile(QString path, QTransform correction)
        : m_path(std::move(path))
        , m_correction(correction)
    {}

    Kind kind() const override { return Kind::File; }
    std::optional<QSizeF> page(const Report &) override { return std::nullopt; }
    void send(const PrintRun::PreparedForms &forms, const std::function<void()> &started) override
    {
        started();
        // A proof is one form: the first page alone.
        const int last = forms.decoration.isEmpty() ? 0 : 1;
        ReportPainter::writePdf(forms.report, m_path, 0, last, m_correction, forms.decoration);
    }

private:
    QString m_path;
    QTransform m_correction;
};

} // namespace

const CommandSyntax printSyntax{
    "print",
    "DIR --pdf FILE|--printer NAME [--clients all|N,N,...] [--date dd/mm/yyyy] [--paper NAME] "
    "[--profile PRINTER] [--proof]",
    "print the forms of the current format for those clients into a PDF or to a printer",
    "usage: quorvane-cli print DIR --pdf FILE|--printer NAME [--clients all|N,N,...] [--date dd/mm/yyyy]\n"
    "                          [--paper NAME] [--profile PRINTER] [--proof]\n"
    "  --printer: send the forms to that printer queue, through its calibration when it has one\n"
    "  --profile: paint a PDF through that printer's calibration, to see what it will be sent\n"
    "  --proof: the first chosen client's form for plain paper, each field's box outlined and\n"
    "           captioned in grey over the format's scanned form, if it has one\n",
    {
        {"--pdf", "FILE", "the PDF to write (never a file of the office)"},
        {"--printer", "NAME", "the printer queue to send the forms to, through its calibration"},
        {"--clients", "all|N,N,...", "the clients' serial numbers, or all of them (the default)"},
        {"--date", "dd/mm/yyyy", "the date printed on the forms (default: today)"},
        {"--paper", "NAME", "the paper, as the print screen lists it (default: the first of its list)"},
        {"--profile", "PRINTER", "paint through that printer's calibration, to see what it will be sent"},
        {"--proof", nullptr, "the first chosen client's form for plain paper, each field's box outlined and "
                             "captioned in grey over the format's scanned form"},
    },
    "quorvane-cli print ~/Quorvane --pdf forms.pdf --clients 3,7 --date 15/12/2026",
};

int runPrint(const QStringList &args, QTextStream &out, QTextStream &err)
{
    int refused = 0;
    const std::optional<Options> options = CommandLine::read(printSyntax, args, parse, err, refused);
    if (!options)
        return refused;
    try {
        // Every argument is checked before anything is written.
        if (options->printer.isEmpty())
            if (const QString refused = WholeFile::refusal(options->pdf); !refused.isEmpty())
            throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("print"), refused);
        PaperSizes::codeForName(options->paper); // a paper the print screen does not list
        // Read-only: printing from a shell leaves the database file exactly as
        // it was, its journal mode included.
        const auto session = openOffice(options->dir, QStringLiteral("print"), Database::Access::ReadOnly);
        FormRun run;
        QStringList leftOut;
        QStringList missing;
        run.srNos = clientNumbers(session->mainDb(), options->clients, leftOut, missing);
        if (!missing.isEmpty() && run.srNos.isEmpty())
            throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("print"), noSuchClients(missing));
        if (!missing.isEmpty())
            err << "quorvane-cli print: warning: " << noSuchClients(missing) << '\n';
        for (const QString &key : std::as_const(leftOut))
            err << "quorvane-cli print: warning: the client row with serial number \"" << key
                << "\" is left out: a serial number must be a whole number from -2147483648 to "
                   "2147483647.\n";
        run.date = options->date;
        run.paperName = options->paper;
        run.printMode = session->printMode();
        // An office opened read-only prints the details its records hold.
        FormPrintJob::Request request;
        request.saveDetails = false;
        request.run = run;
        request.proof = options->proof;
        Warnings warnings(err, options->paper);
        // A file is painted as the format says, unless asked to show what a
        // calibrated printer will be sent.
        QTransform correction;
        if (!options->profile.isEmpty()) {
            const std::optional<PrinterProfile> profile = CalibrationStore::load(options->dir, options->profile);
            if (!profile)
                throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("print"),
                                    QStringLiteral("The printer \"%1\" has no calibration in this office: run "
                                                   "quorvane-cli calibrate for it first.")
                                        .arg(options->profile));
            correction = profile->correction(Units::TwipsPerInch);
        }
        if (run.srNos.isEmpty() && leftOut.isEmpty())
            throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("print"),
                                QStringLiteral("The office has no clients yet; nothing was printed."));
        const QString shown = options->printer.isEmpty() ? QDir::toNativeSeparators(options->pdf)
                                                         : QStringLiteral("the printer ") + options->printer;
        const QString done = options->printer.isEmpty() ? QStringLiteral("written to") : QStringLiteral("sent to");
        FormPrintJob::Result result;
        if (!options->printer.isEmpty()) {
            FormOutput::Printer printer(false, session->programDir(), {}, options->printer);
            result = FormPrintJob::run(session->mainDb(), session->programDir(), request, warnings, printer);
        } else {
            PdfFile pdf(QFileInfo(options->pdf).absoluteFilePath(), correction);
            result = FormPrintJob::run(session->mainDb(), session->programDir(), request, warnings, pdf);
        }
        if (options->proof)
            out << "A proof of 1 form " << done << ' ' << shown << '\n';
        else
            out << result.forms << " form(s) " << done << ' ' << shown << '\n';
        if (!result.formatNotice.isEmpty())
            err << "quorvane-cli print: " << result.formatNotice << '\n';
        return 0;
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli print: " << error.description() << '\n';
        return 1;
    }
}
