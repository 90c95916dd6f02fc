/*
 * Implements quorvane-cli brokerage. parse turns the command line into an office folder and a set
 * of issue names, rowsOf picks every calculation rule row of those issues, and
 * BrokerageCalculation::apply runs them on the office's main database, opened read-write, with
 * each returned message printed. An issue without a rule throws in rowsOf before apply is called,
 * so nothing is changed then.
 */
#include "Command.h"
#include "NameArguments.h"
#include "OfficeOpening.h"

#include "core/brokerage/BrokerageCalculation.h"
#include "core/common/QuorvaneError.h"

#include <QDir>

namespace {

struct Options
{
    QString dir;
    // Gathers both the --calculate comma lists and the single --issue names into one set of names.
    NameArguments issues{QStringLiteral("--issue")};
};

std::optional<Options> parse(const CommandLine &line, QString &why)
{
    Options o;
    // addList splits a comma list; --issue takes its name whole, so a name holding a comma can be
    // given that way.
    for (const QString &list : line.values("--calculate"))
        o.issues.addList(list);
    for (const QString &name : line.values("--issue"))
        o.issues.addName(name);
    if (line.plain().size() > 1) {
        why = QStringLiteral("unexpected argument \"%1\"").arg(line.plain().at(1));
        return std::nullopt;
    }
    // One plain argument and at least one issue are both required: "DIR" alone, or "--issue X"
    // without a folder, is refused with this reason.
    if (line.plain().isEmpty() || o.issues.isEmpty()) {
        why = QStringLiteral("the office folder and --calculate ISSUE are needed");
        return std::nullopt;
    }
    o.dir = QDir(line.plain().first()).absolutePath();
    return o;
}

// Every rule of the named issues, in the order of the calculation panel's
// list, as if each of their rows were ticked there. An issue without a rule
// is refused before anything is changed.
QList<BrokerageCalculation::Row> rowsOf(const QSqlDatabase &db, const NameArguments &given)
{
    const QList<BrokerageCalculation::Row> all = BrokerageCalculation::rows(db);
    QStringList withRules;
    // withRules holds each issue name once, in the order it first appears among the rows.
    for (const BrokerageCalculation::Row &row : all) {
        if (!withRules.contains(row.issueName))
            withRules << row.issueName;
    }
    QString unknown;
    QString why;
    // The given names are matched only against issues that have rules; a name matching none comes
    // back in unknown, with why explaining it.
    const QStringList issues = given.resolve(withRules, &unknown, &why);
    if (!unknown.isEmpty())
        throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("brokerage"),
                            NameArguments::explained(
                                QStringLiteral("The issue \"%1\" has no brokerage rule.").arg(unknown), why));
    QList<BrokerageCalculation::Row> chosen;
    // Rows are taken from the full list rather than by issue, so the panel's order is kept
    // whatever order the names were given in.
    for (const BrokerageCalculation::Row &row : all) {
        if (issues.contains(row.issueName))
            chosen << row;
    }
    return chosen;
}

} // namespace

const CommandSyntax brokerageSyntax{
    "brokerage",
    "DIR --calculate ISSUE[,ISSUE...] [--issue ISSUE]...",
    "apply every brokerage rule of the named issues, as the calculation panel does",
    "usage: quorvane-cli brokerage DIR --calculate ISSUE[,ISSUE...] [--issue ISSUE]...\n"
    "       quorvane-cli brokerage DIR --issue ISSUE [--issue ISSUE]...\n"
    "Issues are matched without regard to case; give a name that holds a comma with --issue.\n",
    {
        {"--calculate", "ISSUE[,ISSUE...]", "the issues whose rules to apply, as a comma list",
         "%1 needs the names of the issues", false},
        {"--issue", "ISSUE", "one issue whose rules to apply; give it once for each name",
         "%1 needs the name of an issue", false},
    },
    "quorvane-cli brokerage ~/Quorvane --calculate \"ALPHA LTD,BETA LTD\"",
};

int runBrokerage(const QStringList &args, QTextStream &out, QTextStream &err)
{
    int refused = 0;
    // read parses the line and calls parse; on a refusal the reason and usage are already on err
    // and the status is in refused.
    const std::optional<Options> options = CommandLine::read(brokerageSyntax, args, parse, err, refused);
    if (!options)
        return refused;
    try {
        const auto session =
            openOffice(options->dir, QStringLiteral("brokerage"), Database::Access::ReadWrite);
        QSqlDatabase db = session->mainDb();
        const QList<BrokerageCalculation::Row> rows = rowsOf(db, options->issues);
        for (const BrokerageCalculation::Message &message : BrokerageCalculation::apply(db, rows))
            out << message.text << '\n';
        return 0;
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli brokerage: " << error.description() << '\n';
        return 1;
    }
}
