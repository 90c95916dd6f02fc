/*
 * Fills an office's main database, inside one transaction, with invented families, sub-brokers and
 * their code rows, then clients that refer to both. Every random choice comes from one generator
 * seeded by the caller, so the rows follow from the seed and from the order of the draws; adding
 * or moving a draw changes every row after it. Names, streets, cities and depositories come from
 * the word lists below, while status, category, occupation and depository type come from
 * ClientLists. Each insert goes through run, and any one that fails prints the driver's error and
 * ends the process.
 */
#include "ClientGenerator.h"

#include "core/clients/ClientLists.h"
#include "core/data/SqlValues.h"

#include <QDate>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

const QStringList kFirst{
    "RAMESH",  "SURESH", "MAHESH", "ANIL",   "SUNIL",  "RAJESH", "RAVI",    "VIJAY",    "SANJAY",   "PRAKASH",
    "DEEPAK",  "ASHOK",  "ARUN",   "KIRAN",  "MEENA",  "SITA",   "GEETA",   "ANITA",    "SUNITA",   "KAVITA",
    "PRIYA",   "NEHA",   "POOJA",  "RAHUL",  "AMIT",   "ROHIT",  "NITIN",   "MANOJ",    "VINOD",    "SANTOSH",
    "LATA",    "USHA",   "ASHA",   "REKHA",  "JAYESH", "HITESH", "PARESH",  "DINESH",   "YOGESH",   "GANESH",
    "LAKSHMI", "RADHA",  "SHANTI", "FARHAN", "IMRAN",  "JOSEPH", "FRANCIS", "GURPREET", "HARPREET", "ABDUL"};
// The empty entry leaves some names without a middle part; simplified() then folds away the
// doubled space the join leaves behind.
const QStringList kMiddle{"KUMAR", "LAL",  "CHAND", "PRASAD", "NATH", "BHAI",
                          "BEN",   "DEVI", "RAO",   "SINGH",  ""};
const QStringList kLast{"SHAH",       "PATEL",     "MEHTA",   "DESAI",     "JOSHI",    "KULKARNI",
                        "DESHPANDE",  "IYER",      "NAIR",    "REDDY",     "SHARMA",   "VERMA",
                        "GUPTA",      "AGARWAL",   "JAIN",    "KAPOOR",    "MALHOTRA", "BANERJEE",
                        "CHATTERJEE", "MUKHERJEE", "D'SOUZA", "FERNANDES", "KHAN",     "SHAIKH",
                        "PILLAI",     "MENON",     "CHOPRA",  "BHATT",     "TRIVEDI",  "PANDYA"};
const QStringList kCity{"MUMBAI", "PUNE",    "AHMEDABAD", "SURAT",     "VADODARA",
                        "DELHI",  "KOLKATA", "CHENNAI",   "BENGALURU", "HYDERABAD",
                        "NAGPUR", "NASHIK",  "RAJKOT",    "INDORE",    "JAIPUR"};
const QStringList kStreet{"M G ROAD",  "STATION ROAD",  "NEHRU NAGAR", "GANDHI CHOWK",
                          "LINK ROAD", "S V ROAD",      "TILAK ROAD",  "LAXMI ROAD",
                          "RING ROAD", "CHURCH STREET", "NAVRANGPURA", "ANDHERI EAST"};
const QStringList kDp{"HDFC BANK LTD",       "ICICI BANK LTD", "KOTAK SECURITIES", "SHAREKHAN LTD",
                      "STATE BANK OF INDIA", "ANGEL BROKING",  "MOTILAL OSWAL",    "AXIS BANK LTD"};

// Prints the failing statement's error and ends the process with status 2.
[[noreturn]] void die(const QSqlQuery &q)
{
    std::fprintf(stderr, "generator: %s\n", qPrintable(q.lastError().text()));
    std::exit(2);
}

void run(QSqlQuery &q)
{
    if (!q.exec())
        die(q);
}

} // namespace

namespace ClientGenerator {

void fill(QSqlDatabase &db, int clients, quint32 seed)
{
    QRandomGenerator rng(seed);
    // bounded(n) gives 0 to n - 1, so every entry is equally likely; a list passed here must not
    // be empty.
    auto pick = [&rng](const QStringList &list) { return list.at(int(rng.bounded(list.size()))); };
    // One family per 40 clients, at least one: 100,000 clients give 2,500 families, 30 clients
    // give 1.
    const int families = qMax(1, clients / 40);
    const int subBrokers = 60;

    db.transaction();
    QSqlQuery q(db);
    q.prepare("INSERT INTO tbl_FamilyMaster (FCode, FName) VALUES (?, ?)");
    for (int f = 1; f <= families; ++f) {
        q.addBindValue(f);
        q.addBindValue(QStringLiteral("%1 %2").arg(pick(kLast)).arg(f));
        run(q);
    }
    q.prepare("INSERT INTO tbl_SBMaster (SBCode, SBName) VALUES (?, ?)");
    // A second query object, so both inserts stay prepared while they alternate in the loop.
    QSqlQuery codes(db);
    codes.prepare("INSERT INTO tbl_SBCodeMaster (SrNo, SBCode, DesName, BCode) VALUES (?, ?, ?, ?)");
    // Counts code rows across all sub-brokers, which gives unique SrNo values and the padded code:
    // row 7 is AG0007.
    int codeRow = 0;
    for (int s = 1; s <= subBrokers; ++s) {
        const QString name = QStringLiteral("%1 %2 & CO").arg(pick(kFirst), pick(kLast));
        q.addBindValue(s);
        q.addBindValue(name);
        run(q);
        // Most sub-brokers have one code row, a few none or two.
        const int rows = s % 10 == 0 ? 0 : (s % 7 == 0 ? 2 : 1);
        for (int c = 0; c < rows; ++c) {
            codes.addBindValue(++codeRow);
            codes.addBindValue(s);
            codes.addBindValue(QStringLiteral("%1 %2").arg(name).arg(c + 1));
            codes.addBindValue(QStringLiteral("AG%1").arg(codeRow, 4, 10, QChar('0')));
            run(codes);
        }
    }

    q.prepare(
        "INSERT INTO tbl_Record (SrNo, SBCode, FCode, Dt, SBACode, Status, FirstName1, FirstName2, "
        "SecondName1, LastName1, BirthDt1, DPType, DPName, DPID, AccNo, Address, City, PinCode, Category, "
        "TelNo, EMail, PanNo, Occu, NBDt) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // A fixed date rather than today, so dates also depend only on the seed.
    const QDate today(2024, 8, 15);
    for (int i = 1; i <= clients; ++i) {
        // 0 or 1: chooses the depository type and the shape of DPID and AccNo.
        const int dp = int(rng.bounded(2));
        const QString first =
            QStringLiteral("%1 %2 %3").arg(pick(kFirst), pick(kMiddle), pick(kLast)).simplified();
        // Shaped as three letters, P, four digits and a letter, such as ABCP0042Z.
        const QString pan = QStringLiteral("%1%2%3P%4%5")
                                .arg(QChar('A' + int(rng.bounded(26))))
                                .arg(QChar('A' + int(rng.bounded(26))))
                                .arg(QChar('A' + int(rng.bounded(26))))
                                .arg(rng.bounded(10000), 4, 10, QChar('0'))
                                .arg(QChar('A' + int(rng.bounded(26))));
        q.addBindValue(i);
        q.addBindValue(1 + int(rng.bounded(subBrokers)));
        q.addBindValue(1 + int(rng.bounded(families)));
        q.addBindValue(SqlValues::fromDate(today.addDays(-int(rng.bounded(3000)))));
        q.addBindValue(QString(""));
        q.addBindValue(pick(ClientLists::statuses()));
        q.addBindValue(first);
        q.addBindValue(rng.bounded(3) == 0 ? QStringLiteral("%1 %2").arg(pick(kFirst), pick(kLast))
                                           : QString(""));
        q.addBindValue(QString(""));
        q.addBindValue(QStringLiteral("%1 %2").arg(pick(kFirst), pick(kLast)));
        // Years run from 1940 to 1999, and days stop at 28 so every month gives a valid date.
        q.addBindValue(SqlValues::fromDate(
            QDate(1940 + int(rng.bounded(60)), 1 + int(rng.bounded(12)), 1 + int(rng.bounded(28)))));
        q.addBindValue(ClientLists::depositoryTypes().at(dp));
        q.addBindValue(pick(kDp));
        q.addBindValue(dp == 0 ? QStringLiteral("IN30%1").arg(rng.bounded(100), 2, 10, QChar('0'))
                               : QStringLiteral("1%1").arg(rng.bounded(10000), 4, 10, QChar('0')));
        // The draw times 1,000 needs 64 bits; draw 5 for client 1,234 gives 5,234, padded to
        // 1200000000005234.
        q.addBindValue(dp == 0 ? QStringLiteral("%1").arg(rng.bounded(100000000), 8, 10, QChar('0'))
                               : QStringLiteral("120%1").arg(
                                     quint64(rng.bounded(1000000000)) * 1000 + i % 1000, 13, 10, QChar('0')));
        q.addBindValue(QStringLiteral("%1, %2 %3, NEAR %4")
                           .arg(rng.bounded(1, 400))
                           .arg(pick(kStreet), pick(kCity), pick(kStreet)));
        q.addBindValue(pick(kCity));
        // Pin codes run from 400000 to 499998.
        q.addBindValue(QString::number(400000 + rng.bounded(99999)));
        q.addBindValue(pick(ClientLists::categories()));
        q.addBindValue(QStringLiteral("022-%1").arg(rng.bounded(10000000, 99999999)));
        // The serial keeps each e-mail distinct.
        q.addBindValue(QStringLiteral("client%1@example.in").arg(i));
        q.addBindValue(pan);
        q.addBindValue(pick(ClientLists::occupations()));
        q.addBindValue(QString(""));
        run(q);
    }
    db.commit();
}

} // namespace ClientGenerator
