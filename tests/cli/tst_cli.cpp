#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

namespace {

struct Run
{
    int status;
    QString out;
    QString err;
};

Run cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(QUORVANE_CLI), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Name → content hash and modification time of every file in `dir`.
QMap<QString, QString> snapshot(const QString &dir)
{
    QMap<QString, QString> files;
    for (const QFileInfo &info : QDir(dir).entryInfoList(QDir::Files)) {
        QFile f(info.filePath());
        f.open(QIODevice::ReadOnly);
        files.insert(info.fileName(),
                     QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex() + ' ' +
                         QString::number(info.lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void initLaysDownAnOfficeOnceAndNeverOverwrites()
    {
        QTemporaryDir dir;
        const QString office = dir.filePath("office");
        const Run first = cli({"init", office});
        QCOMPARE(first.status, 0);
        const auto made = snapshot(office);
        for (const char *name :
             {"Data.mdb", "Import.mdb", "Import V2.mdb", "updateVer4.00.ini", "FormFormat1.rpt", "Map.rpt"})
            QVERIFY2(made.contains(name), name);

        QTest::qWait(20);
        const Run second = cli({"init", office});
        QCOMPARE(second.status, 0);
        QVERIFY(second.out.contains("kept"));
        QCOMPARE(snapshot(office), made);
    }

    // A file left empty or damaged (by a kill, a full disk, a bad copy) is
    // named with what to do, and the office is not called ready.
    void initNamesFilesThatCannotServe_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("why");
        QTest::newRow("empty layout") << "FormFormat1.rpt" << QByteArray() << "the file is empty";
        QTest::newRow("cut layout") << "Map.rpt" << QByteArray("{\"version\": 1, \"sec") << "not valid JSON";
        QTest::newRow("empty marker") << "updateVer4.00.ini" << QByteArray() << "the file is empty";
        QTest::newRow("empty database") << "Data.mdb" << QByteArray() << "the file is empty";
        QTest::newRow("text as library") << "Import.mdb" << QByteArray("hello") << "not a database";
    }

    void initNamesFilesThatCannotServe()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QCOMPARE(cli({"init", dir.path()}).status, 0);
        {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        const Run run = cli({"init", dir.path()});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("unusable " + file + ": ") && run.err.contains(why), qPrintable(run.err));
        QVERIFY2(run.err.contains("is not ready"), qPrintable(run.err));
        QVERIFY(!run.out.contains("is ready"));
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    }

    // Killed at any moment, init leaves nothing that a later init would
    // take for a sound file.
    void aKilledInitNeverLeavesAFileCalledReady()
    {
        for (int delayMs = 0; delayMs <= 120; delayMs += 8) {
            QTemporaryDir dir;
            QProcess p;
            p.start(QStringLiteral(QUORVANE_CLI), {"init", dir.path()});
            QVERIFY(p.waitForStarted());
            QThread::usleep(static_cast<unsigned long>(delayMs) * 1000);
            p.kill();
            p.waitForFinished();
            const Run again = cli({"init", dir.path()});
            QVERIFY2(again.status == 0, qPrintable(QStringLiteral("after a kill at %1 ms: %2").arg(delayMs).arg(again.err)));
            for (const QFileInfo &info : QDir(dir.path()).entryInfoList({"*.rpt", "*.ini", "*.mdb"}, QDir::Files))
                QVERIFY2(info.size() > 0, qPrintable(info.fileName()));
        }
    }

    void backupAndCheck()
    {
        QTemporaryDir dir;
        QCOMPARE(cli({"init", dir.path()}).status, 0);
        const Run backup = cli({"backup", dir.path()});
        QCOMPARE(backup.status, 0);
        const QString copy = dir.filePath("Backup/Data-" + QDate::currentDate().toString("yyyy-MM-dd") + ".mdb");
        QVERIFY2(backup.out.contains(QDir::toNativeSeparators(copy)), qPrintable(backup.out));
        QVERIFY(QFileInfo(copy).size() > 0);

        const Run sound = cli({"check", dir.path()});
        QCOMPARE(sound.status, 0);
        QCOMPARE(sound.out.count(": ok\n"), 3);

        // A damaged Data.mdb is named, with the copy to restore; the others
        // still get their own verdict.
        {
            QFile data(dir.filePath("Data.mdb"));
            QVERIFY(data.open(QIODevice::ReadWrite));
            data.seek(2 * 4096);
            data.write(QByteArray(3 * 4096, '\x5A'));
        }
        const Run damaged = cli({"check", dir.path()});
        QCOMPARE(damaged.status, 1);
        QVERIFY2(damaged.out.contains(QDir::toNativeSeparators(dir.filePath("Data.mdb")) + ": The database file"),
                 qPrintable(damaged.out));
        QVERIFY2(damaged.out.contains("is damaged") && damaged.out.contains(QDir::toNativeSeparators(copy)),
                 qPrintable(damaged.out));
        QCOMPARE(damaged.out.count(": ok\n"), 2);
    }

    void badInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        QTest::newRow("init without folder") << QStringList{"init"};
        QTest::newRow("init into a file") << QStringList{"init", "/etc/hostname"};
        QTest::newRow("backup without folder") << QStringList{"backup"};
        QTest::newRow("backup of no office") << QStringList{"backup", "/nonexistent-office"};
        QTest::newRow("check without folder") << QStringList{"check"};
    }

    void badInputIsRefused()
    {
        QFETCH(QStringList, args);
        const Run run = cli(args);
        QVERIFY(run.status != 0);
        QVERIFY(!run.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
