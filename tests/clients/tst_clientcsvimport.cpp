#include "core/clients/ClientCsvImport.h"
#include "core/clients/ClientStore.h"
#include "core/common/QuorvaneError.h"
#include "core/data/SerialNumbers.h"
#include "support/TestOffice.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Fields = QMap<int, QString>;

const QByteArray kHeader = QByteArrayLiteral(
    "Status,First1,First2,First3,Second1,Second2,Second3,Last1,Last2,Last3,Birth1,Birth2,Birth3,DPType,"
    "DPName,DPID,AccNo,Address,City,Pin,Category,Tel,Fax,EMail,PAN,PAN1,PAN2,Occu,NName,GName,NBDt,"
    "NAddress,SBCode,FCode");

// One line of a usable client; `fields` overrides by number. Values are
// written as they are given, so quoting is the caller's.
QByteArray line(int n, const Fields &fields = {})
{
    QStringList f(ClientCsvImport::FieldCount);
    f[1] = QStringLiteral("CLIENT %1").arg(n);
    f[14] = QStringLiteral("HDFC BANK");
    f[16] = QStringLiteral("ACC%1").arg(n);
    f[17] = QStringLiteral("12 MG ROAD");
    f[18] = QStringLiteral("PUNE");
    for (auto it = fields.begin(); it != fields.end(); ++it)
        f[it.key()] = it.value();
    return f.join(u',').toUtf8();
}

class CsvFile
{
public:
    enum Raw { AsGiven };

    // The header, then `lines`.
    explicit CsvFile(const QList<QByteArray> &lines, const QByteArray &ending = "\r\n")
        : CsvFile(AsGiven, QByteArray(kHeader + ending + QByteArrayList(lines).join(ending) + ending))
    {}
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

ClientCsvImport::Summary import(const TestOffice &office, const CsvFile &file,
                                ClientCsvImport::Mode mode = ClientCsvImport::Mode::Store)
{
    return ClientCsvImport(office.db()).run(file.path(), mode, {}, QDate(2026, 3, 1));
}

// The description of the refusal, or an empty text when the import went through.
QString refusal(const TestOffice &office, const CsvFile &file)
{
    try {
        import(office, file);
    } catch (const QuorvaneError &e) {
        return e.description();
    }
    return {};
}

void addClient(const TestOffice &office, int srNo, const QString &name)
{
    office.exec("INSERT INTO tbl_Record (SrNo, FirstName1) VALUES (?, ?)", {srNo, name});
}

} // namespace

class TestClientCsvImport : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::addColumn<int>("field");
        QTest::newRow("first applicant") << 1;
        QTest::newRow("participant") << 14;
        QTest::newRow("account number") << 16;
        QTest::newRow("address") << 17;
        QTest::newRow("city") << 18;
    }
    void linesMissingARequiredFieldAreSkipped()
    {
        QFETCH(int, field);
        TestOffice office;
        addClient(office, 7, "THERE BEFORE");
        const auto summary = import(office, CsvFile({line(1), line(2, {{field, ""}}), line(3)}));
        QCOMPARE(clients(office), QStringList({"7:THERE BEFORE", "8:CLIENT 1", "9:CLIENT 3"}));
        QCOMPARE(summary.skipped, QList<int>{3});
        QCOMPARE(summary.firstSrNo, 8);
        QCOMPARE(summary.lastSrNo, 9);
    }

    void textsAreStoredAsTheyStand()
    {
        TestOffice office;
        import(office, CsvFile({line(1, {{0, "Active"}, {18, "  pune "}, {19, ""}, { 30, "01/02/2010" }})}));
        QCOMPARE(value(office, "Status", 1).toString(), QString("Active"));
        QCOMPARE(value(office, "City", 1).toString(), QString("  pune "));
        QCOMPARE(value(office, "PinCode", 1).toString(), QString(""));
        // An empty field is empty text, not null.
        QCOMPARE(office.scalar("SELECT typeof(PinCode) || typeof(SBACode) FROM tbl_Record").toString(),
                 QString("texttext"));
        QCOMPARE(value(office, "NBDt", 1).toString(), QString("01/02/2010"));
        QCOMPARE(value(office, "Dt", 1).toString(), QString("2026-03-01"));
        QCOMPARE(value(office, "SBACode", 1).toString(), QString(""));
        QVERIFY(value(office, "PAmt", 1).isNull());
        QVERIFY(value(office, "RTGS", 1).isNull());
    }

    void birthDatesReadDayMonthYear_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("15/08/1970") << "15/08/1970" << QVariant("1970-08-15");
        QTest::newRow("5/8/1970") << "5/8/1970" << QVariant("1970-08-05");
        QTest::newRow("day over twelve is not a month") << "13/01/1980" << QVariant("1980-01-13");
        QTest::newRow("31/02/1970") << "31/02/1970" << QVariant();
        QTest::newRow("blank") << "" << QVariant();
        QTest::newRow("month first") << "08/15/1970" << QVariant();
        QTest::newRow("a word") << "UNKNOWN" << QVariant();
        QTest::newRow("three-digit year") << "15/08/197" << QVariant();
        QTest::newRow("a letter in the year") << "15/08/19x0" << QVariant();
        QTest::newRow("five-digit year") << "15/08/19700" << QVariant();
        QTest::newRow("year before 1000") << "1/2/0999" << QVariant("0999-02-01");
        QTest::newRow("blanks around") << " \t15/08/1970 " << QVariant("1970-08-15");
        QTest::newRow("no-break spaces around") << "\u00A015/08/1970\u00A0" << QVariant("1970-08-15");
        QTest::newRow("a digit beyond ASCII") << "١٥/08/1970" << QVariant();
    }
    void birthDatesReadDayMonthYear()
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
        QCOMPARE(summary.skipped, QList<int>{5});
    }

    void aLineThatCannotBeTakenStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QString>("message");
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
        QTest::newRow("quote never closed")
            << line(9, {{17, "\"FLAT 4"}})
            << "line 3, field 17 (Address): the double quote that opens the field is never closed";
        QTest::newRow("text after the closing quote")
            << line(9, {{18, "\"PUNE\" CAMP"}})
            << "line 3, field 18 (City): text follows the closing double quote of the field";
    }
    void aLineThatCannotBeTakenStoresNothing()
    {
        QFETCH(QByteArray, bad);
        QFETCH(QString, message);
        TestOffice office;
        addClient(office, 1, "THERE BEFORE");
        const CsvFile file({line(1), bad, line(3)});
        QCOMPARE(refusal(office, file), message);
        QCOMPARE(clients(office), QStringList{"1:THERE BEFORE"});
    }

    void encodingsReadTheSame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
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
        QCOMPARE(office.scalar("SELECT typeof(Status) FROM tbl_Record").toString(), QString("text"));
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
        const auto dry = import(office, file, ClientCsvImport::Mode::DryRun);
        QCOMPARE(clientCount(office), 1);
        const auto real = import(office, file);
        for (const auto *s : {&dry, &real}) {
            QCOMPARE(s->imported, 2);
            QCOMPARE(s->skipped, QList<int>{3});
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

    void aRowTheDatabaseRefusesStoresNothing()
    {
        TestOffice office;
        addClient(office, 1, "THERE BEFORE");
        office.exec("CREATE TRIGGER refuse_nowhere BEFORE INSERT ON tbl_Record WHEN NEW.City = 'NOWHERE' "
                    "BEGIN SELECT RAISE(ABORT, 'no such city'); END");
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

    void aFileThatCannotBeReadIsRefused()
    {
        TestOffice office;
        QTemporaryDir dir;
        try {
            ClientCsvImport(office.db()).run(dir.filePath("missing.csv"));
            QFAIL("a missing file was taken");
        } catch (const QuorvaneError &e) {
            QCOMPARE(e.number(), ErrorNumber::FileNotFound);
            QVERIFY(e.description().contains("missing.csv"));
        }
    }
};

QTEST_GUILESS_MAIN(TestClientCsvImport)
#include "tst_clientcsvimport.moc"
