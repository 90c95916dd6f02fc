#include "core/clients/ClientCsvExport.h"
#include "core/clients/ClientCsvImport.h"
#include "core/clients/ClientStore.h"
#include "core/common/QuorvaneError.h"
#include "core/data/BulkInsert.h"
#include "core/data/SerialNumbers.h"
#include "support/TestOffice.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

using Fields = QMap<int, QString>;

// The 34 field names of a client line, numbered from 0 in the tests: 1 is the first applicant's
// name, 10 to 12 the birth dates, 14 the participant, 16 the account, 17 and 18 address and city,
// 19 the pin, 30 and 31 the nominee date and address, 32 and 33 the sub-broker and family codes.
// Refusals use these numbers, as in "field 11 (BirthDt2)".
const QByteArray kHeader = QByteArrayLiteral(
    "Status,First1,First2,First3,Second1,Second2,Second3,Last1,Last2,Last3,Birth1,Birth2,Birth3,DPType,"
    "DPName,DPID,AccNo,Address,City,Pin,Category,Tel,Fax,EMail,PAN,PAN1,PAN2,Occu,NName,GName,NBDt,"
    "NAddress,SBCode,FCode");

// Two full batches of a server's bulk insert and a part of one.
constexpr int kLongFile = 2 * BulkInsert::ServerBatch + 50;

// One line of a usable client; `fields` overrides by number. Values are
// written as they are given, so quoting is the caller's.
QByteArray line(int n, const Fields &fields = {})
{
    // Only the five fields an import requires are filled; the account differs on every line, which
    // lets aLongFileGoesInWholeOrNotAtAll count distinct accounts to show no row was doubled or
    // lost.
    QStringList f(ClientCsvImport::FieldCount);
    f[1] = QStringLiteral("CLIENT %1").arg(n);
    f[14] = QStringLiteral("HDFC BANK");
    f[16] = QStringLiteral("ACC%1").arg(n);
    f[17] = QStringLiteral("12 MG ROAD");
    f[18] = QStringLiteral("PUNE");
    for (auto it = fields.begin(); it != fields.end(); ++it)
        f[it.key()] = it.value();
    // Joining without quoting means an override holding a comma adds a field, which the
    // field-count tests rely on.
    return f.join(u',').toUtf8();
}


// Writes a file into its own temporary directory, removed with the object, so a CsvFile must
// outlive the import that reads it. The AsGiven form writes the bytes untouched, for tests of
// encodings, byte-order marks and odd headers; the other prefixes kHeader and ends every line, the
// last included, with the given ending.
class CsvFile
{
public:
    enum Raw { AsGiven };

    // The header, then `lines`.
    explicit CsvFile(const QList<QByteArray> &lines, const QByteArray &ending = "\r\n")
        : CsvFile(AsGiven, QByteArray(kHeader + ending + QByteArrayList(lines).join(ending) + ending))
    {}
    // If the file cannot be opened nothing is written and the path names no file.
    CsvFile(Raw, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath("clients.csv"));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QString path() const { return m_dir.filePath("clients.csv"); }

private:
    QTemporaryDir m_dir;
};

// The column name is pasted into the SQL text while the serial number is bound.
QVariant value(const TestOffice &office, const QString &column, int srNo)
{
    return office.scalar(QStringLiteral("SELECT %1 FROM tbl_Record WHERE SrNo = ?").arg(column), {srNo});
}

int clientCount(const TestOffice &office)
{
    return office.scalar("SELECT count(*) FROM tbl_Record").toInt();
}

// Every stored client as "SrNo:FirstName1", in key order.
QStringList clients(const TestOffice &office)
{
    QSqlQuery q(office.db());
    q.exec("SELECT SrNo, FirstName1 FROM tbl_Record ORDER BY SrNo");
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toString());
    return out;
}

// Every import runs with 1 March 2026 as its date, which textsAreStoredAsTheyStand finds stored in
// Dt, and with no progress callback.
ClientCsvImport::Summary import(const TestOffice &office, const CsvFile &file,
                                ClientCsvImport::Mode mode = ClientCsvImport::Mode::Store)
{
    return ClientCsvImport(office.db()).run(file.path(), mode, {}, QDate(2026, 3, 1));
}

// The description of the refusal, or an empty text when the import went through.
QString refusal(const TestOffice &office, const CsvFile &file)
{
    // Only QuorvaneError is turned into text; any other exception still fails the test.
    try {
        import(office, file);
    } catch (const QuorvaneError &e) {
        return e.description();
    }
    return {};
}

using Skipped = QList<ClientCsvImport::SkippedLine>;

void addClient(const TestOffice &office, int srNo, const QString &name)
{
    office.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (?, ?)", {srNo, name});
}

// What `column` holds: SQLite's storage class, or on a server (whose columns
// are typed) "null" or "text".
QString storedAs(const char *column)
{
    // On SQLite typeof gives 'text' for an empty string and 'null' for NULL; the server form gives
    // the same two answers, so the checks read alike on both.
    return TestServer::active()
               ? QStringLiteral("CASE WHEN %1 IS NULL THEN 'null' ELSE 'text' END").arg(QLatin1String(column))
               : QStringLiteral("typeof(%1)").arg(QLatin1String(column));
}

} // namespace

class TestClientCsvImport : public QObject
{
    Q_OBJECT

private slots:
    // Empty, header-only and header-with-blank-lines files all import nothing and count no client
    // lines.
    void aFileWithoutClientsAddsNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("header only") << QByteArray(kHeader + "\r\n");
        QTest::newRow("header without line break") << kHeader;
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("header and blank lines") << QByteArray(kHeader + "\r\n\r\n\n");
    }
    void aFileWithoutClientsAddsNothing()
    {
        QFETCH(QByteArray, bytes);
        TestOffice office;
        const auto summary = import(office, CsvFile(CsvFile::AsGiven, bytes));
        QCOMPARE(summary.imported, 0);
        QCOMPARE(summary.clientLines, 0);
        QCOMPARE(clientCount(office), 0);
    }

    void linesMissingARequiredFieldAreSkipped_data()
    {
        QTest::addColumn<Fields>("empty");
        QTest::addColumn<QString>("reason");
        QTest::newRow("first applicant") << Fields{{1, ""}} << "no first applicant's name";
        QTest::newRow("participant") << Fields{{14, ""}} << "no participant's name";
        QTest::newRow("account number") << Fields{{16, ""}} << "no account number";
        QTest::newRow("address") << Fields{{17, ""}} << "no address";
        QTest::newRow("city") << Fields{{18, ""}} << "no city";
        QTest::newRow("address and city") << Fields{{17, ""}, {18, ""}} << "no address, city";
    }
    void linesMissingARequiredFieldAreSkipped()
    {
        QFETCH(Fields, empty);
        QFETCH(QString, reason);
        TestOffice office;
        addClient(office, 7, "THERE BEFORE");
        const auto summary = import(office, CsvFile({line(1), line(2, empty), line(3)}));
        QCOMPARE(clients(office), QStringList({"7:THERE BEFORE", "8:CLIENT 1", "9:CLIENT 3"}));
        QCOMPARE(summary.skipped, (Skipped{{3, reason}}));
        QCOMPARE(summary.firstSrNo, 8);
        QCOMPARE(summary.lastSrNo, 9);
        QCOMPARE(ClientCsvImport::report(summary),
                 QStringList({"2 clients imported, serial numbers 8 to 9.",
                              "1 line skipped, by reason (the file's line numbers):", "  " + reason + ": 3", "2 clients name sub-broker code 1, which is not "
                              "in the Sub-Broker Master.", "2 clients name family code 1, which is not in the "
                              "Family Master."}));
    }

    void skippedLinesAreToldByReason()
    {
        TestOffice office;
        QList<QByteArray> lines;
        for (int n = 1; n <= 12; ++n)
            lines << line(n, n == 2 || (n >= 5 && n <= 8) ? Fields{{18, ""}} : n == 10 ? Fields{{16, ""}} : Fields{});
        const auto summary = import(office, CsvFile(lines));
        // The file's line numbers: the header is line 1.
        QCOMPARE(ClientCsvImport::skippedByReason(summary.skipped),
                 QStringList({"no city: 3, 6 to 9", "no account number: 11"}));
        QCOMPARE(summary.imported, 6);
    }

    // Nothing is trimmed or recased: the status and the padded lower-case city come back exactly.
    // Empty fields of the file are stored as empty text, and SBACode, which has no field in the
    // file, is empty text too, while PAmt and RTGS stay null.
    void textsAreStoredAsTheyStand()
    {
        TestOffice office;
        import(office, CsvFile({line(1, {{0, "Active"}, {18, "  pune "}, {19, ""}, { 30, "01/02/2010" }})}));
        QCOMPARE(value(office, "Status", 1).toString(), QString("Active"));
        QCOMPARE(value(office, "City", 1).toString(), QString("  pune "));
        QCOMPARE(value(office, "PinCode", 1).toString(), QString(""));
        // An empty field is empty text, not null.
        QCOMPARE(office.scalar("SELECT " + storedAs("PinCode") + " || " + storedAs("SBACode") + " FROM tbl_Record").toString(),
                 QString("texttext"));
        QCOMPARE(value(office, "NBDt", 1).toString(), QString("01/02/2010"));
        QCOMPARE(value(office, "Dt", 1).toString(), QString("2026-03-01"));
        QCOMPARE(value(office, "SBACode", 1).toString(), QString(""));
        QVERIFY(value(office, "PAmt", 1).isNull());
        QVERIFY(value(office, "RTGS", 1).isNull());
    }

    // Accepted forms are stored as ISO text: day first with /, - or . between, ISO order, or the
    // month by English name in any case, short, full or "Sept". A day over 12 passes only in the
    // day's place; blank fields are stored as null, and blanks, tabs and no-break spaces around a
    // date are trimmed.
    void birthDatesInFormsThatCannotBeMisreadAreStored_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("15/08/1970") << "15/08/1970" << QVariant("1970-08-15");
        QTest::newRow("5/8/1970") << "5/8/1970" << QVariant("1970-08-05");
        QTest::newRow("day over twelve is not a month") << "13/01/1980" << QVariant("1980-01-13");
        QTest::newRow("dashes") << "15-08-1970" << QVariant("1970-08-15");
        QTest::newRow("dots") << "15.08.1970" << QVariant("1970-08-15");
        QTest::newRow("ISO") << "1970-08-15" << QVariant("1970-08-15");
        QTest::newRow("month by short name") << "15 Aug 1970" << QVariant("1970-08-15");
        QTest::newRow("month by name, dashes, small letters") << "5-aug-1970" << QVariant("1970-08-05");
        QTest::newRow("month by full name") << "15 AUGUST 1970" << QVariant("1970-08-15");
        QTest::newRow("Sept") << "1 Sept 1970" << QVariant("1970-09-01");
        QTest::newRow("29 February of a leap year") << "29/02/1972" << QVariant("1972-02-29");
        QTest::newRow("blank") << "" << QVariant();
        QTest::newRow("blanks only") << "   " << QVariant();
        QTest::newRow("year before 1000") << "1/2/0999" << QVariant("0999-02-01");
        QTest::newRow("blanks around") << " \t15/08/1970 " << QVariant("1970-08-15");
        QTest::newRow("no-break spaces around") << "\u00A015/08/1970\u00A0" << QVariant("1970-08-15");
    }
    void birthDatesInFormsThatCannotBeMisreadAreStored()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, stored);
        TestOffice office;
        import(office, CsvFile({line(1, {{10, text}, { 12, text }})}));
        for (const char *column : {"BirthDt1", "BirthDt3"}) {
            const QVariant got = value(office, column, 1);
            QCOMPARE(got.isNull(), stored.isNull());
            if (!stored.isNull())
                QCOMPARE(got.toString(), stored.toString());
        }
        QVERIFY(value(office, "BirthDt2", 1).isNull());
    }

    // Never a silent null: a birth date that is not one refuses the file,
    // naming the line and the field.
    void birthDatesThatAreNoDateAreRefused_data()
    {
        // Anything not in an accepted form, from impossible dates and month-first dates to times,
        // mixed separators and non-ASCII digits, gets the general text; a two-digit year gets its
        // own, whatever the separators.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("why");
        const QString notADate = "is not a date; write it as day/month/year, such as 15/08/1970";
        const QString shortYear = "has a year of two digits; write the year in full, such as 15/08/1970";
        QTest::newRow("31/02/1970") << "31/02/1970" << notADate;
        QTest::newRow("month first") << "08/15/1970" << notADate;
        QTest::newRow("a word") << "UNKNOWN" << notADate;
        QTest::newRow("three-digit year") << "15/08/197" << notADate;
        QTest::newRow("a letter in the year") << "15/08/19x0" << notADate;
        QTest::newRow("five-digit year") << "15/08/19700" << notADate;
        QTest::newRow("two separators mixed") << "15/08-1970" << notADate;
        QTest::newRow("numbers between blanks") << "15 08 1970" << notADate;
        QTest::newRow("no such month") << "15 Agu 1970" << notADate;
        QTest::newRow("a time after the date") << "15/08/1970 10:00" << notADate;
        QTest::newRow("a digit beyond ASCII") << "١٥/08/1970" << notADate;
        QTest::newRow("two-digit year") << "15/08/70" << shortYear;
        QTest::newRow("two-digit year, dashes") << "15-08-70" << shortYear;
        QTest::newRow("two-digit year, month by name") << "15 Aug 70" << shortYear;
    }
    void birthDatesThatAreNoDateAreRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, why);
        TestOffice office;
        const CsvFile file({line(1), line(2, {{11, text}})});
        QCOMPARE(refusal(office, file), QString("line 3, field 11 (BirthDt2): \"%1\" %2").arg(text, why));
        QCOMPARE(clientCount(office), 0);
    }

    // Blank codes, no-break spaces included, are stored as 1. Numbers are trimmed and may carry
    // leading zeros or a plus sign; 2147483647, the largest 32-bit int, still fits.
    void codesAreNumbersAndOneWhenEmpty_data()
    {
        QTest::addColumn<QString>("sbCode");
        QTest::addColumn<QString>("fCode");
        QTest::addColumn<int>("sbStored");
        QTest::addColumn<int>("fStored");
        QTest::newRow("both empty") << ""
                                    << "" << 1 << 1;
        QTest::newRow("blanks count as empty") << "  "
                                               << " " << 1 << 1;
        QTest::newRow("trimmed numbers") << " 12 "
                                         << "3" << 12 << 3;
        QTest::newRow("leading zeros and a sign") << "007"
                                                  << "+5" << 7 << 5;
        QTest::newRow("no-break spaces") << "\u00A09\u00A0"
                                         << "\u00A0" << 9 << 1;
        QTest::newRow("ten digits") << "2147483647"
                                    << "1000000000" << 2147483647 << 1000000000;
    }
    void codesAreNumbersAndOneWhenEmpty()
    {
        QFETCH(QString, sbCode);
        QFETCH(QString, fCode);
        TestOffice office;
        import(office, CsvFile({line(1, {{32, sbCode}, { 33, fCode }})}));
        QFETCH(int, sbStored);
        QFETCH(int, fStored);
        QCOMPARE(value(office, "SBCode", 1).toInt(), sbStored);
        QCOMPARE(value(office, "FCode", 1).toInt(), fStored);
    }

    void quotedFieldsKeepCommasQuotesAndLineBreaks()
    {
        TestOffice office;
        const auto summary =
            import(office, CsvFile({line(1, {{17, "\"FLAT 4, SHANTI \"\"NIVAS\"\"\r\nMG ROAD, CAMP\""}}),
                                    line(2, {{1, "\"SHARMA, ANIL\""}, {31, "\"\""}}), line(3, {{18, ""}})}));
        QCOMPARE(value(office, "Address", 1).toString(),
                 QString("FLAT 4, SHANTI \"NIVAS\"\r\nMG ROAD, CAMP"));
        QCOMPARE(value(office, "FirstName1", 2).toString(), QString("SHARMA, ANIL"));
        QCOMPARE(value(office, "NAddress", 2).toString(), QString(""));
        // Lines are counted as an editor shows them: the address took two.
        QCOMPARE(summary.skipped, (Skipped{{5, "no city"}}));
    }

    void aLineThatCannotBeTakenStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QString>("message");
        // An unquoted comma gives 35 fields and a dropped last field 33; either, or a code that is
        // not a whole number, refuses the file.
        QTest::newRow("unquoted comma in the address")
            << line(9, {{17, "FLAT 4, MG ROAD"}})
            << "line 3 has 35 fields, 34 expected; a field holding a comma must be in double quotes";
        QTest::newRow("a field short")
            << line(9).left(line(9).lastIndexOf(','))
            << "line 3 has 33 fields, 34 expected; a field holding a comma must be in double quotes";
        QTest::newRow("family code not a number")
            << line(9, {{33, "A1"}}) << "line 3, field 33 (FCode): \"A1\" is not a whole number";
        QTest::newRow("sub-broker code a fraction")
            << line(9, {{32, "1.5"}}) << "line 3, field 32 (SBCode): \"1.5\" is not a whole number";
    }
    void aLineThatCannotBeTakenStoresNothing()
    {
        QFETCH(QByteArray, bad);
        QFETCH(QString, message);
        TestOffice office;
        addClient(office, 1, "THERE BEFORE");
        const CsvFile file({line(1), bad, line(3)});
        QCOMPARE(refusal(office, file), message);
        // The client stored before survives, and nothing of the file is added, not even the good
        // client before the bad line.
        QCOMPARE(clients(office), QStringList{"1:THERE BEFORE"});
    }

    void encodingsReadTheSame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The same two texts written three ways: UTF-8 with the EF BB BF mark, plain UTF-8, and a
        // copy whose four non-ASCII characters are replaced by single Windows-1252 bytes.
        const QByteArray utf8 =
            kHeader + "\r\n" + line(1, {{1, "JOSÉ MÜLLER"}, {17, "CAFÉ “ROYAL”"}}) + "\r\n";
        QByteArray cp1252 = utf8;
        cp1252.replace("É", "\xC9").replace("Ü", "\xDC").replace("“", "\x93").replace("”", "\x94");
        QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF" + utf8);
        QTest::newRow("UTF-8") << utf8;
        QTest::newRow("Windows-1252") << cp1252;
    }
    void encodingsReadTheSame()
    {
        QFETCH(QByteArray, bytes);
        TestOffice office;
        import(office, CsvFile(CsvFile::AsGiven, bytes));
        QCOMPARE(value(office, "FirstName1", 1).toString(), QString("JOSÉ MÜLLER"));
        QCOMPARE(value(office, "Address", 1).toString(), QString("CAFÉ “ROYAL”"));
        // The empty Status field is stored as text whatever the encoding.
        QCOMPARE(office.scalar("SELECT " + storedAs("Status") + " FROM tbl_Record").toString(), QString("text"));
    }

    void aRefusalHalfWayThroughALargeFileStoresNothing()
    {
        TestOffice office;
        QList<QByteArray> lines;
        for (int n = 1; n <= 100000; ++n)
            lines << (n == 49999 ? line(n, {{17, "4, MG ROAD"}}) : line(n));
        // Line 50,000 of the file: the header is line 1.
        QCOMPARE(refusal(office, CsvFile(lines)),
                 QString("line 50000 has 35 fields, 34 expected; a field holding a comma must be in double "
                         "quotes"));
        QCOMPARE(clientCount(office), 0);
    }

    void aDryRunReportsWhatAnImportStores()
    {
        TestOffice office;
        addClient(office, 4, "THERE BEFORE");
        const CsvFile file({line(1), line(2, {{14, ""}}), line(3)});
        // A dry run returns the same summary as the real import, serial numbers included, yet
        // stores nothing: the count stays 1 until the second call, after which it is 3.
        const auto dry = import(office, file, ClientCsvImport::Mode::DryRun);
        QCOMPARE(clientCount(office), 1);
        const auto real = import(office, file);
        for (const auto *s : {&dry, &real}) {
            QCOMPARE(s->imported, 2);
            QCOMPARE(s->skipped, (Skipped{{3, "no participant's name"}}));
            QCOMPARE(s->firstSrNo, 5);
            QCOMPARE(s->lastSrNo, 6);
        }
        QCOMPARE(clientCount(office), 3);
    }

    void cancellingRollsEverythingBack()
    {
        TestOffice office;
        QList<QByteArray> lines;
        for (int n = 1; n <= 3000; ++n)
            lines << line(n);
        qsizetype lastDone = 0;
        qsizetype lastTotal = 0;
        // The callback gets lines done and the total and returns whether to go on; returning false
        // from 2000 onwards cancels, and run returns with cancelled set instead of throwing. None
        // of the 3000 clients is kept.
        const auto summary = ClientCsvImport(office.db())
                                 .run(CsvFile(lines).path(), ClientCsvImport::Mode::Store,
                                      [&](qsizetype done, qsizetype total) {
                                          lastDone = done;
                                          lastTotal = total;
                                          return done < 2000;
                                      });
        QVERIFY(summary.cancelled);
        QCOMPARE(lastTotal, 3000);
        QVERIFY(lastDone >= 2000 && lastDone < 3000);
        QCOMPARE(clientCount(office), 0);
    }

    void noSerialNumberLeftStopsTheImport_data()
    {
        QTest::addColumn<qint64>("largest");
        // With MaxKey already taken no line gets a number; with MaxKey - 1 taken the first line
        // would get MaxKey and the second none. Either way the import throws from
        // ClientStore::AutoCodeSource and the LAST row stays the only one.
        QTest::newRow("none left at the start") << qint64(SerialNumbers::MaxKey);
        QTest::newRow("none left for the second line") << qint64(SerialNumbers::MaxKey - 1);
    }
    void noSerialNumberLeftStopsTheImport()
    {
        QFETCH(qint64, largest);
        TestOffice office;
        office.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (?, 'LAST')", {largest});
        try {
            import(office, CsvFile({line(1), line(2)}));
            QFAIL("the import went on without a serial number");
        } catch (const QuorvaneError &e) {
            QCOMPARE(e.source(), ClientStore::AutoCodeSource);
        }
        QCOMPARE(clientCount(office), 1);
    }

    // A file longer than the rows a server takes in one statement: every
    // client in file order under consecutive numbers, and a refused row in a
    // later batch named by its own line, nothing of the file kept.
    void aLongFileGoesInWholeOrNotAtAll_data()
    {
        QTest::addColumn<int>("refusedAt"); // the client refused; 0: none
        QTest::addColumn<QString>("told");
        QTest::newRow("every row") << 0 << "";
        constexpr int inSecondBatch = BulkInsert::ServerBatch + 121;
        QTest::newRow("a row in the second batch")
            << inSecondBatch << QStringLiteral("line %1: no such city").arg(inSecondBatch + 1);
        QTest::newRow("the last row")
            << kLongFile << QStringLiteral("line %1: no such city").arg(kLongFile + 1);
    }

    void aLongFileGoesInWholeOrNotAtAll()
    {
        QFETCH(int, refusedAt);
        QFETCH(QString, told);
        TestOffice office;
        // Gives office.refuse a BEFORE INSERT condition on tbl_Record that refuses rows whose City
        // is NOWHERE with "no such city", so the refusal comes from the database while inserting.
        office.refuse("refuse_nowhere", "BEFORE INSERT ON tbl_Record", "NEW.City = 'NOWHERE'",
                      "no such city");
        QList<QByteArray> lines;
        for (int n = 1; n <= kLongFile; ++n)
            lines << (n == refusedAt ? line(n, {{18, "NOWHERE"}}) : line(n));
        QCOMPARE(refusal(office, CsvFile(lines)), told);
        if (refusedAt) {
            QCOMPARE(clientCount(office), 0);
            return;
        }
        const QStringList stored = clients(office);
        QCOMPARE(stored.size(), kLongFile);
        QCOMPARE(stored.first(), QString("1:CLIENT 1"));
        // The first row, row 201, the first of the second batch and the last keep file order under
        // consecutive numbers; the distinct account count shows no row lost or doubled.
        QCOMPARE(stored.at(200), QString("201:CLIENT 201"));
        QCOMPARE(stored.at(BulkInsert::ServerBatch),
                 QStringLiteral("%1:CLIENT %1").arg(BulkInsert::ServerBatch + 1));
        QCOMPARE(stored.last(), QStringLiteral("%1:CLIENT %1").arg(kLongFile));
        QCOMPARE(office.scalar("SELECT count(DISTINCT AccNo) FROM tbl_Record").toInt(), kLongFile);
    }

    void aRowTheDatabaseRefusesStoresNothing()
    {
        TestOffice office;
        addClient(office, 1, "THERE BEFORE");
        // The refused client's file line is put before the database's text, and the two clients
        // already inserted are dropped with it.
        office.refuse("refuse_nowhere", "BEFORE INSERT ON tbl_Record", "NEW.City = 'NOWHERE'", "no such city");
        // The refused client is on line 4, after two that went in.
        try {
            import(office, CsvFile({line(1), line(2), line(3, {{18, "NOWHERE"}}), line(4)}));
            QFAIL("the import went on past a refused row");
        } catch (const QuorvaneError &e) {
            QCOMPARE(e.source(), ClientCsvImport::Source);
            QCOMPARE(e.description(), QString("line 4: no such city"));
        }
        QCOMPARE(clients(office), QStringList{"1:THERE BEFORE"});
        // The connection is left fit for the next import.
        import(office, CsvFile({line(5)}));
        QCOMPARE(clients(office), QStringList({"1:THERE BEFORE", "2:CLIENT 5"}));
    }

    // What a whole file gives: every client stored afterwards, as
    // "SrNo:FirstName1:Address:City:FCode", or the refusal (nothing stored).
    void whatAFileGives_data()
    {
        QTest::addColumn<QString>("before"); // SQL run on the office first, or nothing
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("refusal");
        const QByteArray crlf = "\r\n";
        // Builds a file with CRLF after the header and every line; the header can be swapped to
        // test its own field count or bytes.
        auto file = [&](const QList<QByteArray> &lines, const QByteArray &header = kHeader) {
            return QByteArray(header + crlf + QByteArrayList(lines).join(crlf) + crlf);
        };
        const QByteArray one = line(1, {{33, "5"}});
        const QByteArray two = line(2, {{33, "6"}});
        const QStringList both{"1:CLIENT 1:12 MG ROAD:PUNE:5", "2:CLIENT 2:12 MG ROAD:PUNE:6"};
        const QString comma = "a field holding a comma must be in double quotes";

        // Field counts.
        QTest::newRow("a trailing comma on every line")
            << QString() << file({one + ",", two + ","}, kHeader + ",") << both << QString();
        QTest::newRow("two trailing commas on every line, none on the header")
            << QString() << file({one + ",,", two + ",,"}) << both << QString();
        QTest::newRow("a trailing comma on one line only")
            << QString() << file({one, two + ",", line(3)}) << QStringList()
            << "line 3 has 35 fields, 34 expected; " + comma;
        QTest::newRow("the first line is the odd one")
            << QString() << file({one + ",", two, line(3)}) << QStringList()
            << "line 2 has 35 fields, 34 expected; " + comma;
        // Text in the extra field, or every line a field short, is refused even when all lines
        // agree.
        QTest::newRow("text beyond the 34th field")
            << QString() << file({one + ",", two + ",X"}) << QStringList()
            << "line 3 has \"X\" in field 34, beyond the 34 fields of a client; " + comma;
        QTest::newRow("every line a field short")
            << QString() << file({one.left(one.lastIndexOf(',')), two.left(two.lastIndexOf(','))})
            << QStringList() << "line 2 has 33 fields, 34 expected; " + comma;
        // 33 commas make a row of 34 empty fields, as a spreadsheet writes for an empty row; the
        // two clients around it still get 1 and 2.
        QTest::newRow("a spreadsheet's empty row between clients")
            << QString() << file({one, QByteArray(33, ','), two}) << both << QString();

        // Quotes that open no quoted field are text.
        QTest::newRow("a quote that opens no field")
            << QString() << file({line(1, {{17, "\"SHANTI\" NIWAS"}})}) << QStringList{"1:CLIENT 1:\"SHANTI\" NIWAS:PUNE:1"}
            << QString();
        QTest::newRow("a quote never closed")
            << QString() << file({one, line(2, {{17, "\"FLAT 4"}})})
            << QStringList{"1:CLIENT 1:12 MG ROAD:PUNE:5", "2:CLIENT 2:\"FLAT 4:PUNE:1"} << QString();
        // An unclosed quote in the header does not disturb the clients below it.
        QTest::newRow("a header with a quote never closed")
            << QString() << file({one, two}, "Status,\"First name,Second") << both << QString();

        // Encodings and bytes that are no text.
        QTest::newRow("Devanagari in UTF-8")
            << QString() << file({line(1, {{1, "राम शर्मा"}, {18, "पुणे"}})})
            << QStringList{"1:राम शर्मा:12 MG ROAD:पुणे:1"} << QString();
        // A byte that is not UTF-8 is ignored in the header alone; in a client line of an
        // otherwise UTF-8 file it refuses the file, even before the first UTF-8 character, naming
        // that line.
        QTest::newRow("a stray byte in the header alone")
            << QString() << file({line(1, {{1, "JOSÉ"}})}, kHeader + "\xE9")
            << QStringList{"1:JOSÉ:12 MG ROAD:PUNE:1"} << QString();
        QTest::newRow("a stray byte in a UTF-8 file")
            << QString() << file({line(1, {{1, "JOSÉ"}}), line(2) + "\xE9", line(3)}) << QStringList()
            << "line 3 holds the byte 0xE9, which is not UTF-8, in a file that is otherwise UTF-8; correct it, "
               "or save the file again as CSV UTF-8";
        QTest::newRow("a stray byte before the first UTF-8")
            << QString() << file({line(1, {{1, "ANIL~"}}).replace('~', '\xE9'), line(2, {{1, "JOSÉ"}})}) << QStringList()
            << "line 2 holds the byte 0xE9, which is not UTF-8, in a file that is otherwise UTF-8; correct it, "
               "or save the file again as CSV UTF-8";
        // Only the byte that is neither UTF-8 nor Windows-1252 is named; the earlier single byte
        // is not refused.
        QTest::newRow("a byte Windows-1252 leaves unassigned")
            << QString() << file({line(1, {{1, "JOS~"}}).replace('~', '\xC9'), line(2) + "\x81"}) << QStringList()
            << "line 3 holds the byte 0x81, which is neither UTF-8 nor a character of Windows-1252";
        // A NUL anywhere refuses the file with a hint about UTF-16 or damage.
        QTest::newRow("a NUL in a name")
            << QString() << file({one, line(2, {{1, QString("AN") + QChar(0) + "IL"}})}) << QStringList()
            << "line 3 holds a NUL byte, which no text holds (a file saved as UTF-16, or a damaged one); save it "
               "again as CSV";
        // The text's UTF-16 code units are appended after the FF FE byte-order mark; such a file
        // is refused as a whole, naming no line.
        QString utf16Text = QString::fromUtf8(file({one}));
        QByteArray utf16("\xFF\xFE");
        utf16.append(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
        QTest::newRow("UTF-16") << QString() << utf16 << QStringList()
                                << "The file is UTF-16 text; save it again as CSV (or CSV UTF-8) and import that.";

        // Serial numbers follow the largest whole number, or none is given.
        // Only SQLite lets a number column hold text; a server refuses it.
        if (!TestServer::active())
            QTest::newRow("a serial number stored as text")
            << "INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (3, 'A'), ('7a', 'B')" << file({one})
            << QStringList{"3:A:::", "7a:B:::"}
            << "tbl_Record holds \"7a\" in SrNo, which is not a whole number, so no new number can follow it. "
               "Correct or delete the row whose SrNo is \"7a\" first.";
        // A fraction as the largest serial number is refused on either database; the row there
        // before is listed unchanged, its unset columns shown empty.
        QTest::newRow("a fraction as the largest serial number")
            << "INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (7.5, 'A')" << file({one})
            << QStringList{"7.5:A:::"}
            << "tbl_Record holds \"7.5\" in SrNo, which is not a whole number, so no new number can follow it. "
               "Correct or delete the row whose SrNo is \"7.5\" first.";
    }
    void whatAFileGives()
    {
        QFETCH(QString, before);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, stored);
        QFETCH(QString, refusal);
        TestOffice office;
        if (!before.isEmpty())
            office.exec(before);
        // The leading :: reaches the helper function, which the local string refusal hides.
        QCOMPARE(::refusal(office, CsvFile(CsvFile::AsGiven, bytes)), refusal);
        QSqlQuery q(office.db());
        QVERIFY(q.exec("SELECT SrNo, FirstName1, Address, City, FCode FROM tbl_Record ORDER BY SrNo"));
        QStringList got;
        // A server gives a null number as a typed null, which reads as "0".
        const auto shown = [&](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
        while (q.next())
            got << QStringList{shown(0), shown(1), shown(2), shown(3), shown(4)}.join(':');
        QCOMPARE(got, stored);
    }

    // Codes that name no master row are stored (the masters may follow) and
    // told; the clients are in every list of the client screen all the same.
    void codesNotInTheMastersAreStoredAndTold()
    {
        TestOffice office;
        // Masters hold sub-broker 2 and family 3. The clients carry (2,3), (4,3), (4,7) and empty
        // codes stored as (1,1), so unknown sub-broker codes are 1 once and 4 twice, unknown
        // family codes 1 and 7 once each, sub-brokers listed first, each by code.
        office.exec("INSERT INTO tbl_SBMaster VALUES (2, 'TWO')");
        office.exec("INSERT INTO tbl_FamilyMaster VALUES (3, 'SHAH')");
        const auto summary = import(office, CsvFile({line(1, {{32, "2"}, {33, "3"}}), line(2, {{32, "4"}, {33, "3"}}),
                                                     line(3, {{32, "4"}, {33, "7"}}), line(4)}));
        using Code = ClientCsvImport::UnknownCode;
        using Master = ClientCsvImport::Master;
        QCOMPARE(summary.unknownCodes, (QList<Code>{{Master::SubBroker, 1, 1},
                                                    {Master::SubBroker, 4, 2},
                                                    {Master::Family, 1, 1},
                                                    {Master::Family, 7, 1}}));
        // text() agrees in number: "2 clients name" but "1 client names".
        QCOMPARE(summary.unknownCodes.at(1).text(),
                 QString("2 clients name sub-broker code 4, which is not in the Sub-Broker Master"));
        QCOMPARE(summary.unknownCodes.at(3).text(),
                 QString("1 client names family code 7, which is not in the Family Master"));
        QCOMPARE(clientCount(office), 4);
        const ClientStore store(office.db());
        // Every list kind of ClientStore still shows all four clients, whatever their codes name.
        for (const auto kind : {ClientListKind::ByName, ClientListKind::ByFamily, ClientListKind::BySubBroker}) {
            QList<int> listed;
            for (const ClientListRow &row : store.list(kind))
                listed << row.srNo;
            std::sort(listed.begin(), listed.end());
            QCOMPARE(listed, QList<int>({1, 2, 3, 4}));
        }
    }

    // Exported, edited elsewhere and imported into another office, clients
    // come back as they were: every column the import fills, texts that need
    // quoting included; a second export is the same file.
    void exportedClientsImportAsTheyWere()
    {
        TestOffice first;
        ClientStore store(first.db());
        // Record a holds a comma and quotes in a name, a quoted comma and CRLF in the address,
        // Devanagari, a padded name and an account with leading zeros, all of which must survive
        // quoting and encoding; b copies it with some fields cleared or changed.
        ClientRecord a;
        a.sbCode = 2;
        a.fCode = 3;
        a.status = "[IND] Individual(s)";
        a.applicant1Name = "ANIL, \"BABA\"";
        a.applicant2Name = "राम शर्मा";
        a.fatherOrHusbandName = " KUMAR ";
        a.applicant1BirthDate = QDate(1970, 8, 15);
        a.applicant3BirthDate = QDate(2001, 1, 2);
        a.dpType = "National Securities Depository Limited";
        a.dpName = "HDFC BANK";
        a.dpId = "IN3001";
        a.accNo = "00012345";
        a.address = "FLAT 4, \"SHANTI\" NIVAS\r\nMG ROAD";
        a.city = "PUNE";
        a.eMail = "anil@example.in";
        a.nomineeBirthDate = "01/02/2010";
        a.nomineeAddress = "SAME AS ABOVE";
        ClientRecord b = a;
        b.applicant1Name = "\"QUOTED\" FIRST";
        b.applicant2Name.clear();
        b.applicant1BirthDate = QDate();
        b.address = "12 MG ROAD";
        b.city = "MUMBAI";
        store.add(a);
        store.add(b);

        // The export starts with a UTF-8 byte-order mark and a header of column names, which the
        // import accepts although they differ from kHeader.
        const ClientCsvExport::Result exported = ClientCsvExport::write(first.db());
        QCOMPARE(exported.clients, 2);
        QVERIFY(exported.text.startsWith("\xEF\xBB\xBF" "Status,FirstName1,"));
        const CsvFile file(CsvFile::AsGiven, exported.text);

        TestOffice second;
        // The second office already has serial 1, so the imported clients become 2 and 3 and are
        // compared with 1 and 2 of the first office.
        addClient(second, 1, "THERE BEFORE");
        const auto summary = import(second, file);
        QCOMPARE(summary.imported, 2);
        QVERIFY(summary.skipped.isEmpty());
        // A null text reads as the empty text, as everywhere in the program.
        for (int i = 0; i < ClientCsvImport::FieldCount; ++i) {
            const QString column = ClientCsvImport::fieldColumn(i);
            for (const int srNo : {1, 2})
                QCOMPARE(value(second, column, srNo + 1).toString(), value(first, column, srNo).toString());
        }
        QCOMPARE(value(second, "FirstName2", 2).toString(), QString("राम शर्मा"));
        QCOMPARE(value(second, "BirthDt1", 2).toString(), QString("1970-08-15"));
        // The office's own client aside, the second export is the first.
        second.exec("DELETE FROM tbl_Record WHERE SrNo = 1");
        // The exports match although the two clients are numbered 2 and 3 here, not 1 and 2.
        QCOMPARE(ClientCsvExport::write(second.db()).text, exported.text);
    }

    void aFileThatCannotBeReadIsRefused()
    {
        TestOffice office;
        QTemporaryDir dir;
        try {
            // Only the path is given, so the other arguments of run take their defaults; a missing
            // file is refused with FileNotFound and a description naming it.
            ClientCsvImport(office.db()).run(dir.filePath("missing.csv"));
            QFAIL("a missing file was taken");
        } catch (const QuorvaneError &e) {
            QCOMPARE(e.number(), ErrorNumber::FileNotFound);
            QVERIFY(e.description().contains("missing.csv"));
        }
    }
};

// Runs without a GUI application; the moc include builds the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TestClientCsvImport)
#include "tst_clientcsvimport.moc"
