/*
 * Runs Backups::takeDaily on a low-priority QThread that the constructor starts. The thread stores
 * the copy's path or the error text, then sets the atomic m_finished, so copy() and failure()
 * return a null text until then. The done callback is queued to context's thread only while
 * context still exists, and the destructor waits for the thread.
 */
#include "core/app/DailyBackup.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Backups.h"

DailyBackup::DailyBackup(const QString &dataPath, const QDate &day, QObject *context,
                         std::function<void(const QString &failure)> done)
{
    const QPointer<QObject> receiver(context);
    m_thread.reset(QThread::create([this, dataPath, day, receiver, done = std::move(done)] {
        try {
            m_copy = Backups::takeDaily(dataPath, day);
        } catch (const QuorvaneError &error) {
            m_failure = error.description();
        }
        m_finished = true;
        if (receiver && done)
            QMetaObject::invokeMethod(
                receiver.data(), [done, failure = m_failure] { done(failure); }, Qt::QueuedConnection);
    }));
    m_thread->start(QThread::LowPriority);
}

DailyBackup::~DailyBackup()
{
    m_thread->wait();
}

QString DailyBackup::copy() const
{
    return m_finished ? m_copy : QString();
}

QString DailyBackup::failure() const
{
    return m_finished ? m_failure : QString();
}
