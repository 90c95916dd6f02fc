// Times the designer view: opening the screen, selecting a 96-field format
// until the sheet is painted with every element in place, one frame of a
// drag (the element moved by a pixel and the view repainted), a drag
// released with its undo step recorded, and undo and redo. Prints the
// median, 95th percentile and mean of each.
//
//   bench_designer [ITERATIONS] [FOLDER]
//
// Runs on the offscreen platform when no display is set, which paints with
// the same raster engine as a desktop without GPU.

#include "core/app/OfficeSetup.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/formats/FieldCatalog.h"
#include "core/formats/FormatStore.h"
#include "ui/designer/DesignerElement.h"
#include "ui/designer/DesignerScene.h"
#include "ui/designer/DesignerScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

namespace {

const QString kFormat = QStringLiteral("BENCH ISSUE LTD");

Format sampleFormat()
{
    Format f;
    f.header.name = kFormat;
    f.header.topMargin = 0.5;
    f.header.leftMargin = 0.25;
    int i = 0;
    for (const FieldEntry &e : FieldCatalog::entries()) {
        FieldRow r;
        r.code = QString(e.code);
        r.left = Length::inches((i % 6) * 1.75 + 0.1);
        r.top = Length::inches((i / 6) * 0.9 + 0.3);
        r.width = Length::inches((i % 3) * 0.75);
        r.height = Length::inches(0.2);
        r.fontSize = 8 + i % 3;
        r.visible = i % 7 != 0;
        r.fontName = QStringLiteral("DejaVu Sans");
        f.rows.append(r);
        ++i;
    }
    return f;
}

struct Figures
{
    double median;
    double p95;
    double mean;
};

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)], mean};
}

std::vector<double> timed(int iterations, const std::function<void(int)> &work)
{
    std::vector<double> ms;
    ms.reserve(std::size_t(iterations));
    QElapsedTimer t;
    for (int i = 0; i < iterations; ++i) {
        t.start();
        work(i);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

void print(const char *what, const Figures &f, double targetMs)
{
    std::printf("  %-44s median %8.3f ms  p95 %8.3f ms  mean %8.3f ms  (target <= %.0f ms: %s)\n", what,
                f.median, f.p95, f.mean, targetMs, f.p95 <= targetMs ? "met" : "MISSED");
}

void mouse(QWidget *target, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, at, target->mapToGlobal(at),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 50;
    QTemporaryDir temporary;
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();

    try {
        OfficeSetup::init(dir);
        QSqlDatabase db = Database::open(QDir(dir).filePath(Database::DataFile), QStringLiteral("bench"));
        FormatStore(db).create(sampleFormat());

        std::unique_ptr<DesignerScreen> screen;
        const Figures open = figures(timed(std::max(1, iterations / 5), [&](int) {
            screen = std::make_unique<DesignerScreen>(db);
            screen->resize(1600, 1000);
            screen->show();
            QApplication::processEvents();
        }));

        QGraphicsView *view = screen->view();
        auto *name = screen->findChild<QComboBox *>(QStringLiteral("cmbFName"));
        auto *change = screen->findChild<QPushButton *>(QStringLiteral("cmdChange"));
        const Figures select = figures(timed(iterations, [&](int) {
            change->click();
            name->setEditText(kFormat);
            screen->selectFormat();
            view->viewport()->repaint();
        }));
        int placed = 0;
        for (const DesignerElement *e : screen->scene()->elements())
            placed += e->isVisible() && !e->geometry().topLeft().isNull() ? 1 : 0;

        // One drag: press on an element, then one frame per pixel moved.
        DesignerElement *element = screen->scene()->element(QStringLiteral("Name11"));
        element->setZValue(10);
        QWidget *viewport = view->viewport();
        QPoint at = view->mapFromScene(element->geometry().center());
        mouse(viewport, QEvent::MouseMove, at, Qt::NoButton);
        mouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
        const double startLeft = element->geometry().left();
        const int frames = iterations * 10;
        // As the view does it: only what the move made dirty is painted.
        const Figures drag = figures(timed(frames, [&](int i) {
            at += QPoint(i % 2 ? 1 : 0, i % 2 ? 0 : 1);
            mouse(viewport, QEvent::MouseMove, at, Qt::LeftButton);
            QApplication::processEvents();
        }));
        // The worst case: the whole viewport painted for every pixel.
        const Figures dragFull = figures(timed(frames, [&](int i) {
            at += QPoint(i % 2 ? -1 : 0, i % 2 ? 0 : -1);
            mouse(viewport, QEvent::MouseMove, at, Qt::LeftButton);
            viewport->repaint();
        }));
        mouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
        const double moved = element->geometry().left() - startLeft; // back where it started: 0

        // Undo records every drag as it is released; one frame of a drag
        // that ends in a step recorded, and undoing and redoing it.
        QUndoStack *undo = screen->undoStack();
        const int stepsBefore = undo->count();
        const Figures released = figures(timed(iterations, [&](int i) {
            const QPoint from = at;
            mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
            at += QPoint(i % 2 ? -3 : 3, 0);
            mouse(viewport, QEvent::MouseMove, at, Qt::LeftButton);
            mouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
            QApplication::processEvents();
        }));
        const int recorded = undo->count() - stepsBefore;
        const Figures undoRedo = figures(timed(iterations, [&](int i) {
            if (i % 2)
                undo->redo();
            else
                undo->undo();
            QApplication::processEvents();
        }));

        std::printf("designer view, %d iterations, platform %s, office in %s\n", iterations,
                    qPrintable(QGuiApplication::platformName()), qPrintable(dir));
        print("open the screen (build + show)", open, 1000);
        print("select a 96-field format (sheet painted)", select, 100);
        print("drag frame (move 1 px + repaint the dirty part)", drag, 8);
        print("drag frame (move 1 px + repaint all the view)", dragFull, 8);
        print("drag frame released (undo step recorded)", released, 8);
        print("undo or redo of a drag (dirty part painted)", undoRedo, 8);
        std::printf("  undo recording on: %d drags released, %d undo steps recorded\n", iterations, recorded);
        std::printf(
            "  %d elements placed; the dragged element ended %.0f twips from its start after %d frames\n",
            placed, moved, 2 * frames);
        screen.reset();
        db = QSqlDatabase();
        Database::close(QStringLiteral("bench"));
    } catch (const QuorvaneError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
