#include "core/formats/FieldRow.h"
#include "ui/designer/DesignerElement.h"
#include "ui/designer/ElementRows.h"

#include <QTest>

Q_DECLARE_METATYPE(FieldRow)

namespace {

const QColor kFace(240, 240, 240);

FieldRow row(double left, double top, double width, std::optional<double> height)
{
    FieldRow r;
    r.code = QStringLiteral("Name11");
    r.left = Length::inches(left);
    r.top = Length::inches(top);
    r.width = Length::inches(width);
    if (height)
        r.height = Length::inches(*height);
    r.spacing = 2;
    r.canGrow = true;
    r.bold = false;
    r.italic = true;
    r.fontSize = 12;
    r.underline = true;
    r.colour = FieldRow::colourOf(200, 10, 30);
    r.fontName = QStringLiteral("Courier New");
    return r;
}

} // namespace

// A field row shown on an element and read back, through the formatting
// box's values, gives the row again: the places Save takes, the marks of
// no width and of hidden, and the font and colour the row stored.
class TestElementRows : public QObject
{
    Q_OBJECT

private slots:
    void rowsComeBackFromTheElement_data()
    {
        QTest::addColumn<FieldRow>("stored");
        QTest::addColumn<QRectF>("shown"); // twips, on an element 1440 x 285 before
        QTest::addColumn<bool>("zeroWidth");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<FieldRow>("back");

        const FieldRow placed = row(1.25, 2.5, 3, 0.25);
        QTest::newRow("placed and sized") << placed << QRectF(1800, 3600, 4320, 360) << false << false << placed;

        // No width: the element keeps its width on screen, but neither Save
        // nor the box takes it.
        const FieldRow noWidth = row(0.5, 1, 0, 0.25);
        QTest::newRow("no width") << noWidth << QRectF(720, 1440, 1440, 360) << true << false << noWidth;

        // No height stored: the element keeps its own, which the box shows.
        FieldRow noHeight = row(2, 3, 1, std::nullopt);
        FieldRow noHeightBack = noHeight;
        noHeightBack.height = Length::inches(0.2); // 285 twips to hundredths
        QTest::newRow("no height") << noHeight << QRectF(2880, 4320, 1440, 285) << false << false << noHeightBack;

        // Hidden shows white on grey; the row keeps its own colour.
        FieldRow hidden = placed;
        hidden.visible = false;
        QTest::newRow("hidden") << hidden << QRectF(1800, 3600, 4320, 360) << false << true << hidden;

        // White is the hidden look's, never a printed colour: stored black.
        FieldRow white = placed;
        white.colour = FieldRow::colourOf(255, 255, 255);
        FieldRow whiteBack = placed;
        whiteBack.colour = 0;
        QTest::newRow("white ink") << white << QRectF(1800, 3600, 4320, 360) << false << false << whiteBack;
    }

    void rowsComeBackFromTheElement()
    {
        QFETCH(FieldRow, stored);
        QFETCH(QRectF, shown);
        QFETCH(bool, zeroWidth);
        QFETCH(bool, hidden);
        QFETCH(FieldRow, back);

        DesignerElement element(stored.code, stored.code, QStringLiteral("Name of First Applicant 1"));
        ElementRows::show(&element, stored, kFace);
        QCOMPARE(element.geometry(), shown);
        QCOMPARE(element.zeroWidth(), zeroWidth);
        QCOMPARE(element.looksHidden(), hidden);
        QCOMPARE(element.font().family(), stored.fontName);
        QCOMPARE(element.font().pointSizeF(), stored.fontSize);
        QVERIFY(element.font().italic() && !element.font().bold() && element.font().underline());

        const QList<ElementPlacement> placed = ElementRows::placements({&element});
        QCOMPARE(placed.size(), 1);
        QCOMPARE(placed[0].code, stored.code);
        QCOMPARE(placed[0].left.inTwips(), shown.left());
        QCOMPARE(placed[0].top.inTwips(), shown.top());
        QCOMPARE(placed[0].height.inTwips(), shown.height());
        QCOMPARE(placed[0].width.has_value(), !zeroWidth);

        const FormattingBox::Values values = ElementRows::formattingValues(&element, stored);
        QCOMPARE(ElementRows::fromFormatting(stored.code, values), back);
    }
};

QTEST_MAIN(TestElementRows)
#include "tst_elementrows.moc"
