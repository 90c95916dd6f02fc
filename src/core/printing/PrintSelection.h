#pragma once

#include "core/printing/PaymentRow.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What the Print Form screen chooses from: formats, sub-brokers, their
// broker codes, families, and the clients of each selection mode, with the
// defaults of the chosen issue. Failures throw QuorvaneError.
class PrintSelection
{
public:
    struct Master
    {
        int code = 0;
        QString name;
    };

    // The issue's defaults for new rows: its quantity and amount, when it
    // has them (a stored 0 or nothing counts as none).
    struct IssueDefaults
    {
        std::optional<double> quantity;
        std::optional<double> amount;
    };

    explicit PrintSelection(QSqlDatabase db);

    QStringList formatNames() const; // sorted
    std::optional<QString> currentFormat() const;
    IssueDefaults defaults(const QString &formatName) const;

    QList<Master> subBrokers() const; // sorted by name
    QList<Master> families() const;   // sorted by name
    QStringList brokerCodes(int sbCode) const;

    // The list rows of each mode, ordered by first name then serial number,
    // filled with the issue's defaults: quantity and amount where it has
    // them, price "0", the client's bank.
    std::vector<PaymentRow> allClients(const IssueDefaults &defaults) const;
    std::vector<PaymentRow> subBrokerClients(int sbCode, int fCode, const IssueDefaults &defaults) const;
    std::vector<PaymentRow> familyClients(int fCode, const IssueDefaults &defaults) const;

private:
    std::vector<PaymentRow> clients(const QString &where, const QVariantList &values,
                                    const IssueDefaults &defaults) const;
    QList<Master> masters(const QString &sql) const;

    QSqlDatabase m_db;
};
