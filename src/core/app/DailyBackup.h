#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

// The day's copy of the office's main database, taken on a thread of its own
// so that the main window does not wait for it (a third of a second on a
// large office). The thread opens a connection of its own: within one process
// SQLite shares a file's descriptors among its connections, so the session's
// locks stay.
class DailyBackup
{
public:
    // Starts taking the copy of `dataPath` for `day` unless it is taken
    // already. `done` then runs in the thread of `context` with what went
    // wrong, or an empty text.
    DailyBackup(const QString &dataPath, const QDate &day, QObject *context,
                std::function<void(const QString &failure)> done);
    // Waits for the copy to end, so the program never quits half-way
    // through writing it.
    ~DailyBackup();
    DailyBackup(const DailyBackup &) = delete;
    DailyBackup &operator=(const DailyBackup &) = delete;

    bool isFinished() const { return m_finished; }
    // Waits for the copy to end.
    void wait() { m_thread->wait(); }
    // The copy written, or a null text while it runs, when none was due or
    // when it failed.
    QString copy() const;
    QString failure() const;

private:
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_finished{false};
    QString m_copy;    // written by the thread before m_finished
    QString m_failure; // the same
};
