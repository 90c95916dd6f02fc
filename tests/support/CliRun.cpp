/*
 * Runs the `QUORVANE_CLI` program of the build in a child process, waits for it to start and then
 * to finish, and keeps how it ended along with everything it wrote. `check` turns any ending but
 * the program's own exit with the expected status into a QTest failure at the caller's file and
 * line. It also fails when an expected fragment is missing from the stream it belongs to.
 */
#include "support/CliRun.h"

#include <QProcess>
#include <QTest>

QStringList CliRun::lines() const
{
    // SkipEmptyParts drops blank lines and the empty piece after a final newline.
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString CliRun::endingText() const
{
    switch (ending) {
    case Ending::Exited: return QStringLiteral("exit status %1").arg(status);
    case Ending::Crashed: return QStringLiteral("killed by signal %1").arg(status);
    case Ending::TimedOut: return QStringLiteral("still running when its time ran out, killed");
    // NotStarted leaves the switch and reaches the shared return below.
    case Ending::NotStarted: break;
    }
    return QStringLiteral("not started");
}

QString CliRun::program()
{
    return QStringLiteral(QUORVANE_CLI);
}

CliRun CliRun::of(const QStringList &args, int timeoutMs)
{
    return of(args, QProcessEnvironment::systemEnvironment(), timeoutMs);
}

CliRun CliRun::of(const QStringList &args, const QProcessEnvironment &environment, int timeoutMs)
{
    CliRun run;
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program(), args);
    // When the start times out or fails, `err` holds QProcess's reason, and `ending` and `status`
    // keep their defaults, NotStarted and -1.
    if (!p.waitForStarted(timeoutMs)) {
        run.err = p.errorString();
        return run;
    }
    // The same limit counts again from the start, so a run may last up to twice `timeoutMs`.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // Waits with no limit after the kill, so the process has ended before its output is read
        // below.
        p.waitForFinished(-1);
        run.ending = Ending::TimedOut;
    } else if (p.exitStatus() == QProcess::CrashExit) {
        run.ending = Ending::Crashed;
        run.status = p.exitCode();
    } else {
        run.ending = Ending::Exited;
        run.status = p.exitCode();
    }
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

bool CliRun::check(int expected, const QString &fragment, const char *file, int line) const
{
    QString problem;
    // Example: `check(2, ...)` on a run killed by signal 6 fails with "expected exit status 2, got
    // killed by signal 6". The fragment is looked for only once the ending and the status match.
    if (ending != Ending::Exited || status != expected)
        problem = QStringLiteral("expected exit status %1, got %2").arg(expected).arg(endingText());
    else if (!fragment.isEmpty() && !(expected == 0 ? out : err).contains(fragment))
        problem = QStringLiteral("expected \"%1\" in its %2")
                      .arg(fragment, expected == 0 ? QStringLiteral("stdout") : QStringLiteral("stderr"));
    if (problem.isEmpty())
        return true;
    // Each stream is cut to its first 2000 characters.
    const QString message = QStringLiteral("quorvane-cli: %1\nstdout: %2\nstderr: %3")
                                .arg(problem, out.left(2000), err.left(2000));
    QTest::qFail(qPrintable(message), file, line);
    return false;
}
