#include "printing/PrivateCups.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

const QString PrivateCups::QueueName = QStringLiteral("QuorvaneForms");

namespace {

// Where cups-pdf looks for the settings of a queue whose device is
// `cups-pdf:/<name>`; the folder is built into the backend.
const QString kBackendConfFolder = QStringLiteral("/etc/cups");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString kServerBin = QStringLiteral("/usr/lib/cups");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");

// A copy of `from` at `to` with `permissions`.
bool copyProgram(const QString &from, const QString &to, QFile::Permissions permissions)
{
    return QFile::copy(from, to) && QFile::setPermissions(to, permissions);
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text))
        return false;
    return file.write(text.toUtf8()) == text.toUtf8().size();
}

QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

} // namespace

PrivateCups::PrivateCups()
    // Short and under /tmp: the socket's path must stay within the 107
    // characters a local socket may have.
    : m_dir(QStringLiteral("/tmp/quorvane-cups-XXXXXX"))
{
    if (::geteuid() != 0) {
        m_skipReason = QStringLiteral("a CUPS scheduler can only be started as root (it runs its filters as "
                                      "the lp user and the cups-pdf backend as root)");
        return;
    }
    m_failure = start();
}

PrivateCups::~PrivateCups()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(15000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
    if (!m_backendConf.isEmpty())
        QFile::remove(m_backendConf);
}

QString PrivateCups::run(const QString &program, const QStringList &args) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return QStringLiteral("%1 did not finish").arg(program);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("%1 %2 failed: %3")
            .arg(program, args.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAll()).trimmed());
    return {};
}

QString PrivateCups::start()
{
    const QString cupsd = tool(QStringLiteral("cupsd"));
    const QString lpadmin = tool(QStringLiteral("lpadmin"));
    const QString lpstat = tool(QStringLiteral("lpstat"));
    if (cupsd.isEmpty() || lpadmin.isEmpty() || lpstat.isEmpty() || !QFileInfo::exists(kPpd) ||
        !QFileInfo::exists(kBackend))
        return QStringLiteral("cups, cups-client or printer-driver-cups-pdf is not installed "
                              "(scripts/install-deps.sh installs them)");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder: %1").arg(m_dir.errorString());

    const QDir dir(m_dir.path());
    // The scheduler runs its filters as lp, which must reach the spool.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther);
    for (const char *sub : {"etc/ppd", "log", "out", "bin", "lib/backend"}) {
        if (!dir.mkpath(QLatin1String(sub)))
            return QStringLiteral("cannot make %1").arg(dir.filePath(QLatin1String(sub)));
    }
    const QString socket = dir.filePath(QStringLiteral("cups.sock"));

    // The scheduler and the backend run as copies from the temporary folder,
    // the filters from a folder of links to the system's. Where AppArmor
    // guards the system's cupsd and cups-pdf, their profiles allow only the
    // system's folders (the PDFs in the home folder); the copies fall under
    // no profile, so the private queue works the same with AppArmor or
    // without it.
    const QString privateCupsd = dir.filePath(QStringLiteral("bin/cupsd"));
    const QFile::Permissions program = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                       QFile::ExeOther;
    // The scheduler runs a backend that only its owner may run as root.
    const QFile::Permissions rootBackend = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!copyProgram(cupsd, privateCupsd, program) ||
        !copyProgram(kBackend, dir.filePath(QStringLiteral("lib/backend/cups-pdf")), rootBackend))
        return QStringLiteral("cannot copy cupsd and the cups-pdf backend into %1").arg(dir.path());
    for (const char *sub : {"filter", "driver", "daemon", "monitor", "notifier", "cgi-bin"}) {
        const QString target = QDir(kServerBin).filePath(QLatin1String(sub));
        if (QFileInfo::exists(target) &&
            !QFile::link(target, dir.filePath(QStringLiteral("lib/") + QLatin1String(sub))))
            return QStringLiteral("cannot link %1").arg(target);
    }

    const QString files = QStringLiteral("ServerRoot %1/etc\n"
                                         "RequestRoot %1/spool\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "AccessLog %1/log/access_log\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "ServerBin %1/lib\n"
                                         "Printcap %1/printcap\n"
                                         "FileDevice No\n"
                                         "SystemGroup root\n"
                                         "Sandboxing Relaxed\n")
                              .arg(dir.path());
    const QString scheduler = QStringLiteral("Listen %1\n"
                                             "LogLevel debug\n"
                                             "Browsing No\n"
                                             "WebInterface No\n"
                                             "DefaultAuthType None\n"
                                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                             "  </Limit>\n</Policy>\n")
                                  .arg(socket);
    if (!writeFile(dir.filePath(QStringLiteral("cups-files.conf")), files) ||
        !writeFile(dir.filePath(QStringLiteral("cupsd.conf")), scheduler))
        return QStringLiteral("cannot write the scheduler's configuration");

    // The backend's settings under a name no other queue of the machine
    // uses; NewOnly refuses to replace a file that is there already.
    const QString device = QStringLiteral("quorvane-test-%1-%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QFileInfo(dir.path()).fileName().section(QLatin1Char('-'), -1));
    const QString backend = QStringLiteral("Out %1/out\n"
                                           "AnonDirName %1/out\n"
                                           "Spool %1/cups-pdf-spool\n"
                                           "Log %1/log\n"
                                           "LogType 3\n"
                                           "Grp root\n")
                                .arg(dir.path());
    const QString conf = QStringLiteral("%1/cups-pdf-%2.conf").arg(kBackendConfFolder, device);
    if (!writeFile(conf, backend))
        return QStringLiteral("cannot write %1").arg(conf);
    m_backendConf = conf;

    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    // The machine's own client settings and its lpoptions (which may name a
    // default of their own, read before the scheduler is asked) are not ours.
    qputenv("CUPS_SERVERROOT", dir.filePath(QStringLiteral("etc")).toLocal8Bit());
    // A default named in the environment would win over the scheduler's.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.start(privateCupsd,
                  {QStringLiteral("-f"), QStringLiteral("-c"), dir.filePath(QStringLiteral("cupsd.conf")),
                   QStringLiteral("-s"), dir.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd.waitForStarted(10000))
        return QStringLiteral("cupsd did not start: %1").arg(m_cupsd.errorString());

    QElapsedTimer clock;
    clock.start();
    while (!run(lpstat, {QStringLiteral("-r")}).isEmpty()) {
        if (m_cupsd.state() == QProcess::NotRunning || clock.elapsed() > 30000)
            return QStringLiteral("cupsd is not answering: %1\n%2")
                .arg(QString::fromLocal8Bit(m_cupsd.readAll()), log());
        QThread::msleep(100);
    }
    // A known paper as the queue's own, whatever the machine's papersize.
    // A scheduler that has just begun to answer may still refuse to add a
    // queue for a moment, so the set-up is tried again for a few seconds.
    const QStringList addQueue = {QStringLiteral("-p"), QueueName, QStringLiteral("-E"), QStringLiteral("-v"),
                                  QStringLiteral("cups-pdf:/") + device, QStringLiteral("-P"), kPpd,
                                  QStringLiteral("-o"), QStringLiteral("PageSize=A4")};
    QString failed;
    clock.restart();
    do {
        failed = run(lpadmin, addQueue);
        if (failed.isEmpty())
            failed = run(lpadmin, {QStringLiteral("-d"), QueueName});
        if (failed.isEmpty())
            break;
        QThread::msleep(200);
    } while (clock.elapsed() < 10000);
    if (!failed.isEmpty())
        return failed + QStringLiteral("\n") + log();
    // Ready once the scheduler names the queue as its default to a client,
    // the question the print dialog and Qt's printer list ask too.
    clock.restart();
    for (;;) {
        QProcess query;
        query.start(lpstat, {QStringLiteral("-d")});
        query.waitForFinished(30000);
        const QString said = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
        if (said.endsWith(QStringLiteral(": ") + QueueName))
            return {};
        if (clock.elapsed() > 30000)
            return QStringLiteral("the scheduler does not name %1 its default: \"%2\"\n%3")
                .arg(QueueName, said, log());
        QThread::msleep(100);
    }
}

QStringList PrivateCups::waitForPdfs(qsizetype count, int timeoutMs) const
{
    const QString lpstat = tool(QStringLiteral("lpstat"));
    const QDir out(QDir(m_dir.path()).filePath(QStringLiteral("out")));
    QElapsedTimer clock;
    clock.start();
    QStringList pdfs;
    while (clock.elapsed() < timeoutMs) {
        QProcess jobs;
        jobs.start(lpstat, {QStringLiteral("-o"), QueueName});
        jobs.waitForFinished(30000);
        const bool idle = jobs.exitCode() == 0 && jobs.readAllStandardOutput().trimmed().isEmpty();
        pdfs.clear();
        for (const QFileInfo &f :
             out.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
            pdfs << f.absoluteFilePath();
        if (idle && pdfs.size() >= count)
            break;
        QThread::msleep(250);
    }
    return pdfs;
}

QString PrivateCups::log() const
{
    QFile file(QDir(m_dir.path()).filePath(QStringLiteral("log/error_log")));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no scheduler log)");
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
    // The errors and the job lines tell what went wrong; the rest is noise.
    lines.removeIf(
        [](const QString &l) { return !l.startsWith(QLatin1String("E ")) && !l.contains("[Job"); });
    return lines.mid(std::max<qsizetype>(0, lines.size() - 40)).join(QLatin1Char('\n'));
}
