/*
 * Reads and writes the client rows of tbl_Record through one ordered table of column maps, so
 * load, add, both updates and the conflict check all walk the same columns with the same
 * conversions. add takes the next serial number and inserts the row inside one transaction, and
 * the checked update reloads the row and compares the screen's columns inside the transaction that
 * then writes. remove copies the row into tbl_DeletedRecord before deleting it, also in one
 * transaction. The other methods are read-only lookups into the sub-broker and family masters and
 * the search lists, and most of them prepare and run their queries through helpers that tag
 * failures with this store's source name.
 */
#include "core/clients/ClientStore.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/data/RowGuard.h"
#include "core/data/Schema.h"
#include "core/data/SerialNumbers.h"
#include "core/data/SqlValues.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

// add rethrows a serial-number failure under this source, keeping its error number and
// description, so the message points at the numbering step rather than at the row insert.
const QString ClientStore::AutoCodeSource = QStringLiteral("AutoCode");

namespace {

using namespace Qt::StringLiterals;

// The source name given to the Database helpers and to most of the errors this file throws itself;
// requireTable uses its caller's source instead.
const QString kSource = QStringLiteral("ClientStore");

// How each column of tbl_Record maps onto the record value. `screen` marks
// the columns the client screen writes; the rest belong to the print run.
struct ColumnMap
{
    // The column's SQL name, written into every SELECT, INSERT and UPDATE; columns() checks it
    // case-blind against the schema.
    QString name;
    // Turns the record member into the value bound for this column; the conflict check also
    // compares records through it.
    std::function<QVariant(const ClientRecord &)> get;
    // Stores the value read back by load into the record member.
    std::function<void(ClientRecord &, const QVariant &)> set;
    // False marks a print-run column, which add leaves out of the INSERT, update leaves out of the
    // SET list and the conflict check ignores.
    bool screen = true;
    // Marks the three applicant birth dates, which update skips when their bound value is null.
    bool birthDate = false;
};

// Builds the map for a QString member from a pointer to that member, so one template serves every
// text column.
template <typename M> ColumnMap text(const char *name, M member, bool screen = true)
{
    // A null QString would be bound as NULL; the screen writes empty texts.
    return {QLatin1String(name),
            [member](const ClientRecord &r) {
                const QString &value = r.*member;
                return QVariant(value.isNull() ? QString(u""_s) : value);
            },
            [member](ClientRecord &r, const QVariant &v) { r.*member = v.toString(); }, screen};
}

// Dates pass through SqlValues both ways; the applicant birth dates pass birthDate as true so that
// update can tell them apart.
template <typename M> ColumnMap date(const char *name, M member, bool screen = true, bool birthDate = false)
{
    return {QLatin1String(name), [member](const ClientRecord &r) { return SqlValues::fromDate(r.*member); },
            [member](ClientRecord &r, const QVariant &v) { r.*member = SqlValues::toDate(v); }, screen,
            birthDate};
}

// A missing code is bound as a null of type Int rather than as an untyped null, and a NULL read
// back gives nullopt, not 0.
template <typename M> ColumnMap code(const char *name, M member)
{
    return {QLatin1String(name),
            [member](const ClientRecord &r) {
                return (r.*member) ? QVariant(*(r.*member)) : QVariant(QMetaType(QMetaType::Int));
            },
            [member](ClientRecord &r, const QVariant &v) {
                r.*member = v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
            }};
}

// Does the same for doubles, and always passes screen as false, so Qty, Price and PAmt are written
// only by the print run.
template <typename M> ColumnMap number(const char *name, M member)
{
    return {QLatin1String(name),
            [member](const ClientRecord &r) {
                return (r.*member) ? QVariant(*(r.*member)) : QVariant(QMetaType(QMetaType::Double));
            },
            [member](ClientRecord &r, const QVariant &v) {
                r.*member = v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
            },
            false};
}

// Builds the map once, on the first call, as a function-local static; load reads its SELECT back
// by index, so this order is also the order of query values.
const std::vector<ColumnMap> &columns()
{
    using R = ClientRecord;
    static const std::vector<ColumnMap> map = [] {
        // SrNo keeps the default screen flag, so add and update pick it out by name; a stored
        // value that toKey rejects loads as 0.
        std::vector<ColumnMap> m{
            {QStringLiteral("SrNo"), [](const R &r) { return QVariant(r.srNo); },
             [](R &r, const QVariant &v) { r.srNo = SqlValues::toKey(v).value_or(0); }},
            code("SBCode", &R::sbCode),
            code("FCode", &R::fCode),
            date("Dt", &R::dt),
            text("SBACode", &R::sbaCode),
            text("Status", &R::status),
            text("FirstName1", &R::applicant1Name),
            text("FirstName2", &R::applicant2Name),
            text("FirstName3", &R::applicant3Name),
            text("SecondName1", &R::secondName1),
            text("SecondName2", &R::secondName2),
            text("SecondName3", &R::secondName3),
            text("LastName1", &R::fatherOrHusbandName),
            text("LastName2", &R::lastName2),
            text("LastName3", &R::lastName3),
            date("BirthDt1", &R::applicant1BirthDate, true, true),
            date("BirthDt2", &R::applicant2BirthDate, true, true),
            date("BirthDt3", &R::applicant3BirthDate, true, true),
            text("DPType", &R::dpType),
            text("DPName", &R::dpName),
            text("DPID", &R::dpId),
            text("AccNo", &R::accNo),
            text("Address", &R::address),
            text("City", &R::city),
            text("PinCode", &R::pinCode),
            text("Category", &R::category),
            text("TelNo", &R::telNo),
            text("FaxNo", &R::faxNo),
            text("EMail", &R::eMail),
            text("PanNo", &R::applicant1Pan),
            text("Pan1", &R::applicant2Pan),
            text("Pan2", &R::applicant3Pan),
            text("Occu", &R::occupation),
            text("NName", &R::nomineeName),
            text("GName", &R::guardianName),
            text("NBDt", &R::nomineeBirthDate),
            text("NAddress", &R::nomineeAddress),
            number("Qty", &R::qty),
            text("QtyW", &R::quantityInWords, false),
            number("Price", &R::price),
            text("PriceW", &R::priceInWords, false),
            number("PAmt", &R::amount),
            text("PAmtW", &R::amountInWords, false),
            text("PType", &R::paymentMode, false),
            text("ChNo", &R::chequeNo, false),
            date("PDt", &R::paymentDate, false),
            text("BName", &R::bankName),
            text("RTGS", &R::rtgs),
            text("IFCI", &R::ifsc),
        };
        // The map must follow the schema column for column, or a copy into
        // tbl_DeletedRecord and a load would disagree about what a row holds.
        const QStringList names = Schema::recordColumnNames();
        // Q_ASSERT is compiled out of release builds, so these checks catch a map that drifts from
        // the schema only in debug runs.
        Q_ASSERT(int(m.size()) == names.size());
        for (int i = 0; i < names.size(); ++i)
            Q_ASSERT(m[size_t(i)].name.compare(names[i], Qt::CaseInsensitive) == 0);
        return m;
    }();
    return map;
}

// prepare and run add kSource to the Database helpers, so every failure they raise names this
// store.
QSqlQuery prepare(const QSqlDatabase &db, const QString &sql)
{
    return Database::prepare(db, sql, kSource);
}

void run(QSqlQuery &query)
{
    Database::run(query, kSource);
}

QString recordNotFound(int srNo)
{
    return QStringLiteral("The client record %1 no longer exists.").arg(srNo);
}

// Returns the first column of the first row, or nothing when no row comes back; a row whose value
// is NULL gives a null QVariant, not nothing.
std::optional<QVariant> firstValue(const QSqlDatabase &db, const QString &sql, const QVariant &bound)
{
    QSqlQuery query = prepare(db, sql);
    query.addBindValue(bound);
    run(query);
    if (!query.next())
        return std::nullopt;
    return query.value(0);
}

// Collects the first column of every row in the order the server returns them; the queries passed
// here have no ORDER BY.
QStringList names(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query = prepare(db, sql);
    run(query);
    QStringList out;
    while (query.next())
        out << query.value(0).toString();
    return out;
}

} // namespace

ClientStore::ClientStore(QSqlDatabase db)
    : m_db(std::move(db))
{}

// Names the columns in map order, so query.value(i) lines up with columns()[i]; the print-run
// columns are read too, and a missing row gives nothing.
std::optional<ClientRecord> ClientStore::load(int srNo) const
{
    QStringList cols;
    for (const ColumnMap &c : columns())
        cols << c.name;
    QSqlQuery query =
        prepare(m_db, QStringLiteral("SELECT %1 FROM tbl_Record WHERE SrNo = ?").arg(cols.join(u',')));
    query.addBindValue(srNo);
    run(query);
    if (!query.next())
        return std::nullopt;
    ClientRecord record;
    for (int i = 0; i < int(columns().size()); ++i)
        columns()[size_t(i)].set(record, query.value(i));
    return record;
}

int ClientStore::add(const ClientRecord &record)
{
    int srNo = 0;
    // The number is taken and the row stored in one transaction, so two
    // desks saving at once never take the same number.
    Database::inTransaction(m_db, kSource, [&] {
        // Only the serial-number step is rewrapped; a failure of the insert below keeps its own
        // source.
        try {
            srNo = SerialNumbers::next(m_db, SerialKey::Record);
        } catch (const QuorvaneError &e) {
            throw QuorvaneError(e.number(), AutoCodeSource, e.description());
        }

        QStringList cols;
        QVariantList values;
        // SrNo takes the number just allocated, never record.srNo. Of the 49 mapped columns the 9
        // print-run ones are left out, so the INSERT names 40 columns.
        for (const ColumnMap &c : columns()) {
            if (c.name == QLatin1String("SrNo")) {
                cols << c.name;
                values << srNo;
            } else if (c.screen) {
                cols << c.name;
                values << c.get(record);
            }
        }
        // One placeholder per named column, so 40 columns give VALUES (?,?,...) with 40 marks;
        // values are bound in the same order they were collected.
        QSqlQuery query =
            prepare(m_db, QStringLiteral("INSERT INTO tbl_Record (%1) VALUES (%2)")
                              .arg(cols.join(u','), QStringList(cols.size(), QStringLiteral("?")).join(u',')));
        for (const QVariant &v : values)
            query.addBindValue(v);
        run(query);
    });
    return srNo;
}

void ClientStore::update(const ClientRecord &record)
{
    // Builds the SET list from the 39 screen columns other than SrNo; with only BirthDt1 giving a
    // value, the two null birth dates drop out and 37 columns are set.
    QStringList sets;
    QVariantList values;
    for (const ColumnMap &c : columns()) {
        if (!c.screen || c.name == QLatin1String("SrNo"))
            continue;
        const QVariant value = c.get(record);
        // An empty birth-date box means "not given here", not "forget it".
        if (c.birthDate && value.isNull())
            continue;
        sets << c.name + QStringLiteral(" = ?");
        values << value;
    }
    QSqlQuery query =
        prepare(m_db, QStringLiteral("UPDATE tbl_Record SET %1 WHERE SrNo = ?").arg(sets.join(u',')));
    for (const QVariant &v : values)
        query.addBindValue(v);
    // SrNo is bound last because its placeholder comes after the whole SET list, in the WHERE
    // clause.
    query.addBindValue(record.srNo);
    run(query);
    // Zero rows affected is taken to mean that the row no longer exists.
    if (query.numRowsAffected() < 1)
        throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource, recordNotFound(record.srNo));
}

const QString ClientStore::ChangedElsewhere =
    QStringLiteral("This client was changed on another desk after you opened it, and your changes were not "
                   "saved. Open the client again to see what is stored now, then make your changes.");

void ClientStore::update(const ClientRecord &record, const ClientRecord &asRead)
{
    // The check and the write run in one transaction; RowGuard::holdUnchanged gets the row's key,
    // the test below and the ChangedElsewhere message before update(record) writes.
    Database::inTransaction(m_db, kSource, [&] {
        // Reloads the row and compares only the screen's columns through their getters. Print-run
        // values written meanwhile by another desk therefore raise no conflict, and a null text
        // and an empty one compare as equal. A row that has vanished throws instead of returning
        // false.
        const auto unchanged = [&] {
            const std::optional<ClientRecord> stored = load(record.srNo);
            if (!stored)
                throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource, recordNotFound(record.srNo));
            for (const ColumnMap &c : columns()) {
                if (c.screen && c.get(*stored) != c.get(asRead))
                    return false;
            }
            return true;
        };
        RowGuard::holdUnchanged(m_db, QStringLiteral("tbl_Record"), QStringLiteral("SrNo"), record.srNo,
                                kSource, unchanged, ChangedElsewhere);
        update(record);
    });
}

void ClientStore::remove(int srNo)
{
    // The copy names its columns from Schema, the same list columns() is checked against, so both
    // tables take the row column for column.
    const QString cols = Schema::recordColumnNames().join(u',');
    Database::inTransaction(m_db, kSource, [&] {
        QSqlQuery copy = prepare(
            m_db,
            QStringLiteral("INSERT INTO tbl_DeletedRecord (%1) SELECT %1 FROM tbl_Record WHERE SrNo = ?")
                .arg(cols));
        copy.addBindValue(srNo);
        run(copy);
        // The copy affecting no row is what reports a missing client; the delete only follows a
        // copy that found its row.
        if (copy.numRowsAffected() < 1)
            throw QuorvaneError(ErrorNumber::DatabaseFailure, kSource, recordNotFound(srNo));
        QSqlQuery drop = prepare(m_db, QStringLiteral("DELETE FROM tbl_Record WHERE SrNo = ?"));
        drop.addBindValue(srNo);
        run(drop);
    });
}

std::optional<QStringList> ClientStore::deleteRefusal(int srNo) const
{
    const struct
    {
        const char *sql;
        QStringList lines;
    } guards[] = {
        {"SELECT EXISTS (SELECT 1 FROM tbl_Application WHERE CSrNo = ?)",
         {QStringLiteral("This Client is Used in Application Entry."),
          QStringLiteral("So Please Delete All Application Entries of This Client."),
          QStringLiteral("Then Delete This Client.")}},
        {"SELECT EXISTS (SELECT 1 FROM tbl_AssignClient WHERE CSrNo = ?)",
         {QStringLiteral("This Client is Used in ' Assign Client To Broker '."),
          QStringLiteral("So Please Remove This Client From ' Assign Client To Broker '."),
          QStringLiteral("Then Delete This Client.")}},
    };
    // The guards are tried in order and the first table that names the client decides the message;
    // EXISTS gives 0 or 1 for toBool, and a query that returns no row counts as not used.
    for (const auto &guard : guards) {
        const auto used = firstValue(m_db, QLatin1String(guard.sql), srNo);
        if (used && used->toBool())
            return guard.lines;
    }
    return std::nullopt;
}

QList<Participant> ClientStore::participants(const QString &dpType) const
{
    // Ordered outside the DISTINCT: a server sorts a distinct list only by
    // what it selects.
    QSqlQuery query = prepare(m_db, QStringLiteral("SELECT DPName, DPID FROM (SELECT DISTINCT DPName, DPID "
                                                   "FROM tbl_Record WHERE %1 = ? AND "
                                                   "DPName IS NOT NULL) AS pairs "
                                                   "ORDER BY %2, DPID")
                                        .arg(Database::caseBlind(QStringLiteral("DPType")),
                                             Database::caseBlind(QStringLiteral("DPName"))));
    // DPType is matched through Database::caseBlind, and pairs are sorted by the caseBlind form of
    // the name, then by DPID.
    query.addBindValue(dpType);
    run(query);
    QList<Participant> out;
    while (query.next())
        out.append({query.value(0).toString(), query.value(1).toString()});
    return out;
}

QStringList ClientStore::subBrokerNames() const
{
    return names(m_db, QStringLiteral("SELECT SBName FROM tbl_SBMaster"));
}

QStringList ClientStore::familyNames() const
{
    return names(m_db, QStringLiteral("SELECT FName FROM tbl_FamilyMaster"));
}

// When several names match case-blind, the first row the server returns gives the code; with no
// match the result is nothing.
std::optional<int> ClientStore::subBrokerCode(const QString &name) const
{
    const auto v = firstValue(m_db,
                              QStringLiteral("SELECT SBCode FROM tbl_SBMaster WHERE %1 = ?")
                                  .arg(Database::caseBlind(QStringLiteral("SBName"))),
                              name);
    return v ? std::optional<int>(v->toInt()) : std::nullopt;
}

std::optional<int> ClientStore::familyCode(const QString &name) const
{
    const auto v = firstValue(m_db,
                              QStringLiteral("SELECT FCode FROM tbl_FamilyMaster WHERE %1 = ?")
                                  .arg(Database::caseBlind(QStringLiteral("FName"))),
                              name);
    return v ? std::optional<int>(v->toInt()) : std::nullopt;
}

// The lookups by code match SBCode or FCode exactly and give nothing when no master row has that
// code.
std::optional<QString> ClientStore::subBrokerName(int code) const
{
    const auto v = firstValue(m_db, QStringLiteral("SELECT SBName FROM tbl_SBMaster WHERE SBCode = ?"), code);
    return v ? std::optional<QString>(v->toString()) : std::nullopt;
}

std::optional<QString> ClientStore::familyName(int code) const
{
    const auto v =
        firstValue(m_db, QStringLiteral("SELECT FName FROM tbl_FamilyMaster WHERE FCode = ?"), code);
    return v ? std::optional<QString>(v->toString()) : std::nullopt;
}

void ClientStore::requireTable(const QString &source) const
{
    // Runs the probe directly rather than through prepare and run, so that its failure goes to
    // Database::fail under the caller's source rather than kSource.
    QSqlQuery probe(m_db);
    if (!probe.exec(QStringLiteral("SELECT * FROM tbl_Record")))
        Database::fail(source, probe.lastError());
}

ClientStore::KeyList ClientStore::serialNumbers() const
{
    QSqlQuery query = prepare(m_db, QStringLiteral("SELECT SrNo FROM tbl_Record"));
    // Forward-only, because the rows are read once from first to last.
    query.setForwardOnly(true);
    run(query);
    KeyList numbers;
    while (query.next()) {
        // A value that toKey rejects is kept as its text in notKeys rather than dropped.
        if (const std::optional<int> key = SqlValues::toKey(query.value(0)))
            numbers.keys.append(*key);
        else
            numbers.notKeys.append(query.value(0).toString());
    }
    return numbers;
}

std::vector<ClientListRow> ClientStore::list(ClientListKind kind) const
{
    // Text sorts case-blind, as names compare everywhere else in the program.
    // Outer joins: a client whose codes name no master row (an imported one,
    // before its masters are entered) is listed with an empty master name,
    // never left out of reach.
    QString sql;
    // Every kind selects a leading text, a second text, the address and SrNo in the same
    // positions, so the loop below reads each row by index. By sub-broker, a client whose SBCode
    // has two rows in tbl_SBCodeMaster appears twice.
    switch (kind) {
    case ClientListKind::ByName:
        sql = QStringLiteral("SELECT r.FirstName1, COALESCE(f.FName, ''), r.Address, r.SrNo "
                             "FROM tbl_Record r LEFT JOIN tbl_FamilyMaster f ON f.FCode = r.FCode "
                             "ORDER BY %1")
                  .arg(Database::caseBlind(
                      QStringList{u"r.FirstName1"_s, u"r.SecondName1"_s, u"r.LastName1"_s}));
        break;
    case ClientListKind::ByFamily:
        sql = QStringLiteral("SELECT COALESCE(f.FName, ''), r.FirstName1, r.Address, r.SrNo "
                             "FROM tbl_Record r LEFT JOIN tbl_FamilyMaster f ON f.FCode = r.FCode "
                             "ORDER BY %1")
                  .arg(Database::caseBlind(QStringList{u"COALESCE(f.FName, '')"_s, u"r.FirstName1"_s,
                                                       u"r.SecondName1"_s, u"r.LastName1"_s}));
        break;
    case ClientListKind::BySubBroker:
        sql = QStringLiteral("SELECT COALESCE(c.DesName, ''), r.FirstName1, r.Address, r.SrNo "
                             "FROM tbl_Record r LEFT JOIN tbl_SBCodeMaster c ON c.SBCode = r.SBCode "
                             "ORDER BY %1")
                  .arg(Database::caseBlind(QStringList{u"COALESCE(c.DesName, '')"_s, u"r.FirstName1"_s,
                                                       u"r.SecondName1"_s, u"r.LastName1"_s}));
        break;
    }
    QSqlQuery query = prepare(m_db, sql);
    run(query);
    std::vector<ClientListRow> rows;
    while (query.next()) {
        // A row whose serial number is no key could not be loaded from the list.
        if (const std::optional<int> key = SqlValues::toKey(query.value(3)))
            rows.push_back(
                {query.value(0).toString(), query.value(1).toString(), query.value(2).toString(), *key});
    }
    return rows;
}
