#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs `quorvane-cli` for a test and tells a clean ending from a crash.
//
//     const CliRun run = CliRun::of({"check", office});
//     CLI_ENDS(run, 0);                          // ran to its end, status 0
//     CLI_ENDS_WITH(run, 2, "usage: quorvane-cli"); // refused, stderr names why
//
// A test that only looked for a non-zero status and some text on stderr took
// a crash, a failed assertion or a hang for a clean refusal; these checks fail
// on any ending but the program's own exit with the status expected.
struct CliRun
{
    enum class Ending { Exited, Crashed, TimedOut, NotStarted };

    Ending ending = Ending::NotStarted;
    int status = -1; // the exit status, or the signal number of a crash
    QString out;
    QString err;

    // The standard output, a line an element, empty lines left out.
    QStringList lines() const;
    // How it ended, for a failure message: "exit status 1", "killed by signal 6", ...
    QString endingText() const;

    static constexpr int DefaultTimeoutMs = 120000;

    // Runs the command line's `args` and waits for its end.
    static CliRun of(const QStringList &args, int timeoutMs = DefaultTimeoutMs);
    static CliRun of(const QStringList &args, const QProcessEnvironment &environment,
                     int timeoutMs = DefaultTimeoutMs);
    // The `quorvane-cli` program of this build.
    static QString program();

    // Whether it exited by itself with `expected` and, when `fragment` is
    // not empty, wrote it to stderr (for a status of 0, to stdout); records a
    // failure of the running test at `file`:`line` when not.
    bool check(int expected, const QString &fragment, const char *file, int line) const;
};

// Fail and leave the test function unless `run` exited by itself with
// `status` (and, for CLI_ENDS_WITH, wrote `fragment`).
#define CLI_ENDS(run, status)                                                                                \
    do {                                                                                                     \
        if (!(run).check((status), QString(), __FILE__, __LINE__))                                           \
            return;                                                                                          \
    } while (false)

#define CLI_ENDS_WITH(run, status, fragment)                                                                 \
    do {                                                                                                     \
        if (!(run).check((status), (fragment), __FILE__, __LINE__))                                          \
            return;                                                                                          \
    } while (false)
