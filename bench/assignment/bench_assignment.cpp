// Assign Clients with a large office: every client assigned to one
// sub-broker at once ("assign all") and taken back at once, with the two
// list reads the screen does after each. Figures for 5,000 clients by
// default; bench_assignment [CLIENTS] for other sizes.
#include "PeakMemory.h"
#include "core/app/OfficeSetup.h"
#include "core/app/Startup.h"
#include "core/brokerage/AssignmentStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Works on a copy of the handle because QSqlDatabase::transaction and commit are not const; copies
// share one connection, so the rows land in the office's database in one transaction. Broker 10 is
// the sub-broker that main assigns to and takes back from.
void fill(const QSqlDatabase &db, int clients)
{
    QSqlDatabase conn = db;
    conn.transaction();
    QSqlQuery q(conn);
    q.exec("INSERT INTO tbl_MBMaster VALUES (1, 'MAIN BROKER', 'Main'), (10, 'SUB A', 'Sub')");
    q.prepare("INSERT INTO tbl_FamilyMaster (FCode, FName) VALUES (?, ?)");
    for (int f = 1; f <= 500; ++f) {
        q.addBindValue(f);
        q.addBindValue(QStringLiteral("FAMILY %1").arg(f, 3, 10, QLatin1Char('0')));
        q.exec();
    }
    q.prepare("INSERT INTO tbl_Record (SrNo, FirstName1, FCode) VALUES (?, ?, ?)");
    for (int c = 1; c <= clients; ++c) {
        q.addBindValue(c);
        // Names are zero-padded to five digits, so up to 99,999 clients their text order matches
        // SrNo: 42 gives CLIENT 00042.
        q.addBindValue(QStringLiteral("CLIENT %1").arg(c, 5, 10, QLatin1Char('0')));
        // Client c goes to family c % 500 + 1: client 1 to family 2, client 500 to family 1.
        q.addBindValue(c % 500 + 1);
        q.exec();
    }
    conn.commit();
}

// Keeps only the serial numbers, the form that assign and takeBack take.
QList<int> serials(const QList<AssignmentStore::Client> &clients)
{
    QList<int> out;
    out.reserve(clients.size());
    for (const AssignmentStore::Client &c : clients)
        out << c.srNo;
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    OfficeSetup::init(dir.path());
    const auto session = Startup::start(dir.path(), {4, 0, 0});
    QSqlDatabase db = session->mainDb();
    // A first argument that is not a number reads as 0 clients.
    const int clients = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    fill(db, clients);
    AssignmentStore store(db);

    // Each restart returns the time since the previous one, so each figure covers only the calls
    // between two restarts.
    QElapsedTimer timer;
    timer.start();
    const QList<AssignmentStore::Client> left = store.unassigned();
    const qint64 firstList = timer.restart();
    // assigned is the count that assign returns, printed beside both list sizes read afterwards.
    const int assigned = store.assign(10, serials(left));
    const qint64 assignMs = timer.restart();
    const int rightCount = static_cast<int>(store.assignedTo(10).size());
    const int leftCount = static_cast<int>(store.unassigned().size());
    const qint64 relistAfterAssign = timer.restart();
    // This span also covers reading the assigned list that supplies the serials to take back.
    store.takeBack(serials(store.assignedTo(10)));
    const qint64 takeBackMs = timer.restart();
    const int backLeft = static_cast<int>(store.unassigned().size());
    const int backRight = static_cast<int>(store.assignedTo(10).size());
    const qint64 relistAfterTakeBack = timer.restart();

    std::printf(
        "clients: %d, assigned %d (lists after: %d left, %d right), taken back to %d left, %d right\n",
        clients, assigned, leftCount, rightCount, backLeft, backRight);
    std::printf("list of unassigned clients: %lld ms\n", static_cast<long long>(firstList));
    std::printf("assign all: %lld ms, both lists read again: %lld ms, together %lld ms\n",
                static_cast<long long>(assignMs), static_cast<long long>(relistAfterAssign),
                static_cast<long long>(assignMs + relistAfterAssign));
    std::printf("take back all: %lld ms, both lists read again: %lld ms, together %lld ms\n",
                static_cast<long long>(takeBackMs), static_cast<long long>(relistAfterTakeBack),
                static_cast<long long>(takeBackMs + relistAfterTakeBack));
    std::printf("peak RSS: %.1f MB\n", peakRssMb());
    return 0;
}
