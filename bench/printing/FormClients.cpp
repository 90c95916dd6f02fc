/*
 * Fills an office with count clients in one transaction: one family, sub broker and broker code,
 * then records sharing fixed applicant, holding and payment values. Only SrNo and the first name
 * differ per record.
 */
#include "FormClients.h"

#include <QSqlQuery>
#include <QString>

void addFormClients(const QSqlDatabase &db, int count)
{
    QSqlDatabase conn = db;
    conn.transaction();
    QSqlQuery q(conn);
    q.exec("INSERT INTO tbl_FamilyMaster VALUES (1, 'FAMILY')");
    q.exec("INSERT INTO tbl_SBMaster VALUES (1, 'SUB BROKER')");
    q.exec("INSERT INTO tbl_SBCodeMaster VALUES (1, 1, 'MAIN', 'BRK-77')");
    q.prepare("INSERT INTO tbl_Record (SrNo, SBCode, FCode, FirstName1, FirstName2, Address, City, PinCode, "
              "Status, DPType, DPID, AccNo, Qty, QtyW, Price, PriceW, PAmt, PAmtW, BName, PDt) "
              "VALUES (?, 1, 1, ?, 'SECOND APPLICANT', '12 MG ROAD, FORT', 'MUMBAI', '400001', "
              "'[IND] Individual(s)', 'National Securities Depository Limited', 'IN300123', '10203040', 150, "
              "'ONE HUNDRED FIFTY ', 0, 'CUT-OFF', 15000, 'FIFTEEN THOUSAND ', 'STATE BANK', '2025-03-05')");
    for (int i = 1; i <= count; ++i) {
        q.addBindValue(i);
        // Names are permuted, not in SrNo order: with count 10, i = 1 gives CLIENT 000009.
        q.addBindValue(QStringLiteral("CLIENT %1").arg((i * 7919) % count, 6, 10, QLatin1Char('0')));
        q.exec();
    }
    conn.commit();
}
