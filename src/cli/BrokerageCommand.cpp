#include "Command.h"
#include "Version.h"

#include "core/app/Startup.h"
#include "core/brokerage/BrokerageCalculation.h"
#include "core/common/QuorvaneError.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char *const kUsage = "usage: quorvane-cli brokerage DIR --calculate ISSUE[,ISSUE...]\n";

struct Options
{
    QString dir;
    QStringList issues;
};

std::optional<Options> parse(const QStringList &args, QString &why)
{
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--calculate")) {
            if (i + 1 >= args.size()) {
                why = QStringLiteral("--calculate needs the names of the issues");
                return std::nullopt;
            }
            for (const QString &name : args.at(++i).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                if (!name.trimmed().isEmpty())
                    o.issues << name.trimmed();
            }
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
QList<BrokerageCalculation::Row> rowsOf(const QSqlDatabase &db, const QStringList &issues)
{
    const QList<BrokerageCalculation::Row> all = BrokerageCalculation::rows(db);
    for (const QString &issue : issues) {
        const bool known = std::any_of(all.begin(), all.end(), [&](const BrokerageCalculation::Row &row) {
            return row.issueName.compare(issue, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            throw QuorvaneError(ErrorNumber::InvalidArgument, QStringLiteral("brokerage"),
                                QStringLiteral("The issue \"%1\" has no brokerage rule.").arg(issue));
    }
    QList<BrokerageCalculation::Row> chosen;
    for (const BrokerageCalculation::Row &row : all) {
        if (issues.contains(row.issueName, Qt::CaseInsensitive))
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
