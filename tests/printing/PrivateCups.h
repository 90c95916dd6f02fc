#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own: its configuration, socket, spool and
// logs under a temporary folder, one `cups-pdf` queue as its default, and
// `CUPS_SERVER` pointing this process (and Qt, through libcups) at it. The
// machine's own scheduler, printers and default printer are never touched.
//
// The cups-pdf backend reads its settings only from /etc/cups, by the name
// of its device: the queue's own file there, `cups-pdf-<unique name>.conf`,
// sends its PDFs into the temporary folder and is removed with the fixture.
//
// Make one per test program, before anything asks for a printer: libcups
// keeps the server it first talked to.
class PrivateCups
{
public:
    static const QString QueueName;

    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    // Why the scheduler cannot run here at all (not root); empty otherwise.
    const QString &skipReason() const { return m_skipReason; }
    // Why it did not start where it should have; empty when it runs.
    const QString &failure() const { return m_failure; }
    bool running() const { return m_skipReason.isEmpty() && m_failure.isEmpty(); }

    // Waits until the queue has no job left and has written `count` PDFs;
    // returns them oldest first, or fewer when it timed out.
    QStringList waitForPdfs(qsizetype count, int timeoutMs = 180000) const;
    // The scheduler's error log, for a failing test's message.
    QString log() const;

private:
    QString start();
    QString run(const QString &program, const QStringList &args) const;

    QTemporaryDir m_dir;
    QString m_backendConf; // /etc/cups/cups-pdf-<name>.conf
    QProcess m_cupsd;
    QString m_skipReason;
    QString m_failure;
};
