// Rows kept a column at a time must read back exactly as they were given,
// whether a column's texts repeat or are all distinct.
#include "core/common/QuorvaneError.h"
#include "core/report/ReportData.h"

#include <QTest>

class TestReportData : public QObject
{
    Q_OBJECT

private slots:
    void valuesReadBackAsGiven()
    {
        // A repeating text; a distinct text, beyond ASCII, past the point
        // where the column stops looking texts up; a number; a date; a text
        // column holding null texts, empty texts and nothing at all, which
        // must stay apart.
        const QVariant nullText(QMetaType::fromType<QString>());
        ReportData data({"City", "Name", "Qty", "When", "Note"});
        QList<QVariantList> given;
        for (int r = 0; r < 3000; ++r) {
            const QVariant note = r % 7 == 0   ? nullText
                                  : r % 7 == 1 ? QVariant(QString(""))
                                  : r % 7 == 2 ? QVariant()
                                               : QVariant(QStringLiteral("N%1").arg(r % 5));
            const QVariantList row = {r % 3 == 0 ? QStringLiteral("PUNE") : QStringLiteral("MUMBAI"),
                                      QStringLiteral("CLIENT %1 \u20B9 J\u00D6SH\u00CE").arg(r), r * 1.5,
                                      QDate(2025, 1, 1).addDays(r % 40), note};
            given << row;
            data.addRow(row);
        }
        QCOMPARE(data.rowCount(), 3000);
        for (int r = 0; r < 3000; ++r)
            QCOMPARE(data.row(r), given.at(r));
        QVERIFY(data.value(7, 4).isNull());
        QVERIFY(!data.value(8, 4).isNull());
        QCOMPARE(data.value(8, 4).toString(), QString(""));
        QCOMPARE(data.value(2999, 1).toString(), QStringLiteral("CLIENT 2999 \u20B9 J\u00D6SH\u00CE"));

        // Reordered: the same rows, each where the order puts it.
        QList<qsizetype> backwards;
        for (qsizetype r = 2999; r >= 0; --r)
            backwards << r;
        const ReportData reversed = data.reordered(backwards);
        for (int r = 0; r < 3000; ++r)
            QCOMPARE(reversed.row(r), given.at(2999 - r));
        QVERIFY(!(reversed == data));
        QVERIFY(reversed.reordered(backwards) == data);
    }

    void aRowOfAnotherWidthIsRefused()
    {
        ReportData data({"A", "B"});
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, data.addRow({1}));
        QCOMPARE(data.rowCount(), 0);
    }
};

QTEST_MAIN(TestReportData)
#include "tst_reportdata.moc"
