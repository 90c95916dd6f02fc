/*
 * Seeds a TestOffice with the firm's two lines, four brokers, four issues, four brokerage rules,
 * six clients and six applications. The report tests use these.
 */
#include "brokerage/ReportOffice.h"

ReportOffice::ReportOffice()
{
    session().setFirm(FirmName, SecondLine);
    // A doubled single quote is how an apostrophe is written inside an SQL literal, so these names
    // carry one.
    exec("INSERT INTO tbl_MBMaster (MBCode, MBName, Type) VALUES (1, 'MAIN ONE', 'Main'), "
         "(2, 'D''SOUZA SECURITIES', 'Main'), (3, 'SUB NORTH', 'Sub'), (4, 'SUB SOUTH', 'Sub')");
    exec("INSERT INTO tbl_Format (SrNo, FName) VALUES (1, 'ALPHA'), (2, 'O''NEIL POWER'), (3, 'NORULE'), "
         "(4, 'GHOST')");
    // Rule 4 names issue 4 and broker 99, and tbl_MBMaster has no row for 99. It is also the only
    // rule marked 'No'.
    exec("INSERT INTO tbl_Brokerage (SrNo, Dt, Issue, Broker, Type, CommType, Val, Executed) VALUES "
         "(1, '2025-01-02', 1, 1, 'Main', 'Percent', 1, 'Yes'), (2, '2025-01-02', 2, 2, 'Main', 'Percent', "
         "1, 'Yes'), "
         "(3, '2025-01-02', 1, 3, 'Sub', 'Percent', 0.5, 'Yes'), (4, '2025-01-02', 4, 99, 'Main', 'Percent', "
         "1, 'No')");
    const QStringList clients = {"ASHA", "BHARAT", "CHETAN", "DEEPA", "ESHA", "FARAH"};
    // Client serials run from 1 to 6 in list order (ASHA 1 … FARAH 6), matching the client column
    // of the entries below.
    for (int i = 0; i < clients.size(); ++i)
        exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (?, ?)", {i + 1, clients.at(i)});
    // SrNo, issue, main broker, client, rate, allotted, receivable, payable, sub-broker
    const QList<QVariantList> entries = {
        {1, 1, 1, 1, 100, 50, 100.0, 40.0, 3},      {2, 1, 2, 2, 100, 30, 60.0, 0.0, 3},
        {3, 2, 1, 3, 250, 20, 80.0, QVariant(), 4}, {4, 2, 2, 4, 250, 10, 25.5, 10.25, 4},
        {5, 1, 1, 5, 100, 5, 10.0, 5.0, 4},         {6, 3, 1, 6, 75, 1, 0.0, 0.0, 3},
    };
    // The allotted figure e[5] is bound twice, as both Qty and AllotedQty, and the form number is
    // "A" plus the entry's SrNo. An empty QVariant, as in entry 3's payable, binds as NULL.
    for (const QVariantList &e : entries) {
        exec("INSERT INTO tbl_Application (SrNo, ISrNo, MBCode, CSrNo, Rate, Qty, AppFormNo, AllotedQty, "
             "AmtR, "
             "AmtP, SubBroker) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {e[0], e[1], e[2], e[3], e[4], e[5], QStringLiteral("A%1").arg(e[0].toInt()), e[5], e[6], e[7],
              e[8]});
    }
}
