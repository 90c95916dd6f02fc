/*
 * Writes one report of an office as a PDF and, optionally, as CSV. parse turns the command line
 * into Options, and runReport checks both output paths and opens the office read-only. prepare
 * then builds the Report either from PrintRecordQuery or from a named BrokerageReportDescription.
 * Issue and broker names go through listed, which matches them against the office's own lists.
 * Every refusal is thrown as a QuorvaneError and ends as exit code 1.
 */
#include "Command.h"
#include "NameArguments.h"
#include "OfficeOpening.h"

#include "core/brokerage/BrokerageReportQuery.h"
#include "core/common/QuorvaneError.h"
#include "core/common/WholeFile.h"
#include "core/printing/PrintRecordQuery.h"
#include "core/report/ReportCsv.h"
#include "core/report/ReportPainter.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

struct Options
{
    QString dir;
    QString name;
    QString pdf;
    QString csv;
    // Each is constructed with the single-name option that its refusal messages point to.
    NameArguments issues{QStringLiteral("--issue")};
    NameArguments brokers{QStringLiteral("--broker")};
    // Both dates default to today, so PrintRecord without --from or --to covers today's forms.
    QDate from = QDate::currentDate();
    QDate to = QDate::currentDate();
};

std::optional<Options> parse(const CommandLine &line, QString &why)
{
    Options o;
    // When a date option is given twice, the later value wins, since each one overwrites the same
    // field.
    for (const char *option : {"--from", "--to"}) {
        for (const QString &value : line.values(option)) {
            const QDate date = QDate::fromString(value, QStringLiteral("dd/MM/yyyy"));
            if (!date.isValid()) {
                why = QStringLiteral("\"%1\" is not a date written dd/mm/yyyy").arg(value);
                return std::nullopt;
            }
            (qstrcmp(option, "--from") == 0 ? o.from : o.to) = date;
        }
    }
    o.pdf = line.value("--pdf");
    o.csv = line.value("--csv");
    for (const QString &list : line.values("--issues"))
        o.issues.addList(list);
    for (const QString &name : line.values("--issue"))
        o.issues.addName(name);
    for (const QString &list : line.values("--brokers"))
        o.brokers.addList(list);
    for (const QString &name : line.values("--broker"))
        o.brokers.addName(name);
    const QStringList &positional = line.plain();
    // Exactly DIR and NAME must be positional and --pdf must be given. A third positional is named
    // in the message; otherwise the general need is stated.
    if (positional.size() != 2 || o.pdf.isEmpty()) {
        why = positional.size() > 2
                  ? QStringLiteral("unexpected argument \"%1\"").arg(positional.at(2))
                  : QStringLiteral("the office folder, the report's name and --pdf FILE are needed");
        return std::nullopt;
    }
    o.dir = QDir(positional.at(0)).absolutePath();
    o.name = positional.at(1);
    return o;
}

// Thrown with InvalidArgument and the source "report"; runReport's catch prints it and returns 1.
[[noreturn]] void refuse(const QString &why)
{
    throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("report"), why);
}

// The screen offers only names of its lists; so does the command. The names
// come back as the list spells them.
QStringList listed(const NameArguments &given, const QStringList &listed, const QString &what)
{
    QString unknown;
    QString why;
    const QStringList names = given.resolve(listed, &unknown, &why);
    // One unknown name refuses the whole report, quoting the list so the user can see its
    // spellings. Given "alpha ltd" against a list holding "ALPHA LTD", the list's spelling is what
    // comes back.
    if (!unknown.isEmpty())
        refuse(NameArguments::explained(
            QStringLiteral("\"%1\" is not in the %2 list (%3)")
                .arg(unknown, what,
                     listed.isEmpty() ? QStringLiteral("which is empty") : listed.join(QStringLiteral(", "))),
            why));
    return names;
}

Report prepare(const Options &o, const Session &session)
{
    // ".rpt" is removed case-blind before comparing, so "printrecord.RPT" and "PrintRecord" both
    // choose the record of printed forms.
    if (QString(o.name)
            .remove(QStringLiteral(".rpt"), Qt::CaseInsensitive)
            .compare(QStringLiteral("PrintRecord"), Qt::CaseInsensitive) == 0) {
        if (!o.brokers.isEmpty())
            refuse(QStringLiteral("the record of printed forms takes one issue or all, and no brokers"));
        // An inverted range is refused before any query runs.
        if (o.from > o.to)
            refuse(QStringLiteral("--from is after --to"));
        const PrintRecordQuery query(session.mainDb());
        const QStringList issues = listed(o.issues, query.issues(), QStringLiteral("printed issues"));
        // More than one matched issue is refused with the same message as brokers.
        if (issues.size() > 1)
            refuse(QStringLiteral("the record of printed forms takes one issue or all, and no brokers"));
        // No issue given is passed as nullopt, the "all" of the message above.
        const std::optional<QString> issue = issues.isEmpty() ? std::nullopt : std::optional(issues.first());
        return query.prepare(session.programDir(), o.from, o.to, issue, session.firmName(),
                             session.firmSecondLine());
    }
    // Any other NAME must match a brokerage report's file name; an unknown one is refused.
    const BrokerageReportDescription *report = BrokerageReportDescription::byReportFile(o.name);
    if (!report)
        refuse(QStringLiteral("there is no report named \"%1\"").arg(o.name));
    const BrokerageReportQuery query(session.mainDb());
    const QStringList issues = listed(o.issues, query.issueNames(), QStringLiteral("issue"));
    // The broker list offered depends on the chosen report's brokerType.
    const QStringList brokers =
        listed(o.brokers, query.brokerNames(report->brokerType), QStringLiteral("broker"));
    return query.prepare(session.programDir(), *report, issues, brokers, session.firmName(),
                         session.firmSecondLine());
}

} // namespace

const CommandSyntax reportSyntax{
    "report",
    "DIR NAME --pdf FILE [--csv FILE] [--issues A,B] [--issue A]... [--brokers X,Y] [--broker X]...",
    "write a brokerage report (or PrintRecord, the printed forms) as a PDF and its rows as CSV",
    "usage: quorvane-cli report DIR NAME --pdf FILE [--csv FILE] [--issues A,B,...] [--issue A]...\n"
    "                           [--brokers X,Y,...] [--broker X]...\n"
    "       quorvane-cli report DIR PrintRecord --pdf FILE [--csv FILE] [--issue A] [--from dd/mm/yyyy] "
    "[--to dd/mm/yyyy]\n"
    "NAME is one of IssueWiseComm, BrokerWiseComm, ReceivableComm, ReceivableBrokerComm, PayableComm,\n"
    "PayableBrokerComm. Without --issues or --brokers the report takes every issue or broker, as the\n"
    "screen does with nothing ticked. Names are matched without regard to case; give a name that\n"
    "holds a comma with --issue or --broker, once for each name.\n",
    {
        {"--pdf", "FILE", "the PDF to write (never a file of the office)"},
        {"--csv", "FILE", "also write the report's rows as comma-separated values"},
        {"--issues", "A,B,...", "the issues to take, as a comma list"},
        {"--issue", "A", "one issue to take; give it once for each name"},
        {"--brokers", "X,Y,...", "the brokers to take, as a comma list"},
        {"--broker", "X", "one broker to take; give it once for each name"},
        {"--from", "dd/mm/yyyy", "PrintRecord: the first day of forms printed (default: today)"},
        {"--to", "dd/mm/yyyy", "PrintRecord: the last day of forms printed (default: today)"},
    },
    "quorvane-cli report ~/Quorvane IssueWiseComm --pdf issues.pdf --csv issues.csv --issues \"ALPHA LTD\"",
};

int runReport(const QStringList &args, QTextStream &out, QTextStream &err)
{
    int refused = 0;
    const std::optional<Options> options = CommandLine::read(reportSyntax, args, parse, err, refused);
    if (!options)
        return refused;
    try {
        // Every argument is checked before anything is written.
        for (const QString &output : {options->pdf, options->csv}) {
            // An empty CSV path is skipped. Each given path goes through WholeFile::refusal before
            // the office is opened, so a bad path writes nothing.
            if (const QString refused = output.isEmpty() ? QString() : WholeFile::refusal(output);
                !refused.isEmpty())
                refuse(refused);
        }
        // Read-only: a report changes nothing in the office, and a refused
        // name leaves it exactly as it was.
        const auto session = openOffice(options->dir, QStringLiteral("report"), Database::Access::ReadOnly);
        const Report report = prepare(*options, *session);
        // writePdf returns the columns whose figures did not fit; they are only warned about, and
        // the run still succeeds.
        const QStringList tooWide = ReportPainter::writePdf(report, QFileInfo(options->pdf).absoluteFilePath());
        if (!tooWide.isEmpty())
            err << "quorvane-cli report: warning: figures too wide for their columns print as ###: "
                << tooWide.join(QStringLiteral(", ")) << '\n';
        // The CSV is written after the PDF, so a CSV failure leaves the PDF already written and
        // still returns 1.
        if (!options->csv.isEmpty())
            ReportCsv::write(report, QFileInfo(options->csv).absoluteFilePath());
        // The count printed is the report's record count, whether or not a CSV was asked for.
        out << report.recordCount() << " row(s) written to " << QDir::toNativeSeparators(options->pdf);
        if (!options->csv.isEmpty())
            out << " and " << QDir::toNativeSeparators(options->csv);
        out << '\n';
        return 0;
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli report: " << error.description() << '\n';
        return 1;
    }
}
