#include "core/common/Units.h"
#include "core/formats/BackdropStore.h"
#include "core/formats/FormatStore.h"
#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/designer/BackdropController.h"
#include "ui/designer/BackdropLayer.h"
#include "ui/designer/DesignerCommands.h"
#include "ui/designer/DesignerElement.h"
#include "ui/designer/DesignerScene.h"
#include "ui/designer/DesignerScreen.h"
#include "ui/formats/SaveAsBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {

const QString kName = QStringLiteral("SCANNED ISSUE");

struct Office : TestOffice
{
    int srNo = 0;
    Office()
    {
        Format f;
        f.header.name = kName;
        FieldRow row;
        row.code = QStringLiteral("Name11");
        row.left = Length::inches(1.5);
        row.top = Length::inches(2.0);
        row.width = Length::inches(3.0);
        row.height = Length::inches(0.2);
        f.rows = {row};
        srNo = FormatStore(db()).create(f);
    }
};

// A scan of `size` pixels at `dpi`, a dark frame around its edge.
QString scanFile(const QTemporaryDir &dir, const QString &name, QSize size, double dpi)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 200, 200));
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    const QString path = dir.filePath(name);
    return image.save(path) ? path : QString();
}

struct Screen
{
    DesignerScreen widget;

    explicit Screen(const TestOffice &office)
        : widget(office.db())
    {
        widget.resize(1200, 1000);
        widget.show();
        QApplication::setActiveWindow(&widget);
        if (!QTest::qWaitForWindowActive(&widget))
            qFatal("screen not active");
    }

    template <typename T> T *find(const QString &name)
    {
        T *w = widget.findChild<T *>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }

    void select(const QString &name)
    {
        find<QComboBox>("cmbFName")->setEditText(name);
        find<QPushButton>("cmdSelect")->click();
    }

    // The office's format, opened with a scan of `size` pixels at `dpi` laid under it.
    void openWithScan(const QTemporaryDir &dir, QSize size = {400, 500}, double dpi = 200)
    {
        select(kName);
        widget.backdrop()->load(scanFile(dir, QStringLiteral("scan.png"), size, dpi));
    }

    BackdropLayer *layer() { return widget.backdrop()->layer(); }

    // Where the scan's pixel `pixel` shows in the viewport.
    QPoint onScreen(const QPointF &pixel)
    {
        return widget.view()->mapFromScene(layer()->mapToScene(pixel));
    }
};

QRectF inches(double x, double y, double w, double h)
{
    return {Units::inchesToTwips(x), Units::inchesToTwips(y), Units::inchesToTwips(w), Units::inchesToTwips(h)};
}

bool near(const QRectF &a, const QRectF &b)
{
    return qAbs(a.left() - b.left()) < 0.5 && qAbs(a.top() - b.top()) < 0.5 && qAbs(a.width() - b.width()) < 0.5 &&
           qAbs(a.height() - b.height()) < 0.5;
}

} // namespace

class TestDesignerBackdrop : public QObject
{
    Q_OBJECT

private slots:
    // The scan lies on the sheet at the size its resolution gives, under the
    // fields, and a click on it reaches the sheet, never the scan.
    void scanLiesUnderTheFieldsAtItsScale()
    {
        Office office;
        RecordingMessages messages;
        QTemporaryDir dir;
        Screen s(office);
        QVERIFY(!s.find<QPushButton>("cmdBackdrop")->isEnabled());
        s.select(kName);
        QVERIFY(s.find<QPushButton>("cmdBackdrop")->isEnabled());
        QVERIFY(!s.find<QPushButton>("cmdNudgeRight")->isEnabled());

        s.widget.backdrop()->load(scanFile(dir, "form scan.png", {850, 1100}, 100));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.lastText()));
        QVERIFY(s.layer()->isVisible());
        QVERIFY(near(s.layer()->sceneBoundingRect(), inches(0, 0, 8.5, 11)));
        // The field's element is drawn over the scan where they meet.
        DesignerElement *name = s.widget.scene()->element("Name11");
        const QList<QGraphicsItem *> stack = s.widget.scene()->items(name->sceneBoundingRect().center());
        QVERIFY(stack.indexOf(name) >= 0 && stack.indexOf(name) < stack.indexOf(s.layer()));
        QVERIFY(!(s.layer()->flags() & (QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable)));

        // A drag across the bare scan leaves it where it was.
        const QPoint from = s.onScreen({600, 900});
        QTest::mousePress(s.widget.view()->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(s.widget.view()->viewport(), from + QPoint(40, 30));
        QTest::mouseRelease(s.widget.view()->viewport(), Qt::LeftButton, {}, from + QPoint(40, 30));
        QVERIFY(near(s.layer()->sceneBoundingRect(), inches(0, 0, 8.5, 11)));
        QCOMPARE(BackdropStore(office.db()).find(office.srNo)->image, QStringLiteral("Format%1.png").arg(office.srNo));
    }

    // A page of a PDF lies at its true size: a Letter page covers the sheet's
    // 8.5 by 11 inches whatever resolution it was drawn at.
    void pdfPageLiesAtItsTrueSize()
    {
        Office office;
        RecordingMessages messages;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::Letter));
            QPainter painter(&writer);
            painter.drawLine(0, 0, 100, 100);
            writer.newPage();
            painter.drawLine(0, 0, 100, 100);
        }
        Screen s(office);
        s.select(kName);
        s.widget.backdrop()->load(pdf, 1);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.lastText()));
        QVERIFY(near(s.layer()->sceneBoundingRect(), inches(0, 0, 8.5, 11)));
        const auto stored = BackdropStore(office.db()).find(office.srNo);
        QVERIFY(stored);
        QCOMPARE(stored->image, QStringLiteral("Format%1.png").arg(office.srNo));
        QCOMPARE(stored->placement.pixelsPerInchX, BackdropScan::PdfDotsPerInch);
    }

    // Nudged and hidden, the scan is stored so, and shows so when the format
    // is opened again.
    void nudgedAndHiddenScanIsKept()
    {
        Office office;
        RecordingMessages messages;
        QTemporaryDir dir;
        {
            Screen s(office);
            s.openWithScan(dir);
            s.find<QPushButton>("cmdNudgeRight")->click();
            s.find<QPushButton>("cmdNudgeRight")->click();
            s.find<QPushButton>("cmdNudgeDown")->click();
            QVERIFY(near(s.layer()->sceneBoundingRect(), inches(0.02, 0.01, 2, 2.5)));
            s.find<QCheckBox>("chkBackdrop")->click();
            QVERIFY(!s.layer()->isVisible());
        }
        const auto stored = BackdropStore(office.db()).find(office.srNo);
        QVERIFY(stored);
        QVERIFY(!stored->shown);
        QVERIFY(qAbs(stored->placement.offsetX - 0.02) < 1e-9);
        Screen again(office);
        again.select(kName);
        QVERIFY(!again.layer()->isVisible());
        QVERIFY(!again.find<QCheckBox>("chkBackdrop")->isChecked());
        QVERIFY(near(again.layer()->sceneBoundingRect(), inches(0.02, 0.01, 2, 2.5)));
        QVERIFY(messages.shown.isEmpty());
    }

    // Each nudge is one step of the designer's undo, taken back and made
    // again in the store as on the sheet; being stored at once, nudges leave
    // nothing for Save.
    void nudgesAreStepsOfUndo()
    {
        Office office;
        RecordingMessages messages;
        QTemporaryDir dir;
        Screen s(office);
        s.openWithScan(dir);
        QVERIFY(!s.widget.undoStack()->canUndo());
        s.find<QPushButton>("cmdNudgeRight")->click();
        s.find<QPushButton>("cmdNudgeDown")->click();
        QVERIFY(!s.widget.hasUnsavedChanges());
        const auto storedAt = [&] {
            const auto stored = BackdropStore(office.db()).find(office.srNo);
            return stored ? QPointF(stored->placement.offsetX, stored->placement.offsetY) : QPointF(-1, -1);
        };
        const auto at = [](double x, double y) { return QPointF(x, y); };
        const struct
        {
            bool back;
            QPointF where;
        } steps[] = {{true, at(0.01, 0)}, {true, at(0, 0)}, {false, at(0.01, 0)}, {false, at(0.01, 0.01)}};
        for (const auto &step : steps) {
            step.back ? s.widget.undoStack()->undo() : s.widget.undoStack()->redo();
            QVERIFY2((storedAt() - step.where).manhattanLength() < 1e-9,
                     qPrintable(QStringLiteral("%1,%2").arg(storedAt().x()).arg(storedAt().y())));
            QVERIFY(near(s.layer()->sceneBoundingRect(), inches(step.where.x(), step.where.y(), 2, 2.5)));
            QVERIFY(!s.widget.hasUnsavedChanges());
        }
        // A field moved among the nudges is something to save, until it is
        // taken back.
        DesignerElement *field = s.widget.scene()->element("Name11");
        const QRectF before = field->geometry();
        field->setLeftTop(before.left() + 720, before.top());
        s.widget.undoStack()->push(new DesignerCommands::Place({{field, before, field->geometry()}},
                                                               DesignerCommands::Place::Kind::Drag));
        QVERIFY(s.widget.hasUnsavedChanges());
        s.find<QPushButton>("cmdNudgeLeft")->click();
        QVERIFY(s.widget.hasUnsavedChanges());
        s.widget.undoStack()->undo(); // the nudge
        QVERIFY(s.widget.hasUnsavedChanges());
        s.widget.undoStack()->undo(); // the field
        QCOMPARE(field->geometry(), before);
        QVERIFY(!s.widget.hasUnsavedChanges());
        QVERIFY(messages.shown.isEmpty());
    }

    // Save As gives the copy the scan: the image under the copy's own name,
    // the placement as it stands; the original keeps its own.
    void saveAsCopiesTheScan()
    {
        Office office;
        RecordingMessages messages;
        QTemporaryDir dir;
        Screen s(office);
        s.openWithScan(dir);
        s.find<QPushButton>("cmdNudgeDown")->click();
        s.find<QCheckBox>("chkBackdrop")->click();
        s.widget.saveAs();
        s.widget.saveAsBox()->name()->setText(QStringLiteral("SCANNED COPY"));
        s.widget.saveAsOk();
        QCOMPARE(messages.lastText(), QStringLiteral("Format Saved."));
        const auto copy = FormatStore(office.db()).findByName(QStringLiteral("SCANNED COPY"));
        QVERIFY(copy && copy->srNo != office.srNo);
        BackdropStore store(office.db());
        const auto original = store.find(office.srNo);
        const auto copied = store.find(copy->srNo);
        QVERIFY(original && copied);
        QCOMPARE(copied->image, QStringLiteral("Format%1.png").arg(copy->srNo));
        QCOMPARE(copied->placement, original->placement);
        QVERIFY(qAbs(copied->placement.offsetY - 0.01) < 1e-9);
        QVERIFY(!copied->shown);
        QCOMPARE(store.imageBytes(*copied), store.imageBytes(*original));
        QCOMPARE(original->image, QStringLiteral("Format%1.png").arg(office.srNo));
        // The copy is open now, with its scan.
        QCOMPARE(s.widget.serialNumber(), copy->srNo);
        QVERIFY(s.layer()->hasScan());
    }

    // Two points clicked on the scan and typed as their places on the paper
    // scale it: a scan of 150 dots to the inch that says 72, fed in a
    // quarter inch late, ends where the paper is.
    void twoPointsPlaceTheScan()
    {
        Office office;
        RecordingMessages messages;
        QTemporaryDir dir;
        Screen s(office);
        s.openWithScan(dir, {1275, 1650}, 72);
        s.find<QPushButton>("cmdBackdropPoints")->click();
        QVERIFY(s.widget.backdrop()->picking());
        // Paper point (1, 1) lies at pixel (150, 150 - 0.25 * 150).
        QTest::mouseClick(s.widget.view()->viewport(), Qt::LeftButton, {}, s.onScreen({150, 112.5}));
        auto *typed = s.find<QLineEdit>("txtBackdropPoint");
        QTRY_VERIFY(typed->isVisible());
        QTest::keyClicks(typed, "1, 1");
        QTest::keyClick(typed, Qt::Key_Return);
        QVERIFY(!typed->isVisible());
        // Paper point (4, 3) lies at pixel (600, 3 * 150 - 37.5).
        QTest::mouseClick(s.widget.view()->viewport(), Qt::LeftButton, {}, s.onScreen({600, 412.5}));
        QTRY_VERIFY(typed->isVisible());
        QTest::keyClicks(typed, "4, 3");
        QTest::keyClick(typed, Qt::Key_Return);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.lastText()));
        QVERIFY(!s.widget.backdrop()->picking());
        const BackdropPlacement placed = BackdropStore(office.db()).find(office.srNo)->placement;
        // A click lands on a whole pixel of the viewport, about a pixel and a
        // half of the scan: over two inches down that is 1 % of the scale.
        const double tolerance = 2.5;
        QVERIFY2(qAbs(placed.pixelsPerInchX - 150) < tolerance, qPrintable(QString::number(placed.pixelsPerInchX)));
        QVERIFY2(qAbs(placed.pixelsPerInchY - 150) < tolerance, qPrintable(QString::number(placed.pixelsPerInchY)));
        QVERIFY(qAbs(placed.offsetY - 0.25) < 0.02);
        QVERIFY(qAbs(placed.offsetX) < 0.02);
        QVERIFY(near(s.layer()->sceneBoundingRect(),
                     QRectF(Units::inchesToTwips(placed.offsetX), Units::inchesToTwips(placed.offsetY),
                            1275 * Units::TwipsPerInch / placed.pixelsPerInchX,
                            1650 * Units::TwipsPerInch / placed.pixelsPerInchY)));
    }

    // What cannot be a backdrop is refused with its reason, the format left
    // without one; points too close together are refused and change nothing.
    void refusals()
    {
        Office office;
        RecordingMessages messages;
        QTemporaryDir dir;
        Screen s(office);
        s.select(kName);
        QFile pdf(dir.filePath("form.pdf"));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
        pdf.close();
        s.widget.backdrop()->load(pdf.fileName());
        QVERIFY(messages.lastText().contains(QLatin1String("the PDF does not open")));
        QVERIFY(!BackdropStore(office.db()).find(office.srNo));
        QVERIFY(!s.layer()->hasScan());

        s.widget.backdrop()->load(scanFile(dir, "scan.png", {300, 300}, 100));
        const auto before = BackdropStore(office.db()).find(office.srNo);
        messages.clear();
        s.widget.backdrop()->startTwoPoints();
        s.widget.backdrop()->pointClicked({10, 10});
        s.widget.backdrop()->pointTyped("1, 1");
        s.widget.backdrop()->pointClicked({20, 290});
        s.widget.backdrop()->pointTyped("1.2, 4");
        QVERIFY2(messages.lastText().contains("apart"), qPrintable(messages.lastText()));
        QCOMPARE(BackdropStore(office.db()).find(office.srNo), before);
        QVERIFY(!s.widget.backdrop()->picking());
    }
};

QTEST_MAIN(TestDesignerBackdrop)
#include "tst_designerbackdrop.moc"
