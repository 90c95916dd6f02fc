#include "Command.h"
#include "NameArguments.h"
#include "Version.h"

#include "core/app/Startup.h"
#include "core/brokerage/BrokerageCalculation.h"
#include "core/common/QuorvaneError.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char *const kUsage =
    "usage: quorvane-cli brokerage DIR --calculate ISSUE[,ISSUE...] [--issue ISSUE]...\n"
    "       quorvane-cli brokerage DIR --issue ISSUE [--issue ISSUE]...\n"
    "Issues are matched without regard to case; give a name that holds a comma with --issue.\n";

struct Options
{
    QString dir;
    NameArguments issues{QStringLiteral("--issue")};
};

std::optional<Options> parse(const QStringList &args, QString &why)
{
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--calculate") || a == QLatin1String("--issue")) {
            if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--"))) {
                why = a == QLatin1String("--issue")
                          ? QStringLiteral("--issue needs the name of an issue")
                          : QStringLiteral("--calculate needs the names of the issues");
                return std::nullopt;
            }
            if (a == QLatin1String("--issue"))
                o.issues.addName(args.at(++i));
            else
                o.issues.addList(args.at(++i));
        } else if (a.startsWith(QLatin1String("--"))) {
            why = QStringLiteral("unknown option %1").arg(a);
            return std::nullopt;
        } else if (o.dir.isEmpty()) {
            o.dir = QDir(a).absolutePath();
        } else {
            why = QStringLiteral("unexpected argument \"%1\"").arg(a);
            return std::nullopt;
        }
    }
    if (o.dir.isEmpty() || o.issues.isEmpty()) {
        why = QStringLiteral("the office folder and --calculate ISSUE are needed");
        return std::nullopt;
    }
    return o;
}

// Every rule of the named issues, in the order of the calculation panel's
// list, as if each of their rows were ticked there. An issue without a rule
// is refused before anything is changed.
QList<BrokerageCalculation::Row> rowsOf(const QSqlDatabase &db, const NameArguments &given)
{
    const QList<BrokerageCalculation::Row> all = BrokerageCalculation::rows(db);
    QStringList withRules;
    for (const BrokerageCalculation::Row &row : all) {
        if (!withRules.contains(row.issueName))
            withRules << row.issueName;
    }
    QString unknown;
    QString why;
    const QStringList issues = given.resolve(withRules, &unknown, &why);
    if (!unknown.isEmpty())
        throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("brokerage"),
                            NameArguments::explained(
                                QStringLiteral("The issue \"%1\" has no brokerage rule.").arg(unknown), why));
    QList<BrokerageCalculation::Row> chosen;
    for (const BrokerageCalculation::Row &row : all) {
        if (issues.contains(row.issueName))
            chosen << row;
    }
    return chosen;
}

} // namespace

int runBrokerage(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString why;
    const std::optional<Options> options = parse(args, why);
    if (!options) {
        err << "quorvane-cli brokerage: " << why << '\n' << kUsage;
        return 2;
    }
    try {
        if (!QFileInfo::exists(QDir(options->dir).filePath(QStringLiteral("Data.mdb"))))
            throw QuorvaneError(ErrorNumber::FileNotFound, QStringLiteral("brokerage"),
                                QStringLiteral("There is no office in %1: run quorvane-cli init first.")
                                    .arg(QDir::toNativeSeparators(options->dir)));
        const auto session = Startup::start(
            options->dir, {quorvane::version::major, quorvane::version::minor, quorvane::version::revision});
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
