// Converts a Jet file, then runs the whole upgrade chain on a folder of
// version 1 (CLIENTS client rows, FORMATS formats of 88 older field rows in
// the main database and in the library) and prints the time of each batch
// of steps, the total and the peak memory of the process.
//
//   bench_migration [CLIENTS] [FORMATS] [JETFILE] [FOLDER]
//
// Defaults: 100000 clients, 500 formats, the Jet 3 test file nwind.mdb, a
// temporary folder.

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/migration/JetMigration.h"
#include "core/migration/UpgradeChain.h"
#include "PeakMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Processor time of this process in seconds: on a shared machine a fairer
// figure than the wall clock.
double cpuSeconds()
{
    // User plus system time of this process only; children are not counted.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void exec(QSqlQuery &q, const QString &sql)
{
    // The failing SQL becomes the error text, so main's catch prints which statement failed.
    if (!q.exec(sql))
        throw QuorvaneError(1, "bench", sql);
}

// Builds a version 1 database at path on its own connection "build": format tables always, client
// tables and rows only when main is set, then 88 detail rows for each format, all in one
// transaction.
void createOlder(const QString &path, bool main, int clients, int formats)
{
    {
        // The block ends before removeDatabase, so db and the queries no longer use the "build"
        // connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "build");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        db.transaction();
        exec(q, "CREATE TABLE tbl_Format (SrNo INTEGER, FName VARCHAR(255), mTop DOUBLE, mLeft DOUBLE, "
                "\"Current\" BOOLEAN)");
        exec(
            q,
            "CREATE TABLE tbl_FormatDetail (SrNo INTEGER, FieldName VARCHAR(255), mLeft DOUBLE, mTop DOUBLE, "
            "mWidth DOUBLE, CanGrow BOOLEAN, mChar DOUBLE, Visible BOOLEAN)");
        if (main) {
            // Only the first 30 record columns are created.
            exec(q, Schema::createTableStatement("tbl_Record", Schema::recordColumns().first(30)));
            for (const char *t : {"tbl_FamilyMaster", "tbl_SBMaster", "tbl_SBCodeMaster"})
                exec(q, Schema::tableStatement(t));
            exec(q, "CREATE VIEW Qur_Record AS SELECT * FROM tbl_Record");
            QSqlQuery ins(db);
            ins.prepare("INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1, SecondName1, LastName1, "
                        "FirstName2, BirthDt1, PanNo, Address) VALUES (?, 1, 1, ?, 'KUMAR', 'SHAH', ?, "
                        "'1970-01-01', 'ABCDE1234F', '12 MAIN ROAD, MUMBAI')");
            for (int i = 1; i <= clients; ++i) {
                ins.bindValue(0, i);
                ins.bindValue(1, QStringLiteral("CLIENT%1").arg(i));
                // Every third client gets a second name; the others are NULL.
                ins.bindValue(2, i % 3 == 0 ? QVariant(QStringLiteral("SECOND%1").arg(i)) : QVariant());
                ins.exec();
            }
        }
        QSqlQuery rows(db);
        // Eight positional values, in the column order of the table created above.
        rows.prepare("INSERT INTO tbl_FormatDetail VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (int f = 1; f <= formats; ++f) {
            // Rows of format f: r = 7 gives left 0.7, top 0.35, width 1.25 and CanGrow 1.
            for (int r = 0; r < 88; ++r) {
                rows.addBindValue(f);
                rows.addBindValue(QStringLiteral("Field%1").arg(r));
                rows.addBindValue(r * 0.1);
                rows.addBindValue(r * 0.05);
                rows.addBindValue(1.25);
                rows.addBindValue(r % 2);
                rows.addBindValue(0);
                rows.addBindValue(1);
                rows.exec();
            }
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("build");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A missing argument takes the default; a non-numeric one reads as 0.
    const int clients = args.value(1, "100000").toInt();
    const int formats = args.value(2, "500").toInt();
    const QString jet = args.value(3, QStringLiteral(QUORVANE_FIXTURES "/jet/nwind.mdb"));
    QTemporaryDir temp;
    const QString dir = args.size() > 4 ? args.at(4) : temp.path();
    QDir().mkpath(dir);

    try {
        // The Jet file.
        const QString jetDir = QDir(dir).filePath("jet");
        // Any earlier jet folder is removed, so each run converts a fresh copy.
        QDir(jetDir).removeRecursively();
        QDir().mkpath(jetDir);
        const QString copy = QDir(jetDir).filePath("Data.mdb");
        QFile::copy(jet, copy);
        // A copy keeps its source's permissions, so the owner is given write access for the
        // migration to write the file.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QElapsedTimer timer;
        timer.start();
        qint64 rows = 0;
        const auto tables = JetMigration::migrate(copy);
        for (const auto &t : tables)
            rows += t.rows;
        std::printf("migrate %s: %lld tables, %lld rows in %.3f s\n", qPrintable(QFileInfo(jet).fileName()),
                    static_cast<long long>(tables.size()), static_cast<long long>(rows),
                    timer.nsecsElapsed() / 1e9);

        // The chain on a folder of version 1.
        const QString office = QDir(dir).filePath("office");
        QDir(office).removeRecursively();
        QDir().mkpath(office);
        timer.restart();
        createOlder(QDir(office).filePath(Database::DataFile), true, clients, formats);
        // The library gets the same formats but no clients.
        createOlder(QDir(office).filePath(Database::LibraryFile), false, 0, formats);
        std::printf(
            "built a version 1 folder: %d clients, %d formats of 88 rows (main and library) in %.3f s\n",
            clients, formats, timer.nsecsElapsed() / 1e9);
        const double rssBefore = peakRssMb();

        double total = 0;
        int batch = 0;
        {
            QSqlDatabase db = Database::open(QDir(office).filePath(Database::DataFile), "bench");
            UpgradeChain::Options options;
            options.programDir = office;
            // The chain calls this with each batch of steps; total sums the batches only, so the
            // overall time minus total is time spent outside them.
            options.around = [&](const std::function<void()> &steps) {
                QElapsedTimer t;
                t.start();
                steps();
                const double s = t.nsecsElapsed() / 1e9;
                total += s;
                std::printf("  steps batch %d: %.3f s\n", ++batch, s);
            };
            timer.restart();
            const double cpuBefore = cpuSeconds();
            UpgradeChain::run(db, options);
            std::printf(
                "chain: %.3f s in all (%.3f s in the steps, the rest the backup), %.3f s of processor time\n",
                timer.nsecsElapsed() / 1e9, total, cpuSeconds() - cpuBefore);
        }
        Database::close("bench");
        std::printf("peak RSS: %.1f MB before the chain, %.1f MB after\n", rssBefore, peakRssMb());
    } catch (const QuorvaneError &e) {
        std::fprintf(stderr, "bench_migration: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
