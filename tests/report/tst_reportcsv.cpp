/*
 * Checks ReportCsv: encode turns a ReportData into CSV bytes, and write puts those bytes into a
 * file. Each data row pairs one value with the exact cell text expected, covering quoting, doubled
 * quotes, null, numbers, dates, non-Latin text and an apostrophe guard on texts a spreadsheet
 * would run as formulas.
 */
#include "core/common/QuorvaneError.h"
#include "core/report/ReportCsv.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestReportCsv : public QObject
{
    Q_OBJECT

private slots:
    void cells_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain text") << QVariant("ASHA") << "ASHA";
        QTest::newRow("comma") << QVariant("12, MG ROAD") << "\"12, MG ROAD\"";
        QTest::newRow("quotes doubled") << QVariant("THE \"BEST\" CO") << "\"THE \"\"BEST\"\" CO\"";
        QTest::newRow("line break") << QVariant("LINE\nTWO") << "\"LINE\nTWO\"";
        QTest::newRow("apostrophe as it is") << QVariant("D'SOUZA") << "D'SOUZA";
        // A null value becomes an empty cell, with nothing between the separators.
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("decimal") << QVariant(1234.5) << "1234.5";
        QTest::newRow("negative number stays a number") << QVariant(-10.25) << "-10.25";
        QTest::newRow("whole number") << QVariant(qlonglong(150)) << "150";
        QTest::newRow("date") << QVariant(QDate(2025, 3, 5)) << "2025-03-05";
        // Only texts get the leading apostrophe; the double -10.25 above stays bare.
        QTest::newRow("text a spreadsheet would run") << QVariant("=1+2") << "'=1+2";
        QTest::newRow("at sign") << QVariant("@SUM(A1)") << "'@SUM(A1)";
        // The apostrophe is added first, and the result is then quoted whole because it holds a
        // comma.
        QTest::newRow("minus text with comma") << QVariant("-1,2") << "\"'-1,2\"";
        QTest::newRow("non-Latin text") << QVariant(QStringLiteral("राम ₹")) << QStringLiteral("राम ₹");
    }

    void cells()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, cell);
        // The value under test sits in the first of two columns beside "x", so the check also
        // shows that quoting closes before the separating comma.
        const ReportData data({"A", "B"}, {{value, QVariant("x")}});
        // The expected bytes open with the UTF-8 byte order mark and use CRLF line ends. The row
        // is converted with toUtf8 so the non-Latin case compares byte for byte.
        const QByteArray expected = "\xEF\xBB\xBF"
                                    "A,B\r\n" +
                                    (cell + ",x\r\n").toUtf8();
        QCOMPARE(ReportCsv::encode(data), expected);
    }

    void writesTheWholeFileOrFails()
    {
        QTemporaryDir dir;
        const ReportData data({"Name"}, {{"ASHA"}, {"BHARAT"}});
        const QString path = dir.filePath("rows.csv");
        ReportCsv::write(data, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBFName\r\nASHA\r\nBHARAT\r\n"));
        // The folders on this path do not exist, so the file cannot be opened and write must throw
        // QuorvaneError rather than return quietly.
        QVERIFY_THROWS_EXCEPTION(QuorvaneError,
                                 ReportCsv::write(data, dir.filePath("no/such/folder/rows.csv")));
    }
};

QTEST_MAIN(TestReportCsv)
#include "tst_reportcsv.moc"
