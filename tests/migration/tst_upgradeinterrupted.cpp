#include "OldOffice.h"

#include "core/data/Schema.h"
#include "support/CliRun.h"

#include <QDir>
#include <QTest>

#include <csignal>

namespace {

// An office of version 1 with clients whose names are in parts, formats in
// the older layout in both databases, and no marker.
void fill(const OldOffice &office)
{
    for (int i = 1; i <= 3; ++i) {
        office.exec("INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1, SecondName1, LastName1, BirthDt2, "
                    "PanNo) VALUES (?, 1, 1, ?, 'K', 'M', '1971-02-02', 'ABCDE1234F')",
                    {i, QStringLiteral("R%1").arg(i)});
    }
    for (int format = 1; format <= 2; ++format) {
        for (int row = 0; row < 5; ++row) {
            office.addOlderRow(false, format, QStringLiteral("Field%1").arg(row), row / 4.0);
            office.addOlderRow(true, format, QStringLiteral("Field%1").arg(row), row / 4.0);
        }
    }
}

// Runs `upgrade` on the office, killed at its `killAtSync`th disk flush when
// that is not 0.
CliRun upgrade(const QString &dir, int killAtSync)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (killAtSync > 0) {
        env.insert("LD_PRELOAD", KILL_AT_SYNC);
        env.insert("QUORVANE_TEST_KILL_AT_SYNC", QString::number(killAtSync));
        // A sanitizer build wants its own runtime first; the shim only counts.
        const QString asan = env.value("ASAN_OPTIONS");
        env.insert("ASAN_OPTIONS", (asan.isEmpty() ? asan : asan + ':') + "verify_asan_link_order=0");
    }
    return CliRun::of({"upgrade", dir}, env);
}

bool killed(const CliRun &run)
{
    return run.ending == CliRun::Ending::Crashed && run.status == SIGKILL;
}

// What the finished office holds: the catalogue, the clients' names, the
// field rows of both databases, the markers.
QStringList stateOf(OldOffice &office)
{
    QStringList state;
    const auto add = [&](const QString &file, const QString &sql) {
        for (const QStringList &row : OldOffice::rowsOf(office.path(file), sql))
            state << file + ": " + row.join('|');
    };
    add("Data.mdb", "PRAGMA journal_mode");
    add("Import.mdb", "PRAGMA journal_mode");
    add("Data.mdb", "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    add("Data.mdb", "SELECT SrNo, FirstName1, SecondName1, FirstName2, BirthDt2, PanNo, Pan1 FROM tbl_Record "
                    "ORDER BY SrNo");
    add("Data.mdb", "SELECT * FROM tbl_FormatDetail ORDER BY rowid");
    add("Import.mdb", "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    add("Import.mdb", "SELECT * FROM tbl_FormatDetail ORDER BY rowid");
    for (const QString &marker : office.markerFiles())
        state << marker + ": " + office.readMarker(marker, "Version" + marker.mid(9, 4));
    return state;
}

} // namespace

class TestUpgradeInterrupted : public QObject
{
    Q_OBJECT

private slots:
    // The upgrade is killed at its first disk flush, then at its second, and
    // so on until it runs through; after every kill a plain run finishes the
    // office, and every office ends exactly as one never interrupted.
    void everyKillIsFinishedByTheNextRun()
    {
        QStringList finished;
        {
            OldOffice office;
            fill(office);
            office.closeConnections();
            const CliRun clean = upgrade(office.dir(), 0);
            CLI_ENDS(clean, 0);
            finished = stateOf(office);
        }
        QVERIFY(finished.contains("updateVer4.00.ini: 1"));
        // The upgrade commits over both files in a rollback journal, and
        // leaves both in their write-ahead log again.
        QVERIFY(finished.contains("Data.mdb: wal"));
        QVERIFY(finished.contains("Import.mdb: wal"));
        QVERIFY(finished.contains("Data.mdb: 1|R1 K M||  ||ABCDE1234F|"));

        int kills = 0;
        for (int at = 1; at < 500; ++at) {
            OldOffice office;
            fill(office);
            office.closeConnections();
            const CliRun cut = upgrade(office.dir(), at);
            if (!killed(cut)) {
                CLI_ENDS(cut, 0);
                break; // ran through: every flush has been a point of interruption
            }
            ++kills;
            const CliRun rerun = upgrade(office.dir(), 0);
            QVERIFY2(rerun.ending == CliRun::Ending::Exited && rerun.status == 0,
                     qPrintable(QStringLiteral("after a kill at flush %1: %2, %3")
                                    .arg(at)
                                    .arg(rerun.endingText(), rerun.err)));
            QCOMPARE(stateOf(office), finished);
            // A copy of the office before the upgrade, whole.
            QVERIFY(!QDir(office.path("Backup")).entryList({"Data *.mdb"}, QDir::Files).isEmpty());
        }
        // The upgrade flushes several times (each step's commit, the markers):
        // the loop must have stopped it mid-way, not only before it began.
        qInfo("%d kills, each finished by the next run", kills);
        QVERIFY2(kills >= 5, qPrintable(QString::number(kills)));
    }
};

QTEST_GUILESS_MAIN(TestUpgradeInterrupted)
#include "tst_upgradeinterrupted.moc"
