/*
 * Lets the format designer lay a scan of the blank paper form under the designer scene, and keeps
 * that scan's placement and visibility per format and office through BackdropStore. showFormat
 * picks the format and showStored puts the stored scan into the BackdropLayer. load attaches a new
 * file. Nudges, the Show box and the two-point fit all persist through store(), which moves the
 * layer only after the store has accepted the placement. Two-point scaling is a small state
 * machine in m_step (FirstClick, FirstTyped, SecondClick, SecondTyped), fed by the viewport's
 * event filter and the point box. Nudges go on the designer's undo stack as NudgeStep commands.
 */
#include "ui/designer/BackdropController.h"

#include "core/common/QuorvaneError.h"
#include "core/formats/BackdropStore.h"
#include "core/formats/FormatStore.h"
#include "core/printing/FormPrintJob.h"
#include "core/printing/FormProof.h"
#include "core/printing/PaperMemory.h"
#include "core/printing/PrintMessages.h"
#include "core/printing/PrinterCalibration.h"
#include "ui/app/MessageService.h"
#include "ui/designer/BackdropLayer.h"
#include "ui/designer/DesignerScene.h"
#include "ui/printing/FormOutput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QUndoCommand>
#include <QUndoStack>

#include <functional>

namespace {

// A proof asks nothing the clerk could answer wrong on plain paper.
class ProofQuestions : public FormPrintJob::Questions
{
public:
    // A quantity question is answered yes without asking, so the proof always goes ahead.
    bool printWithoutQuantity(int) override { return true; }
    // Fields off the paper are the one question still put to the user.
    bool printOffPaper(const QStringList &captions) override
    {
        return messages().ask(PrintMessages::offPaper(captions));
    }
    // A saving failure is passed over without a message.
    void savingStopped(const QuorvaneError &) override {}
};

} // namespace

// The controller is a child of the same parent widget that receives the control row below, so both
// belong to that widget's tree.
BackdropController::BackdropController(QSqlDatabase db, DesignerScene *scene, QGraphicsView *view, QWidget *parent)
    : QObject(parent)
    , m_db(std::move(db))
    , m_office(BackdropStore::officeOf(m_db))
    , m_scene(scene)
    , m_view(view)
    , m_layer(new BackdropLayer(scene->sheet()))
{
    m_controls = new QWidget(parent);
    m_controls->setObjectName(QStringLiteral("fraBackdrop"));
    auto *row = new QHBoxLayout(m_controls);
    row->setContentsMargins(6, 0, 6, 0);
    m_load = new QPushButton(tr("Backdrop…"), m_controls);
    m_load->setObjectName(QStringLiteral("cmdBackdrop"));
    m_load->setToolTip(tr("Lay a scan of the blank form (PNG, JPEG or a page of a PDF) under the fields; it "
                          "is never printed."));
    connect(m_load, &QPushButton::clicked, this, &BackdropController::chooseFile);
    row->addWidget(m_load);
    m_show = new QCheckBox(tr("Show"), m_controls);
    m_show->setObjectName(QStringLiteral("chkBackdrop"));
    m_show->setChecked(true);
    connect(m_show, &QCheckBox::toggled, this, &BackdropController::setShown);
    row->addWidget(m_show);
    // Each arrow's unit direction. A click multiplies it by Nudge, or by BigNudge while Shift is
    // held, so Left moves the scan by (-step, 0).
    const struct
    {
        const char *name;
        QStyle::StandardPixmap icon;
        double across;
        double down;
    } arrows[] = {{"cmdNudgeLeft", QStyle::SP_ArrowLeft, -1, 0},
                  {"cmdNudgeUp", QStyle::SP_ArrowUp, 0, -1},
                  {"cmdNudgeDown", QStyle::SP_ArrowDown, 0, 1},
                  {"cmdNudgeRight", QStyle::SP_ArrowRight, 1, 0}};
    for (const auto &a : arrows) {
        auto *button = new QPushButton(m_controls->style()->standardIcon(a.icon), QString(), m_controls);
        button->setObjectName(QLatin1String(a.name));
        button->setToolTip(tr("Move the scan a hundredth of an inch; with Shift a tenth."));
        // Holding an arrow repeats clicks, and each repeat is its own nudge and its own undo step.
        button->setAutoRepeat(true);
        button->setFixedWidth(button->sizeHint().height() + 4);
        // With only Tab focus, a click leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::TabFocus);
        // `a` is captured by value because the table is local to the constructor and would be gone
        // by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, a] {
            const double step = QApplication::keyboardModifiers() & Qt::ShiftModifier ? BigNudge : Nudge;
            nudge(a.across * step, a.down * step);
        });
        row->addWidget(button);
        m_nudges << button;
    }
    m_twoPoints = new QPushButton(tr("Two Points…"), m_controls);
    m_twoPoints->setObjectName(QStringLiteral("cmdBackdropPoints"));
    m_twoPoints->setToolTip(tr("Scale the scan by two points whose places on the paper you know."));
    connect(m_twoPoints, &QPushButton::clicked, this, &BackdropController::startTwoPoints);
    row->addWidget(m_twoPoints);
    m_point = new QLineEdit(m_controls);
    m_point->setObjectName(QStringLiteral("txtBackdropPoint"));
    m_point->setPlaceholderText(tr("across, down"));
    // The width fits the widest expected entry, two numbers with two decimals.
    m_point->setFixedWidth(m_point->fontMetrics().horizontalAdvance(QStringLiteral("0000.00, 0000.00")));
    // The box shows only in the typed steps of a two-point fit, as updateControls decides.
    m_point->setVisible(false);
    connect(m_point, &QLineEdit::returnPressed, this, [this] { pointTyped(m_point->text()); });
    row->addWidget(m_point);
    m_status = new QLabel(m_controls);
    m_status->setObjectName(QStringLiteral("lblBackdrop"));
    row->addWidget(m_status, 1);
    m_proof = new QPushButton(tr("Print Proof"), m_controls);
    m_proof->setObjectName(QStringLiteral("cmdProof"));
    m_proof->setToolTip(tr("The first client's form on plain paper, each field's box outlined, over the scan: "
                           "hold it against a real form to the light. It prints the format as saved."));
    connect(m_proof, &QPushButton::clicked, this, &BackdropController::printProof);
    row->addWidget(m_proof);

    // Clicks on the view are watched here so they can be taken as points while picking.
    m_view->viewport()->installEventFilter(this);
    updateControls();
}

BackdropController::~BackdropController() = default;

void BackdropController::showFormat(std::optional<int> srNo)
{
    // Nothing to do when the format is the same and the layer's scan agrees with the store. A
    // differing answer, such as a scan attached meanwhile, still reloads. Two empty formats also
    // return early.
    if (srNo == m_srNo && (!srNo || m_layer->hasScan() == BackdropStore(m_db, m_office).find(*srNo).has_value()))
        return;
    // Picking stops before the layer is cleared, since any clicked pixels belong to the old scan.
    stopPicking();
    m_srNo = srNo;
    m_layer->clear();
    say({});
    showStored();
    updateControls();
}

void BackdropController::showStored()
{
    if (!m_srNo)
        return;
    try {
        const BackdropStore store(m_db, m_office);
        const std::optional<Backdrop> backdrop = store.find(*m_srNo);
        // A format without a backdrop leaves the layer empty and says nothing.
        if (!backdrop)
            return;
        const QImage scan = store.image(*backdrop);
        // A stored backdrop whose image cannot be read is reported, and the layer stays empty.
        if (scan.isNull()) {
            say(tr("The scan of this format is missing from the Backdrops folder."));
            return;
        }
        m_shown = backdrop->shown;
        m_layer->setScan(scan, backdrop->placement);
        m_layer->setVisible(m_shown);
        // Blocks the toggled signal so that setting the box does not run setShown and store the
        // placement again.
        const QSignalBlocker quiet(m_show);
        m_show->setChecked(m_shown);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("backdrop_load"), error);
    }
}

void BackdropController::updateControls()
{
    const bool stored = m_srNo.has_value();
    const bool scan = m_layer->hasScan();
    // Loading and the proof need a stored format; while picking, only the two-point button (as
    // Cancel) and the point box stay in use.
    m_load->setEnabled(stored && !picking());
    m_show->setEnabled(scan);
    for (QPushButton *button : std::as_const(m_nudges))
        button->setEnabled(scan && !picking());
    m_twoPoints->setEnabled(scan);
    m_twoPoints->setText(picking() ? tr("Cancel Points") : tr("Two Points…"));
    m_proof->setEnabled(stored && !picking());
    m_point->setVisible(m_step == Step::FirstTyped || m_step == Step::SecondTyped);
}

void BackdropController::say(const QString &text)
{
    m_status->setText(text);
}

void BackdropController::chooseFile()
{
    // Starts in the pictures folder, or in the home folder when that location is not a directory.
    QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!QFileInfo(start).isDir())
        start = QDir::homePath();
    const QString path = QFileDialog::getOpenFileName(
        m_controls, tr("Backdrop"), start,
        tr("Scans (*.png *.jpg *.jpeg *.pdf *.PNG *.JPG *.JPEG *.PDF);;All files (*)"));
    if (path.isEmpty())
        return;
    int page = 0;
    try {
        const int pages = BackdropScan::pdfPageCount(path);
        // For a document of several pages the dialog counts from 1 and the scan from 0, so
        // choosing page 3 reads page 2. A count of one or less keeps page 0.
        if (pages > 1) {
            bool chosen = false;
            page =
                QInputDialog::getInt(m_controls, tr("Backdrop"), tr("Page of the PDF (1 to %1):").arg(pages),
                                     1, 1, pages, 1, &chosen) -
                1;
            // Cancelling the page dialog loads nothing.
            if (!chosen)
                return;
        }
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("backdrop_load"), error);
        return;
    }
    load(path, page);
}

void BackdropController::load(const QString &path, int pdfPage)
{
    // A scan can only be attached to a format that has a number.
    if (!m_srNo)
        return;
    try {
        const BackdropScan scan = BackdropScan::read(path, pdfPage);
        std::optional<BackdropPlacement> placement = BackdropFit::fromResolution(scan.dotsPerInchX, scan.dotsPerInchY);
        QString notice;
        // Without a resolution in the file, the scale is guessed from the width divided by 8.5,
        // with zero offsets: a scan 1700 pixels wide gives 200. NoResolution tells the user it is
        // a guess.
        if (!placement) {
            const double guess = scan.size.width() / 8.5;
            placement = BackdropPlacement{0, 0, guess, guess};
            notice = NoResolution;
        }
        // A new scan is always stored as shown, and the layer is cleared and refilled from the
        // store so it shows exactly what was stored.
        BackdropStore(m_db, m_office).attach(*m_srNo, scan, *placement, true);
        m_shown = true;
        m_layer->clear();
        showStored();
        // Set after showStored, so the notice (empty when the resolution was read) is what remains
        // in the status line.
        say(notice);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("backdrop_load"), error);
    }
    // Runs on failure too, so the controls match whatever the layer now holds.
    updateControls();
}

// Dereferences m_srNo: move and setShown check it first, and pointTyped runs only while picking,
// which needs a loaded scan.
void BackdropController::store(const BackdropPlacement &placement)
{
    try {
        BackdropStore(m_db, m_office).place(*m_srNo, placement, m_shown);
        // The layer moves only after the store succeeds, so the view never shows a placement that
        // was refused.
        m_layer->setPlacement(placement);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("backdrop_place"), error);
    }
}

namespace {

// A nudge of the scan, taken back by the opposite nudge: a step back then
// moves the scan as it now lies, whatever was done to it in between. It is
// recorded once made, so the first redo does nothing.
class NudgeStep : public QUndoCommand
{
public:
    // Holds a relative move, not an absolute placement, so undo and redo work on the scan wherever
    // it lies.
    NudgeStep(std::function<void(double, double)> move, double across, double down)
        : QUndoCommand(QObject::tr("Nudge Scan"))
        , m_move(std::move(move))
        , m_across(across)
        , m_down(down)
    {}

    void undo() override { m_move(-m_across, -m_down); }
    void redo() override
    {
        // The move was already made before the push, so the redo that QUndoStack::push runs is
        // skipped once.
        if (!m_recorded)
            m_move(m_across, m_down);
        m_recorded = false;
    }

private:
    std::function<void(double, double)> m_move;
    double m_across;
    double m_down;
    bool m_recorded = true;
};

} // namespace

// Adds to the current offsets: an offset of 1.25 moved by -0.10 shows "Scan at 1.15, …". Returns
// false when there is no format or scan, so nudge records nothing.
bool BackdropController::move(double acrossInches, double downInches)
{
    if (!m_srNo || !m_layer->hasScan())
        return false;
    BackdropPlacement placement = m_layer->placement();
    placement.offsetX += acrossInches;
    placement.offsetY += downInches;
    store(placement);
    say(tr("Scan at %1, %2 in").arg(placement.offsetX, 0, 'f', 2).arg(placement.offsetY, 0, 'f', 2));
    return true;
}

void BackdropController::setUndoStack(QUndoStack *undo)
{
    m_undo = undo;
    // A nudge is stored at once, made or taken back: steps that are only
    // nudges between the saved state and now leave nothing for Save to do.
    connect(m_undo, &QUndoStack::indexChanged, this, [this](int index) {
        // A clean index of -1 means the stack has no reachable clean state, and an equal index is
        // already clean.
        const int clean = m_undo->cleanIndex();
        if (clean < 0 || index == clean)
            return;
        // Checks the commands between the clean index and now: a clean index of 3 and an index of
        // 5 check commands 3 and 4. If every one of them is a nudge, the stack is marked clean.
        for (int i = std::min(index, clean); i < std::max(index, clean); ++i) {
            if (!dynamic_cast<const NudgeStep *>(m_undo->command(i)))
                return;
        }
        m_undo->setClean();
    });
}

void BackdropController::nudge(double acrossInches, double downInches)
{
    // Only a move that was actually made goes on the stack; without an undo stack the nudge is
    // still stored.
    if (!move(acrossInches, downInches) || !m_undo)
        return;
    m_undo->push(
        new NudgeStep([this](double across, double down) { move(across, down); }, acrossInches, downInches));
}

void BackdropController::setShown(bool shown)
{
    if (!m_srNo || !m_layer->hasScan())
        return;
    m_shown = shown;
    m_layer->setVisible(shown);
    // Stores the unchanged placement so that the new shown flag is saved with it.
    store(m_layer->placement());
}

void BackdropController::startTwoPoints()
{
    // The same button cancels a pick in progress.
    if (picking()) {
        stopPicking();
        return;
    }
    if (!m_layer->hasScan())
        return;
    // The scan is shown while picking even if it is hidden; stopPicking restores the stored
    // choice.
    m_layer->setVisible(true);
    m_step = Step::FirstClick;
    m_view->viewport()->setCursor(Qt::CrossCursor);
    say(ClickFirst);
    updateControls();
}

void BackdropController::stopPicking()
{
    if (!picking())
        return;
    m_step = Step::None;
    m_view->viewport()->unsetCursor();
    m_layer->setVisible(m_shown);
    m_point->clear();
    say({});
    updateControls();
}

void BackdropController::pointClicked(const QPointF &pixel)
{
    if (m_step != Step::FirstClick && m_step != Step::SecondClick)
        return;
    // Pixels are in scan coordinates, so a click beside the scan is refused and the same step is
    // asked for again.
    if (!m_layer->boundingRect().contains(pixel)) {
        say(tr("That is off the scan. ") + (m_step == Step::FirstClick ? ClickFirst : ClickSecond));
        return;
    }
    if (m_step == Step::FirstClick) {
        m_points.pixel1 = pixel;
        m_step = Step::FirstTyped;
    } else {
        m_points.pixel2 = pixel;
        m_step = Step::SecondTyped;
    }
    say(TypeWhere);
    updateControls();
    m_point->clear();
    // The next input is the paper position of that pixel, typed into the point box.
    m_point->setFocus();
}

void BackdropController::pointTyped(const QString &text)
{
    if (m_step != Step::FirstTyped && m_step != Step::SecondTyped)
        return;
    const std::optional<QPointF> paper = PrinterCalibration::parsePoint(text);
    // An unreadable entry keeps the current step, so the user can type again.
    if (!paper) {
        messages().error(tr("\"%1\" is not a place on the paper: type inches across and down, as 1, 1.5.")
                             .arg(text));
        m_point->setFocus();
        return;
    }
    if (m_step == Step::FirstTyped) {
        m_points.paper1 = *paper;
        m_step = Step::SecondClick;
        m_point->clear();
        say(ClickSecond);
        updateControls();
        return;
    }
    m_points.paper2 = *paper;
    const BackdropFit::Outcome outcome = BackdropFit::fromTwoPoints(m_points);
    // Picking ends before the outcome is handled, so a refused fit also returns to the normal
    // state.
    stopPicking();
    if (!outcome.placement) {
        messages().error(outcome.refusal);
        return;
    }
    store(*outcome.placement);
    say(tr("Scan laid at %1 × %2 pixels to the inch.")
            .arg(outcome.placement->pixelsPerInchX, 0, 'f', 1)
            .arg(outcome.placement->pixelsPerInchY, 0, 'f', 1));
}

bool BackdropController::eventFilter(QObject *watched, QEvent *event)
{
    // Only left presses during a click step are taken; everything else reaches the scene as usual.
    if (watched == m_view->viewport() && (m_step == Step::FirstClick || m_step == Step::SecondClick) &&
        event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Maps the viewport position to the scene, and then to a pixel of the scan.
            pointClicked(m_layer->pixelAt(m_view->mapToScene(mouse->position().toPoint())));
            return true; // not a press on a field under it
        }
    }
    return QObject::eventFilter(watched, event);
}

void BackdropController::printProof()
{
    if (!m_srNo)
        return;
    try {
        // The proof prints the first client found, with today's date, and saves no print details.
        const std::optional<int> client = FormProof::firstClient(m_db);
        if (!client) {
            messages().error(PrintMessages::NoClientSelected);
            return;
        }
        FormPrintJob::Request request;
        request.proof = true;
        request.saveDetails = false;
        request.run.srNos = {*client};
        request.run.date = QDate::currentDate();
        request.run.printMode = m_printMode;
        request.format = *m_srNo;
        // Uses the paper remembered for this office under the format's name, when the format has a
        // header.
        if (const auto header = FormatStore(m_db).header(*m_srNo))
            request.run.paperName = PaperMemory::recall(m_office, header->name);
        ProofQuestions questions;
        FormOutput::Printer printer(false, m_office);
        FormPrintJob::run(m_db, m_office, request, questions, printer);
    } catch (const QuorvaneError &error) {
        // A failure becomes either a plain notice or an error, as PrintMessages decides.
        const PrintMessages::Notice notice = PrintMessages::forFailure(error, QString());
        if (notice.plain)
            messages().plain(notice.text);
        else
            messages().error(notice.text);
    }
}
