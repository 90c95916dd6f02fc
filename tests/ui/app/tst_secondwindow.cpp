#include "core/data/Backups.h"
#include "support/CliRun.h"
#include "support/FileLocks.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Generous bounds for conditions on a shared, loaded machine.
constexpr int kBoundMs = 120000;

QByteArray hashOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The program started on `office` offscreen, with a home of the test's own
// so the office it remembers is not the user's.
class Program
{
public:
    Program(const QString &office, const QString &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        m_process.setProcessEnvironment(env);
        QObject::connect(&m_process, &QProcess::readyReadStandardError,
                         [this] { m_said += m_process.readAllStandardError(); });
        m_process.start(QStringLiteral(QUORVANE_PROGRAM), {office});
        m_process.waitForStarted(kBoundMs);
    }
    ~Program()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    const QByteArray &said() const { return m_said; }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QByteArray m_said;
};

} // namespace

// The program beside the command line and beside a second start of itself.
class TestSecondWindow : public QObject
{
    Q_OBJECT

private slots:
    // Once the day's copy is taken, other processes open and close the
    // office; the program still holds its lock and its write-ahead log is
    // untouched. A second window is refused and names the first; the lock
    // of a program that died is taken over by the next start.
    void oneWindowPerOfficeBesideTheCommandLine()
    {
        QTemporaryDir office;
        QTemporaryDir home;
        CLI_ENDS(CliRun::of({"init", office.path()}), 0);
        const QString data = QDir(office.path()).filePath("Data.mdb");
        const QString backup = Backups::dailyPath(data, QDate::currentDate());

        Program first(office.path(), home.path());
        QTRY_VERIFY_WITH_TIMEOUT((QFile::exists(backup) && !FileLocks::heldBy(first.pid(), data).isEmpty()) ||
                                     !first.running(),
                                 kBoundMs);
        QVERIFY2(first.running(), first.said().constData());

        const QString wal = data + "-wal";
        QVERIFY(QFile::exists(wal));
        const QByteArray walBefore = hashOf(wal);
        for (const QStringList &args : {QStringList{"check", office.path()}, QStringList{"backup", office.path()},
                                        QStringList{"report", office.path(), "PrintRecord", "--pdf",
                                                    QDir(home.path()).filePath("record.pdf")}})
            CLI_ENDS(CliRun::of(args), 0);
        QVERIFY2(!FileLocks::heldBy(first.pid(), data).isEmpty(), "the program lost its lock on Data.mdb");
        QVERIFY2(QFile::exists(wal), "another process deleted the program's write-ahead log");
        QCOMPARE(hashOf(wal), walBefore);

        const QByteArray refusal =
            QStringLiteral("This office is open in another Quorvane window (process %1).").arg(first.pid()).toUtf8();
        {
            Program second(office.path(), home.path());
            QTRY_VERIFY_WITH_TIMEOUT(second.said().contains(refusal) || !second.running(), kBoundMs);
            QVERIFY2(second.said().contains(refusal), second.said().constData());
            QVERIFY(FileLocks::heldBy(second.pid(), data).isEmpty());
        } // its message box waits for a click: killed

        first.kill();
        Program third(office.path(), home.path());
        QTRY_VERIFY_WITH_TIMEOUT(!FileLocks::heldBy(third.pid(), data).isEmpty() || !third.running(), kBoundMs);
        QVERIFY2(third.running(), third.said().constData());
        QVERIFY(!third.said().contains("another Quorvane window"));
    }
};

QTEST_GUILESS_MAIN(TestSecondWindow)
#include "tst_secondwindow.moc"
