#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>
#include <utility>

// One option of a command: `--pdf FILE`, or a switch such as `--dry-run`.
struct CommandOption
{
    const char *name;      // with its dashes: "--pdf"
    const char *valueName; // "FILE"; nullptr for a switch
    const char *help;      // one line, for `quorvane-cli help COMMAND`
    // What is said when the value is missing; "%1" is the option's name.
    const char *missingValue = "%1 needs a value";
    // Whether a value may itself begin with "--" (a file name may; an issue
    // named "--all" is far likelier a mistyped option).
    bool valueMayLookLikeOption = true;
};

// What a command accepts, for its parse and its help.
struct CommandSyntax
{
    const char *name;
    const char *arguments; // as the overall help shows them, after the name
    const char *summary;   // one line
    const char *usage;     // printed after a refusal, whole lines
    QList<CommandOption> options;
    const char *example;
    // Every argument is a plain one, even one that begins with "--": the
    // command has no options, and its argument may be anything.
    bool plainArgumentsOnly = false;
};

// The arguments after a command's name, read against its syntax: plain
// arguments in order, the options' values in the order given. Every
// command reads its arguments through this, so they all take options alike
// (`--name VALUE`, repeatable, anywhere among the plain arguments).
class CommandLine
{
public:
    explicit CommandLine(const CommandSyntax &syntax)
        : m_syntax(syntax)
    {}

    // False when the arguments do not follow the syntax; `error()` says why.
    bool parse(const QStringList &args);
    QString error() const { return m_error; }

    const QStringList &plain() const { return m_plain; }
    bool isSet(const char *option) const;
    // The last value given to `option` (a later one overrides), or `fallback`.
    QString value(const char *option, const QString &fallback = {}) const;
    // Every value given to `option`, in order.
    QStringList values(const char *option) const;

    // Writes "quorvane-cli NAME: why" (when there is a why) and the usage to
    // `err`, and gives the status of a refused command line.
    int refuse(QTextStream &err, const QString &why) const;

    // A command's options: `args` parsed against `syntax`, then turned into
    // the command's own options by `toOptions(line, why)`, which gives
    // nothing when they do not make sense together. A refusal of either
    // step is written to `err` as `refuse` does, its status put in `refused`.
    template <typename ToOptions>
    static auto read(const CommandSyntax &syntax, const QStringList &args, ToOptions toOptions,
                     QTextStream &err, int &refused)
        -> decltype(toOptions(std::declval<const CommandLine &>(), std::declval<QString &>()))
    {
        CommandLine line(syntax);
        if (!line.parse(args)) {
            refused = line.refuse(err, line.error());
            return std::nullopt;
        }
        QString why;
        auto options = toOptions(line, why);
        if (!options)
            refused = line.refuse(err, why);
        return options;
    }

    // The help of one command: usage, options, an example.
    static void printHelp(const CommandSyntax &syntax, QTextStream &to);

private:
    const CommandOption *option(const QString &name) const;

    const CommandSyntax &m_syntax;
    QStringList m_plain;
    QList<QPair<QString, QString>> m_values; // option name, value ("" for a switch)
    QString m_error;
};
