/*
 * Checks ClientListModel's typed-box row search and its column layout. Each key list becomes model
 * rows through rowsOf, and the expected row comes from reference, a plain scan in list order. The
 * table-driven test first checks that scan against the table's own answers, then checks the model
 * against the table. A seeded random test compares the model with the scan on many generated lists
 * and boxes. The last test covers cells, the SrNo column and the per-kind headers and column
 * widths in twips.
 */
#include "core/clients/ClientListModel.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Puts each key in the first column and numbers SrNo from 1 in list order, so key i has SrNo i +
// 1.
std::vector<ClientListRow> rowsOf(const QStringList &keys)
{
    std::vector<ClientListRow> rows;
    int srNo = 0;
    for (const QString &k : keys)
        rows.push_back({k, QStringLiteral("OTHER"), QStringLiteral("ADDRESS"), ++srNo});
    return rows;
}

// The matching rule written out literally: the first row whose first column,
// cut to the untrimmed length of the box, equals the trimmed box, upper-cased.
int reference(const QStringList &keys, const QString &box)
{
    const QString wanted = box.trimmed().toUpper();
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < keys.size(); ++i) {
        // Cutting to the untrimmed box length makes a trailing blank demand the whole key: for "RA
        // " the cut is 3, so "RA" matches but "RAJ" gives "RAJ", which is not "RA".
        if (keys[i].left(box.size()).toUpper() == wanted)
            return i;
    }
    return -1;
}

// The leading empty key never matches, because a blank box returns -1 before the loop and a
// non-empty wanted text never equals an empty cut.
const QStringList kSorted{"", "ANAND", "RA", "RAJ", "RAJESH", "RAM", "RAMESH", "RAVI", "SHAH", "ZAVERI"};

} // namespace

class TestClientListModel : public QObject
{
    Q_OBJECT

private slots:
    void findRow_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("row");
        const QStringList unsorted{"RAVI", "ram", "RA", "ANAND", "Raj", "RAMESH"};
        QTest::newRow("prefix") << kSorted << "RA" << 2;
        // "ram" is upper-cased to "RAM", and the first key whose first 3 letters are RAM is "RAM"
        // at index 5, ahead of "RAMESH" at 6.
        QTest::newRow("lower case box") << kSorted << "ram" << 5;
        QTest::newRow("trailing blank asks for the whole text") << kSorted << "RA " << 2;
        // The cut is 5, and "RAJESH" gives "RAJES", which is not "RAJE", so nothing matches.
        QTest::newRow("trailing blank, no whole match") << kSorted << "RAJE " << -1;
        QTest::newRow("leading blank too") << kSorted << " RAM" << 5;
        QTest::newRow("two trailing blanks") << kSorted << "RAM  " << 5;
        QTest::newRow("no match") << kSorted << "RB" << -1;
        QTest::newRow("past the end") << kSorted << "ZZ" << -1;
        QTest::newRow("blank box") << kSorted << "   " << -1;
        QTest::newRow("empty box") << kSorted << "" << -1;
        QTest::newRow("unsorted: first in list order") << unsorted << "RA" << 0;
        QTest::newRow("unsorted: case-blind") << unsorted << "RAM" << 1;
        // With a cut of 4, "ram" stays "RAM", which is not "RAJ", so the first match is "Raj" at
        // index 4.
        QTest::newRow("unsorted: exact") << unsorted << "raj " << 4;
        QTest::newRow("sharp s lengthens when upper-cased")
            << QStringList{"STRASSE", "straße"} << "STRAß" << 1;
        QTest::newRow("empty list") << QStringList{} << "RA" << -1;
    }

    void findRow()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, box);
        QFETCH(int, row);
        ClientListModel model;
        model.setRows(ClientListKind::ByName, rowsOf(keys));
        // Fails here if a table row itself contradicts the rule, so a bad expectation is told
        // apart from a bad model.
        QCOMPARE(reference(keys, box), row); // the table itself follows the rule
        QCOMPARE(model.findRow(box), row);
    }

    // The binary search must give the scan's answer on any sorted list.
    void searchAgreesWithTheRuleOnRandomLists()
    {
        // A fixed seed makes every failing list and box reproducible.
        QRandomGenerator rng(20240815);
        // The blank lets boxes carry leading, inner and trailing blanks, and so few letters make
        // keys share long prefixes.
        const QString letters = QStringLiteral("ABR ");
        auto word = [&](int maxLength) {
            QString w;
            // Lengths run from 0 to maxLength inclusive, so empty keys and empty boxes occur too.
            const int n = int(rng.bounded(maxLength + 1));
            for (int i = 0; i < n; ++i)
                w += letters.at(int(rng.bounded(letters.size())));
            return w;
        };
        for (int round = 0; round < 200; ++round) {
            QStringList keys;
            for (int i = 0, n = int(rng.bounded(30)); i < n; ++i)
                keys << word(5);
            // Even rounds sort the keys and odd rounds leave them in generated order.
            if (round % 2 == 0)
                std::sort(keys.begin(), keys.end());
            ClientListModel model;
            model.setRows(ClientListKind::ByFamily, rowsOf(keys));
            for (int q = 0; q < 20; ++q) {
                const QString box = word(4);
                QVERIFY2(model.findRow(box) == reference(keys, box),
                         qPrintable(QStringLiteral("keys %1 box '%2'").arg(keys.join(','), box)));
            }
        }
    }

    void columnsHeadersAndWidths()
    {
        ClientListModel model;
        // SrNo 17 differs from the row index 0, so srNoAt is shown to return the stored number.
        model.setRows(ClientListKind::BySubBroker, {{"BETA", "RAVI", "PUNE", 17}});
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("BETA"));
        QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("17"));
        QCOMPARE(model.srNoAt(0), 17);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Sub-Broker"));

        QCOMPARE(ClientListModel::headers(ClientListKind::ByName),
                 QStringList({"Sole/First Applicant's Name", "Family", "Address", "SrNo"}));
        QCOMPARE(ClientListModel::headers(ClientListKind::ByFamily),
                 QStringList({"Family", "Sole/First Applicant's Name", "Address", "SrNo"}));
        QCOMPARE(ClientListModel::headers(ClientListKind::BySubBroker),
                 QStringList({"Sub-Broker", "Sole/First Applicant's Name", "Address", "SrNo"}));
        QCOMPARE(ClientListModel::columnWidthTwips(ClientListKind::ByName, 0), 3500);
        QCOMPARE(ClientListModel::columnWidthTwips(ClientListKind::ByFamily, 0), 2000);
        QCOMPARE(ClientListModel::columnWidthTwips(ClientListKind::BySubBroker, 2), 4500);
        QCOMPARE(ClientListModel::columnWidthTwips(ClientListKind::ByName, 3), 800);
    }
};

QTEST_GUILESS_MAIN(TestClientListModel)
#include "tst_clientlistmodel.moc"
