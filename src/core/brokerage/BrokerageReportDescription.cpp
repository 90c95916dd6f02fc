/*
 * Holds a fixed table of six brokerage report descriptions. Each one gives a screen name, a title
 * and its upper-case form, a report file, a source, a broker type, columns, a sort order and a
 * brokers-first flag. The payable flag sets the source, the broker type and the column list
 * together. all() builds the table once, of() picks an entry by Kind, and byReportFile finds an
 * entry by its file name.
 */
#include "core/brokerage/BrokerageReportDescription.h"

namespace {

using Kind = BrokerageReportDescription::Kind;

const QStringList kIssueWiseColumns = {"FirstName1", "MBName", "Rate", "AppFormNo",
                                       "AllotedQty", "AmtR",   "AmtP", "FName"};
const QStringList kPayableColumns = {"FirstName1", "Rate",  "AllotedQty", "AppFormNo",
                                     "AmtP",       "FName", "MBName"};
const QStringList kByIssue = {"FName", "MBName", "FirstName1"};
const QStringList kByBroker = {"MBName", "FName", "FirstName1"};

BrokerageReportDescription report(Kind kind, const char *screen, const char *caption, const char *file,
                                  bool payable, const QStringList &order, bool brokersFirst)
{
    const QString title = QString::fromLatin1(caption);
    return {kind,
            QString::fromLatin1(screen),
            title,
            title.toUpper(),
            QString::fromLatin1(file),
            payable ? QStringLiteral("Qur_Payable") : QStringLiteral("Qur_IssueWise"),
            payable ? QStringLiteral("Sub") : QStringLiteral("Main"),
            payable ? kPayableColumns : kIssueWiseColumns,
            order,
            brokersFirst};
}

} // namespace

const QList<BrokerageReportDescription> &BrokerageReportDescription::all()
{
    // The entries must stay in Kind's numbering order, because of() indexes the table by
    // int(kind).
    static const QList<BrokerageReportDescription> reports = {
        report(Kind::IssueWise, "frmRptIssueWise", "Issue Wise Brokerage Report", "IssueWiseComm.rpt", false,
               kByIssue, false),
        report(Kind::BrokerWise, "frmRptBrokerWise", "Broker Wise Brokerage Report", "BrokerWiseComm.rpt",
               false, kByBroker, true),
        report(Kind::Receivable, "frmRptReceivable", "Receivable Brokerage - Issue Wise Report",
               "ReceivableComm.rpt", false, kByIssue, false),
        report(Kind::ReceivableBroker, "frmRptReceivableBroker", "Receivable Brokerage - Broker Wise Report",
               "ReceivableBrokerComm.rpt", false, kByIssue, true),
        report(Kind::Payable, "frmRptPayable", "Payable Brokerage - Issue Wise Report", "PayableComm.rpt",
               true, kByIssue, false),
        report(Kind::PayableBroker, "frmRptPayableBroker", "Payable Commision - Broker Wise Report",
               "PayableBrokerComm.rpt", true, kByIssue, true),
    };
    return reports;
}

const BrokerageReportDescription &BrokerageReportDescription::of(Kind kind)
{
    // at() with a Kind beyond the six entries is out of range.
    return all().at(int(kind));
}

const BrokerageReportDescription *BrokerageReportDescription::byReportFile(const QString &name)
{
    for (const BrokerageReportDescription &d : all()) {
        // The file name matches with or without its four-character extension, ignoring case, so
        // both "issuewisecomm" and "IssueWiseComm.RPT" find the first entry.
        if (d.reportFile.compare(name, Qt::CaseInsensitive) == 0 ||
            d.reportFile.chopped(4).compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    }
    // Returns nullptr when no entry matches.
    return nullptr;
}
