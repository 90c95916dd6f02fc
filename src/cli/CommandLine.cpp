/*
 * Implements CommandLine's parse against a CommandSyntax, the lookups of parsed option values, and
 * the refusal and help text printed from the syntax. parse fills the plain arguments and the list
 * of option name and value pairs, which value, values and isSet then read.
 */
#include "CommandLine.h"

#include <algorithm>

namespace {

bool looksLikeOption(const QString &argument)
{
    return argument.startsWith(QLatin1String("--"));
}

} // namespace

const CommandOption *CommandLine::option(const QString &name) const
{
    // The whole argument must equal an option name exactly, with case; nullptr when none matches.
    const auto found = std::find_if(m_syntax.options.cbegin(), m_syntax.options.cend(),
                                    [&name](const CommandOption &o) { return name == QLatin1String(o.name); });
    return found == m_syntax.options.cend() ? nullptr : &*found;
}

bool CommandLine::parse(const QStringList &args)
{
    // Cleared first, so parsing again on the same line keeps nothing of the previous arguments.
    m_plain.clear();
    m_values.clear();
    m_error.clear();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &argument = args.at(i);
        // With plainArgumentsOnly every argument is plain, even "--x"; otherwise only those not
        // starting with "--" are, so a single-dash "-x" counts as plain.
        if (m_syntax.plainArgumentsOnly || !looksLikeOption(argument)) {
            m_plain << argument;
            continue;
        }
        const CommandOption *known = option(argument);
        if (!known) {
            m_error = QStringLiteral("unknown option %1").arg(argument);
            return false;
        }
        if (!known->valueName) {
            m_values.append({argument, QString()});
            continue;
        }
        // A value is refused when the option is the last argument, or when the value starts with
        // "--" and the option forbids that: "--issue --dry-run" fails with the option's
        // missingValue text.
        if (i + 1 >= args.size() || (!known->valueMayLookLikeOption && looksLikeOption(args.at(i + 1)))) {
            m_error = QString::fromUtf8(known->missingValue).arg(argument);
            return false;
        }
        // ++i consumes the value so the loop does not read it again as an argument.
        m_values.append({argument, args.at(++i)});
    }
    return true;
}

bool CommandLine::isSet(const char *option) const
{
    return std::any_of(m_values.cbegin(), m_values.cend(),
                       [option](const auto &given) { return given.first == QLatin1String(option); });
}

QString CommandLine::value(const char *option, const QString &fallback) const
{
    const QStringList all = values(option);
    return all.isEmpty() ? fallback : all.last();
}

QStringList CommandLine::values(const char *option) const
{
    QStringList found;
    for (const auto &[name, value] : m_values) {
        if (name == QLatin1String(option))
            found << value;
    }
    return found;
}

int CommandLine::refuse(QTextStream &err, const QString &why) const
{
    if (!why.isEmpty())
        err << "quorvane-cli " << m_syntax.name << ": " << why << '\n';
    err << m_syntax.usage;
    return 2;
}

void CommandLine::printHelp(const CommandSyntax &syntax, QTextStream &to)
{
    to << "quorvane-cli " << syntax.name << ": " << syntax.summary << "\n\n" << syntax.usage;
    if (!syntax.options.isEmpty()) {
        to << "\noptions:\n";
        // width is the longest "name VALUE" text, and each is padded to width+2 so the help column
        // lines up: "--pdf FILE" (10 characters) pads to 12 when it is the longest.
        qsizetype width = 0;
        QStringList shown;
        for (const CommandOption &o : syntax.options) {
            shown << (o.valueName ? QStringLiteral("%1 %2").arg(QLatin1String(o.name), QLatin1String(o.valueName))
                                  : QString::fromLatin1(o.name));
            width = std::max(width, shown.last().size());
        }
        for (qsizetype i = 0; i < shown.size(); ++i)
            to << "  " << shown.at(i).leftJustified(width + 2) << syntax.options.at(i).help << '\n';
    }
    to << "\nexample:\n  " << syntax.example << '\n';
}
