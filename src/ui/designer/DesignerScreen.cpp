/*
 * Lets the user pick a format by name, lay out its fields on a zoomable sheet with rulers, and
 * save it. Construction builds the toolbar, header, legend, the sheet area (rulers, view and the
 * screen's own scroll bars), one element for each designer field in the catalog, the backdrop
 * controls and the keyboard shortcuts. Scroll values in twips decide which part of the scene the
 * view shows, and the rulers move by the same offset. Scene signals feed the rulers, the status
 * line, the undo stack and the formatting box. The state (NothingSelected, AddNew or Edit) decides
 * which controls work and whether the sheet shows. Unsaved changes are tracked through the undo
 * stack's clean state plus m_headerTyped.
 */
#include "ui/designer/DesignerScreen.h"

#include "core/app/Session.h"
#include "core/common/Length.h"
#include "core/common/QuorvaneError.h"
#include "core/formats/FieldCatalog.h"
#include "core/formats/FieldValues.h"
#include "core/formats/PaperLimits.h"
#include "ruler/Graduon.h"
#include "ui/app/FontList.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ModeLabel.h"
#include "ui/app/ScreenToolBar.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/SelectAllOnEntry.h"
#include "ui/app/Twips.h"
#include "ui/app/UpperCaseTyping.h"
#include "ui/designer/BackdropController.h"
#include "ui/designer/DesignerCommands.h"
#include "ui/designer/DesignerElement.h"
#include "ui/designer/DesignerScene.h"
#include "ui/designer/ElementLayout.h"
#include "ui/designer/ElementLook.h"
#include "ui/designer/ElementRows.h"
#include "ui/designer/FormattingBox.h"
#include "ui/formats/FormatHeaderPanel.h"
#include "ui/formats/SaveAsBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

// SaveChangesQuestion takes the trimmed format name for %1 in settleUnsaved.
const QString DesignerScreen::Caption = QStringLiteral("Designer View");
const QString DesignerScreen::Heading = QStringLiteral("DESIGNER VIEW- FORM POSITION SETTINGS");
const QString DesignerScreen::NewRecordText = QStringLiteral("You Are Entering Already New Record!");
const QString DesignerScreen::FontForAllText = QStringLiteral("Font changed successfully to all controls.");
const QString DesignerScreen::SaveChangesQuestion = QStringLiteral("Save changes to %1?");

namespace {

const QString kZero = QStringLiteral("0");
// The rulers' depth across their scale.
constexpr int kRulerDepthTwips = 330;
// Scroll ranges and steps of the sheet, in twips, at life size.
constexpr int kHorizontalRange = 10000;
constexpr int kVerticalRange = 20000;
constexpr int kSmallStep = 200;
// Page steps are how far a click in a scroll bar's trough moves the sheet; the ranges above are
// only minimums that updateViewport widens.
constexpr int kHorizontalPage = 10000;
constexpr int kVerticalPage = 22000;
// setZoom clamps to these bounds. Each step multiplies or divides by 1.25, for example 1.0, then
// 1.25, then 1.5625. At 0.1, zooming out further changes nothing.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 4.0;
constexpr double kZoomStep = 1.25;

// Pixels to the twip at life size on `widget`'s screen, from a whole inch's
// pixels as the rulers count them.
double pixelsPerTwip(const QWidget *widget)
{
    // Divides the pixels of one inch by the twips in an inch. For example, a screen counting 96
    // pixels to the inch gives 96 / 1440, about 0.0667 pixels per twip.
    const double inch = Length::inches(1).inTwips();
    return Twips::toPixelsX(inch, widget) / inch;
}

QString inchesText(double twips)
{
    // Shows two decimals of the value FieldValues::storedInches gives for the twips.
    return QString::number(FieldValues::storedInches(twips), 'f', 2);
}

const FieldRow *rowOf(const QList<FieldRow> &rows, const QString &code)
{
    // This is a linear, case-blind search. The pointer it returns points into rows, so the caller
    // must keep that list alive while using it.
    for (const FieldRow &r : rows) {
        if (r.code.compare(code, Qt::CaseInsensitive) == 0)
            return &r;
    }
    return nullptr;
}

} // namespace

DesignerScreen::DesignerScreen(QSqlDatabase db, QWidget *parent)
    : QWidget(parent)
    , m_store(db)
    , m_rules(m_store)
{
    setObjectName(QStringLiteral("frmDesigner"));
    setWindowTitle(Caption);
    setProperty("openMaximized", true);
    // The order matters: buildLayout creates m_scene and m_view, which the backdrop controller is
    // then given.
    buildLayout();
    buildElements();
    m_backdrop = new BackdropController(db, m_scene, m_view, this);
    m_backdrop->setUndoStack(m_undo);
    auto *column = static_cast<QVBoxLayout *>(layout());
    // Inserting at the sheet area's index puts the backdrop controls just above the sheet and
    // pushes the sheet down.
    column->insertWidget(column->indexOf(m_sheetArea), m_backdrop->controls());
    wireKeyboard();

    // A failure here is shown by the caller and the screen does not open.
    fillFormatList();
    m_name->setEditText(QString());
    showNextSerialNumber();
    // The sheet stays hidden, and Save, Save As and Delete stay disabled, until a format is
    // selected.
    setState(State::NothingSelected);
    setFocusProxy(m_name);
}

DesignerScreen::~DesignerScreen() = default;

QWidget *DesignerScreen::create(MainWindow &main)
{
    // A QuorvaneError thrown anywhere in construction is reported under "Form_load", and no screen
    // is returned.
    try {
        auto *screen = new DesignerScreen(main.session().mainDb());
        screen->setWindowIcon(main.windowIcon());
        screen->backdrop()->setPrintMode(main.session().printMode());
        return screen;
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("Form_load"), error);
        return nullptr;
    }
}

void DesignerScreen::buildLayout()
{
    Look::paint(this, Look::Background);
    resize(Twips::toPixelsX(17400, this), Twips::toPixelsY(11000, this));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Twips::toPixelsY(45, this));
    // The undo stack must exist before the undo and redo buttons are connected to it below.
    m_undo = new QUndoStack(this);
    ScreenToolBar::Options narrow;
    narrow.minimumWidthTwips = 780;
    m_toolBar = ScreenToolBar::create(
        this, QStringLiteral("Toolbar1"),
        {
            {"cmdSave", tr("&Save"), QStyle::SP_DialogSaveButton, [this] { save(); }},
            {"cmdSaveAs", tr("Save &As"), QStyle::SP_FileDialogNewFolder, [this] { saveAs(); }},
            {"cmdDelete", tr("&Delete"), QStyle::SP_TrashIcon, [this] { deleteFormat(); }},
            {"cmdUndo", tr("Undo"), QStyle::SP_ArrowBack, [this] { undoStep(true); }},
            {"cmdRedo", tr("Redo"), QStyle::SP_ArrowForward, [this] { undoStep(false); }},
            {"cmdAlignLeft", tr("Align Lefts"), QStyle::SP_ArrowLeft, [this] { align(Qt::AlignLeft); }},
            {"cmdAlignTop", tr("Align Tops"), QStyle::SP_ArrowUp, [this] { align(Qt::AlignTop); }},
            {"cmdZoomOut", tr("Zoom Out"), QStyle::SP_TitleBarMinButton, [this] { setZoom(m_zoom / kZoomStep); }},
            {"cmdZoomIn", tr("Zoom In"), QStyle::SP_TitleBarMaxButton, [this] { setZoom(m_zoom * kZoomStep); }},
            {"cmdFitPage", tr("Fit Page"), QStyle::SP_TitleBarNormalButton, [this] { fit(false); }},
            {"cmdFitWidth", tr("Fit Width"), QStyle::SP_ToolBarHorizontalExtensionButton, [this] { fit(true); }},
            {"cmdExit", tr("E&xit"), QStyle::SP_DialogCloseButton, [this] { ScreenWindow::close(this); }},
        },
        narrow);
    m_zoomLabel = new QLabel(QStringLiteral("100%"), m_toolBar);
    m_zoomLabel->setObjectName(QStringLiteral("lblZoom"));
    m_zoomLabel->setToolTip(tr("Zoom"));
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    m_zoomLabel->setMinimumWidth(Twips::toPixelsX(700, this));
    // Finds the action whose widget is the Fit Page button, and puts the zoom label just before
    // it.
    for (QAction *action : m_toolBar->actions()) {
        if (m_toolBar->widgetForAction(action) == ScreenToolBar::button(m_toolBar, "cmdFitPage")) {
            m_toolBar->insertWidget(action, m_zoomLabel);
            break;
        }
    }
    auto *undoButton = ScreenToolBar::button(m_toolBar, "cmdUndo");
    auto *redoButton = ScreenToolBar::button(m_toolBar, "cmdRedo");
    // The stack only signals changes, so the buttons need their starting state set here.
    undoButton->setEnabled(false);
    redoButton->setEnabled(false);
    connect(m_undo, &QUndoStack::canUndoChanged, undoButton, &QWidget::setEnabled);
    connect(m_undo, &QUndoStack::canRedoChanged, redoButton, &QWidget::setEnabled);
    layout->addWidget(m_toolBar);
    layout->addWidget(buildHeader());
    layout->addWidget(buildLegend());
    layout->addWidget(buildSheetArea(), 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setIndent(Twips::toPixelsX(90, this));
    layout->addWidget(m_status);

    m_formatBox = new FormattingBox(this);
    connect(m_formatBox, &FormattingBox::okPressed, this, &DesignerScreen::formattingOk);
    connect(m_formatBox, &FormattingBox::cancelPressed, this, &DesignerScreen::closeFormatting);
    connect(m_formatBox, &OverlayBox::escapePressed, this, &DesignerScreen::closeFormatting);
    connect(m_formatBox, &FormattingBox::fontForAllPressed, this, &DesignerScreen::fontForAll);

    // This comes last because it needs m_header, which buildHeader created.
    m_saving = new FormatSaving(*this, m_rules, m_store, *m_header, FormatEditing::NoneSelectedText, this);
}

QWidget *DesignerScreen::buildHeader()
{
    FormatHeaderPanel::Options options;
    options.heading = Heading;
    options.amountCaption = tr("Amount :");
    options.selectButtons = true;
    options.boxWidthTwips = 700;
    options.valueWidthTwips = 1000;
    options.bottomMarginTwips = 60;
    m_header = new FormatHeaderPanel(options, this);
    m_name = m_header->nameBox();
    m_select = m_header->selectButton();
    m_change = m_header->changeButton();
    m_top = m_header->topBox();
    m_left = m_header->leftBox();
    m_quantity = m_header->quantityBox();
    m_amount = m_header->amountBox();
    m_mode = m_header->modeLabel();
    connect(m_select, &QPushButton::clicked, this, &DesignerScreen::selectFormat);
    connect(m_change, &QPushButton::clicked, this, &DesignerScreen::change);
    return m_header;
}

QWidget *DesignerScreen::buildLegend()
{
    auto *legend = new QWidget(this);
    legend->setObjectName(QStringLiteral("fraLegend"));
    auto *row = new QHBoxLayout(legend);
    row->setContentsMargins(Twips::toPixelsX(90, this), 0, 0, 0);
    // Each call adds a framed colour swatch, its caption and a gap after them.
    auto sample = [&](const QString &name, const QString &text, const QColor &back, const QColor &ink) {
        auto *swatch = new QLabel(legend);
        swatch->setObjectName(name);
        swatch->setFixedSize(Twips::toPixelsX(600, this), Twips::toPixelsY(240, this));
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::WindowText, ink);
        swatch->setPalette(p);
        row->addWidget(swatch);
        // The caption keeps its doubled ampersand, which shows as one.
        auto *label = new QLabel(text, legend);
        label->setTextFormat(Qt::PlainText);
        label->setText(QString(text).replace(QLatin1String("&&"), QLatin1String("&")));
        row->addWidget(label);
        row->addSpacing(Twips::toPixelsX(360, this));
    };
    sample(QStringLiteral("lblZeroWidth"), tr("Zero Width Label"), ElementLook::ZeroWidth, Qt::black);
    sample(QStringLiteral("lblVisibleFalse"), tr("Visible False"), ElementLook::Hidden, Qt::white);
    sample(QStringLiteral("lblZeroHidden"), tr("Zero Width && Visible False"), ElementLook::ZeroWidth,
           Qt::white);
    row->addStretch();
    return legend;
}

QWidget *DesignerScreen::buildSheetArea()
{
    m_sheetArea = new QWidget(this);
    auto *grid = new QGridLayout(m_sheetArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The rulers' depth converted to pixels, one value for each axis.
    const int depthX = Twips::toPixelsX(kRulerDepthTwips, this);
    const int depthY = Twips::toPixelsY(kRulerDepthTwips, this);

    // Each ruler lies inside a strip that clips it; scrolling moves the ruler
    // inside its strip by as much as the sheet moves in the view.
    m_rulerStripH = new QWidget(m_sheetArea);
    m_rulerStripH->setFixedHeight(depthY);
    m_rulerStripV = new QWidget(m_sheetArea);
    m_rulerStripV->setFixedWidth(depthX);
    auto setUp = [](Graduon *ruler) {
        ruler->setRulerMode(1);
        ruler->setBorderStyle(4);
        ruler->setBackColor(Look::Frame);
    };
    m_rulerH = new Graduon(m_rulerStripH);
    m_rulerH->setObjectName(QStringLiteral("rulerH"));
    m_rulerH->resize(Twips::toPixelsX(DesignerScene::SheetWidth, this), depthY);
    setUp(m_rulerH);
    m_rulerV = new Graduon(m_rulerStripV);
    m_rulerV->setObjectName(QStringLiteral("rulerV"));
    m_rulerV->resize(Twips::toPixelsX(DesignerScene::SheetHeight, this), depthX);
    m_rulerV->setOrientation(1);
    setUp(m_rulerV);
    // sizeRulers replaces the lengths given above with the sheet's length at the current zoom.
    sizeRulers();

    m_scene = new DesignerScene(this);
    m_view = new QGraphicsView(m_scene, m_sheetArea);
    m_view->setObjectName(QStringLiteral("gvSheet"));
    m_view->setFrameShape(QFrame::NoFrame);
    // The view's own scroll bars are off because m_hScroll and m_vScroll drive the scene rect.
    // With no anchors, zooming and resizing leave the view's placement to updateViewport alone.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setTransformationAnchor(QGraphicsView::NoAnchor);
    m_view->setResizeAnchor(QGraphicsView::NoAnchor);
    m_view->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    m_view->setOptimizationFlags(QGraphicsView::DontSavePainterState);
    // The filter catches wheel turns and viewport resizes.
    m_view->viewport()->installEventFilter(this);

    m_hScroll = new QScrollBar(Qt::Horizontal, m_sheetArea);
    m_hScroll->setObjectName(QStringLiteral("HScroll1"));
    m_vScroll = new QScrollBar(Qt::Vertical, m_sheetArea);
    m_vScroll->setObjectName(QStringLiteral("VScroll1"));
    m_hScroll->setSingleStep(kSmallStep);
    m_hScroll->setPageStep(kHorizontalPage);
    m_vScroll->setSingleStep(kSmallStep);
    m_vScroll->setPageStep(kVerticalPage);
    connect(m_hScroll, &QScrollBar::valueChanged, this, &DesignerScreen::updateViewport);
    connect(m_vScroll, &QScrollBar::valueChanged, this, &DesignerScreen::updateViewport);

    grid->addWidget(m_rulerStripH, 0, 1);
    grid->addWidget(m_rulerStripV, 1, 0);
    grid->addWidget(m_view, 1, 1);
    grid->addWidget(m_vScroll, 1, 2);
    grid->addWidget(m_hScroll, 2, 1);

    connect(m_scene, &DesignerScene::focusedElementShown, this, &DesignerScreen::showFocusedOnRulers);
    connect(m_scene, &DesignerScene::bareSheetHovered, this, &DesignerScreen::showBareSheetOnRulers);
    // Live geometry changes update the rulers and status line only for the focused element.
    connect(m_scene, &DesignerScene::elementGeometryChanged, this, [this](DesignerElement *element) {
        if (element == m_scene->focusedElement()) {
            showFocusedOnRulers();
            showStatus(element);
        }
    });
    connect(m_scene, &DesignerScene::elementGeometryFinished, this, &DesignerScreen::showStatus);
    // Each finished placement becomes one undo step. Nudges and drags are told apart by the
    // command's kind.
    connect(m_scene, &DesignerScene::elementsPlaced, this,
            [this](const QList<DesignerElement::Move> &moves, bool nudged) {
                using DesignerCommands::Place;
                m_undo->push(new Place(moves, nudged ? Place::Kind::Nudge : Place::Kind::Drag));
            });
    m_edgeTimer = new QTimer(this);
    // While a drag rests at an edge, the sheet scrolls one small step every 40 ms.
    m_edgeTimer->setInterval(40);
    connect(m_edgeTimer, &QTimer::timeout, this, &DesignerScreen::edgeScrollStep);
    connect(m_scene, &DesignerScene::dragging, this, &DesignerScreen::scrollNearEdge);
    connect(m_scene, &DesignerScene::draggingDone, m_edgeTimer, &QTimer::stop);
    connect(m_scene, &DesignerScene::focusedElementChanged, this, &DesignerScreen::showStatus);
    connect(m_scene, &DesignerScene::formattingRequested, this, &DesignerScreen::openFormatting);
    return m_sheetArea;
}

void DesignerScreen::buildElements()
{
    const QFont standard = QApplication::font();
    const QColor face = palette().color(QPalette::Button);
    int index = 0;
    for (const FieldEntry &entry : FieldCatalog::entries()) {
        // Catalog entries that are not in the designer get no element.
        if (!entry.inDesigner())
            continue;
        auto *element = new DesignerElement(QString(entry.code), QString(entry.designerName),
                                            QString(entry.designerCaption));
        QFont font(standard.family());
        font.setPointSizeF(8);
        element->setFont(font);
        element->showNormal(Qt::black, face);
        // Parented to the sheet, the element uses paper coordinates and hides with the sheet.
        // addElement then finds it already in the scene.
        element->setParentItem(m_scene->sheet());
        // Each element's running index picks its starting place.
        element->setGeometry(ElementLayout::initialPlace(index++));
        m_scene->addElement(element);
    }
}

void DesignerScreen::wireKeyboard()
{
    UpperCaseTyping::install(m_header);
    setTabOrder(m_name, m_select);
    setTabOrder(m_select, m_change);
    setTabOrder(m_change, m_top);
    setTabOrder(m_top, m_left);
    setTabOrder(m_left, m_quantity);
    setTabOrder(m_quantity, m_amount);
    // The name box filter catches Return and Enter in eventFilter.
    m_name->installEventFilter(this);
    for (QLineEdit *box : {m_top, m_left, m_quantity, m_amount})
        connect(box, &QLineEdit::textEdited, this, [this] { m_headerTyped = true; });

    // WidgetWithChildrenShortcut makes the keys work only while focus is inside this screen.
    auto screenKey = [this](const QKeySequence &keys, auto action) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    // Ctrl+Z and Ctrl+Y on every desktop, besides the desktop's own keys.
    QList<QKeySequence> undoKeys = QKeySequence::keyBindings(QKeySequence::Undo);
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // Each key is added only if the platform's list lacks it, so no sequence gets two shortcuts.
    if (!undoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Z)))
        undoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Z));
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    for (const QKeySequence &keys : undoKeys)
        screenKey(keys, [this] { undoStep(true); });
    for (const QKeySequence &keys : redoKeys)
        screenKey(keys, [this] { undoStep(false); });
    screenKey(QKeySequence::ZoomIn, [this] { setZoom(m_zoom * kZoomStep); });
    // Ctrl+= zooms in without needing Shift for Ctrl++.
    screenKey(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { setZoom(m_zoom * kZoomStep); });
    screenKey(QKeySequence::ZoomOut, [this] { setZoom(m_zoom / kZoomStep); });
    // Ctrl+0 goes back to life size.
    screenKey(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { setZoom(1.0); });
}

bool DesignerScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_name && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Over a new format the box only renames it, for its Save.
            if (m_state == State::NothingSelected)
                selectFormat();
            else
                m_view->setFocus();
            // Consuming the key keeps the combo box from acting on Enter itself.
            return true;
        }
    }
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // The vertical turn is used first; a sideways tilt is used only when there is no vertical
        // turn.
        const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (delta != 0)
                setZoom(delta > 0 ? m_zoom * kZoomStep : m_zoom / kZoomStep);
        } else {
            QScrollBar *bar = (wheel->modifiers() & Qt::ShiftModifier) || wheel->angleDelta().y() == 0
                                  ? m_hScroll
                                  : m_vScroll;
            // One notch is 120, which moves three small steps: a notch up takes 600 twips off the
            // value. Because the division is on whole numbers, a delta under 120 moves nothing.
            bar->setValue(bar->value() - delta / 120 * 3 * kSmallStep);
        }
        // The wheel is consumed so the view never scrolls itself.
        return true;
    }
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        updateViewport();
    return QWidget::eventFilter(watched, event);
}

void DesignerScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Each overlay box that is showing is opened again after the resize.
    for (OverlayBox *box : {static_cast<OverlayBox *>(m_formatBox), static_cast<OverlayBox *>(saveAsBox())}) {
        if (box->isVisible())
            box->open();
    }
}

// Each ruler's scale, inside its edge, is as long as the sheet on screen.
void DesignerScreen::sizeRulers()
{
    // k is pixels per twip at the current zoom. Each scale is the sheet's length times k, rounded
    // up, plus both frame edges. For example, a 15840-twip sheet at k = 0.0667 is about 1056
    // pixels long.
    const double k = pixelsPerTwip(this) * m_zoom;
    const int edgeH = 2 * m_rulerH->frameWidth();
    const int edgeV = 2 * m_rulerV->frameWidth();
    m_rulerH->resize(int(std::ceil(DesignerScene::SheetWidth * k)) + edgeH, m_rulerStripH->height());
    m_rulerV->resize(m_rulerStripV->width(), int(std::ceil(DesignerScene::SheetHeight * k)) + edgeV);
}

void DesignerScreen::setZoom(double zoom)
{
    // A request past a bound is clamped to it, and a zoom equal to the current one does nothing.
    zoom = qBound(kMinZoom, zoom, kMaxZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    const double k = pixelsPerTwip(this) * m_zoom;
    m_view->setTransform(QTransform::fromScale(k, k));
    m_rulerH->setZoom(m_zoom);
    m_rulerV->setZoom(m_zoom);
    // Rounded to a whole percent: 1.5625 shows as "156%".
    m_zoomLabel->setText(QStringLiteral("%1%").arg(std::lround(m_zoom * 100)));
    sizeRulers();
    updateViewport();
}

// The view shows the scene from the scroll bars' values: the sheet's left
// edge at minus the horizontal value, its top at minus the vertical one, and
// the rulers are moved by the same amounts so they stay aligned with it.
// Zoomed in, the ranges grow so that the whole sheet can still be reached.
void DesignerScreen::updateViewport()
{
    const double k = pixelsPerTwip(this) * m_zoom;
    // The transform is reset when the pixels per twip no longer match it, even if the zoom is
    // unchanged.
    if (m_view->transform().m11() != k)
        m_view->setTransform(QTransform::fromScale(k, k));
    const QSize shown = m_view->viewport()->size();
    const double shownW = shown.width() / k;
    const double shownH = shown.height() / k;
    // The blockers stop setRange, which may clamp a value, from firing valueChanged and calling
    // this method again.
    const QSignalBlocker hBlock(m_hScroll);
    const QSignalBlocker vBlock(m_vScroll);
    // The maximum is whichever is larger: the fixed range or the part of the sheet beyond the
    // view. At high zoom the view covers few twips, so the second can be larger.
    m_hScroll->setRange(0, qMax(kHorizontalRange, int(std::ceil(DesignerScene::SheetWidth - shownW))));
    m_vScroll->setRange(0, qMax(kVerticalRange, int(std::ceil(DesignerScene::SheetHeight - shownH))));
    const double h = m_hScroll->value();
    const double v = m_vScroll->value();
    // With top-left alignment, this puts scene point (h, v) at the viewport's top-left corner.
    m_view->setSceneRect(QRectF(h, v, shownW, shownH));
    // The view keeps its offset in whole pixels; the rulers take the very
    // same offset so that no rounding sets them apart.
    const QPoint origin = m_view->mapFromScene(QPointF(0, 0));
    // Taking off the frame width lines the scale's zero up with the paper's edge.
    m_rulerH->move(origin.x() - m_rulerH->frameWidth(), 0);
    m_rulerV->move(0, origin.y() - m_rulerV->frameWidth());
}

void DesignerScreen::showFocusedOnRulers()
{
    const DesignerElement *focused = m_scene->focusedElement();
    if (!focused)
        return;
    const QRectF g = focused->geometry();
    // The rulers mark the element's left and top in twips, and the guide lines are moved to match.
    m_rulerH->mouseMoved(float(g.left()));
    m_rulerV->mouseMoved(float(g.top()));
    m_scene->followFocused();
}

void DesignerScreen::showBareSheetOnRulers(const QPointF &at)
{
    m_rulerH->mouseMoved(float(at.x()));
    m_rulerV->mouseMoved(float(at.y()));
}

void DesignerScreen::showStatus(const DesignerElement *element)
{
    if (!element)
        return;
    const QRectF g = element->geometry();
    // A zero-width element shows a width of 0, whatever its drawn width.
    m_status->setText(tr("%1   Left %2   Top %3   Width %4   Height %5   (Inch)")
                          .arg(element->caption(), inchesText(g.left()), inchesText(g.top()),
                               element->zeroWidth() ? QStringLiteral("0") : inchesText(g.width()),
                               inchesText(g.height())));
}

void DesignerScreen::fillFormatList()
{
    // Store calls here and below may throw QuorvaneError to the caller.
    m_header->showNames(m_store.names());
}

void DesignerScreen::showNextSerialNumber()
{
    m_srNo = m_store.nextSerialNumber();
    m_header->showSerialNumber(m_srNo);
}

void DesignerScreen::setState(State state)
{
    m_state = state;
    // AddNew and Edit both count as a selected format.
    const bool selected = state != State::NothingSelected;
    m_mode->setMode(state == State::Edit ? ModeLabel::Mode::Edit : ModeLabel::Mode::AddNew);
    m_name->setEnabled(!selected);
    m_select->setEnabled(!selected);
    // Hiding the sheet also hides its children: the marker, the guides and every element.
    m_scene->sheet()->setVisible(selected);
    for (const char *name : {"cmdSave", "cmdSaveAs", "cmdDelete"})
        ScreenToolBar::button(m_toolBar, name)->setEnabled(selected);
    // A scan belongs to a stored format.
    m_backdrop->showFormat(state == State::Edit ? std::optional<int>(m_srNo) : std::nullopt);
}

void DesignerScreen::clearForNewFormat()
{
    // The new serial number is fetched before the state changes, so a new format's rows can be
    // filed under it.
    m_header->clearValues();
    m_current = false;
    m_status->clear();
    showNextSerialNumber();
    setState(State::NothingSelected);
}

HeaderInput DesignerScreen::headerInput() const
{
    return m_header->input(m_current);
}

QList<ElementPlacement> DesignerScreen::placements() const
{
    return ElementRows::placements(m_scene->elements());
}

// The name box is given back to a new format whose name another screen
// has taken since, so that the layout can be saved under another name.
void DesignerScreen::showRefused(const EditOutcome &outcome)
{
    // An unknown field code finds no element, and showElement then does nothing.
    if (outcome.focus == FormatInput::Field)
        showElement(m_scene->element(outcome.field));
    else if (outcome.focus == FormatInput::Name && m_state == State::AddNew)
        m_name->setEnabled(true);
}

void DesignerScreen::showElement(DesignerElement *element)
{
    if (!element)
        return;
    m_scene->setFocusedElement(element);
    // The element gets focus first; then the view gets it, so keys reach the element through the
    // view.
    element->setFocus(Qt::OtherFocusReason);
    m_view->setFocus();
    // The view scrolls only when the element is partly out of sight, and then puts its left or top
    // half an inch in from the edge. For example, an element with left 15000 gives a value of
    // 15000 - 720 = 14280. The scroll bar clamps values below 0.
    const double k = m_view->transform().m11();
    const QRectF g = element->geometry();
    const QSize shown = m_view->viewport()->size();
    const double margin = Length::inches(0.5).inTwips();
    if (g.left() < m_hScroll->value() || g.right() > m_hScroll->value() + shown.width() / k)
        m_hScroll->setValue(int(g.left() - margin));
    if (g.top() < m_vScroll->value() || g.bottom() > m_vScroll->value() + shown.height() / k)
        m_vScroll->setValue(int(g.top() - margin));
    showStatus(element);
}

void DesignerScreen::selectFormat()
{
    const QString typed = m_name->currentText();
    // A blank name sends focus back to the box and nothing is looked up.
    if (typed.trimmed().isEmpty()) {
        m_name->setFocus();
        return;
    }
    try {
        // Rows from any format shown earlier are dropped before the lookup.
        m_store.clearWorkingRows();
        const std::optional<FormatHeader> found = m_store.findByName(typed);
        if (!found) {
            clearForNewFormat();
            // clearForNewFormat empties the header, so the typed name is put back.
            m_name->setEditText(typed);
            // Every element starts as a field without width, in a plain
            // 8-point black font, where it stands.
            QList<FieldRow> rows;
            // For a new format, every element is reset to the defaults, and one row per element is
            // filed under the new serial number.
            const QColor face = palette().color(QPalette::Button);
            for (DesignerElement *e : m_scene->elements()) {
                QFont font(e->font().family());
                font.setPointSizeF(8);
                e->setFont(font);
                e->showNormal(Qt::black, face);
                e->setZeroWidth(true);
                e->setHeight(DesignerElement::DefaultHeight);
                rows.append(FieldRow::forNewDesignerFormat(e->code(), e->font().family()));
            }
            m_store.fillWorkingRows(rows, m_srNo);
            setState(State::AddNew);
        } else {
            const FormatHeader &h = *found;
            m_srNo = h.srNo;
            // The version read here is handed to designerSave later.
            m_asRead = m_store.version(h.srNo);
            m_header->showHeader(h);
            m_current = h.current;
            // Stored rows are applied to their elements. If there are none, each element gets a
            // default row instead.
            if (m_store.loadWorkingRows(h.srNo) > 0) {
                applyRows(m_store.workingRows());
            } else {
                QList<FieldRow> rows;
                for (const DesignerElement *e : m_scene->elements())
                    rows.append(FieldRow::forDesignerFormatWithoutRows(e->code()));
                m_store.fillWorkingRows(rows, h.srNo);
            }
            setState(State::Edit);
        }
        // Loading empties the undo stack and clears the header-typed flag, so nothing loaded
        // counts as unsaved.
        startClean();
        showStatus(m_scene->focusedElement());
        m_view->setFocus();
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdSelect_click"), error);
    }
}

void DesignerScreen::applyRows(const QList<FieldRow> &rows)
{
    const QColor face = palette().color(QPalette::Button);
    for (const FieldRow &row : rows) {
        // Rows whose code has no element are skipped.
        if (DesignerElement *e = m_scene->element(row.code))
            ElementRows::show(e, row, face);
    }
}

void DesignerScreen::change()
{
    // Cancel, or a save that leaves changes unsaved, keeps the current format on screen.
    if (!settleUnsaved())
        return;
    try {
        clearForNewFormat();
        startClean();
        m_store.clearWorkingRows();
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdChange_click"), error);
    }
    m_name->setFocus();
}

void DesignerScreen::save()
{
    m_saving->save();
}

void DesignerScreen::saveAs()
{
    m_saving->saveAs();
}

void DesignerScreen::saveAsOk()
{
    m_saving->saveAsOk();
}

EditOutcome DesignerScreen::storeRows(const HeaderInput &input)
{
    // Passes whether the format is being edited, its serial number, the current placements and the
    // version read at selection.
    return m_rules.designerSave(input, m_state == State::Edit, m_srNo, placements(), m_asRead);
}

EditOutcome DesignerScreen::storeCopy(const HeaderInput &input, const QString &newName)
{
    // A format that has not been stored yet is passed as serial 0.
    return m_rules.designerSaveAs(input, newName, placements(), m_state == State::Edit ? m_srNo : 0);
}

void DesignerScreen::restForSaveAs(bool resting)
{
    // The header, sheet and toolbar are locked while the Save As box is up. The locked sheet also
    // blocks undoStep.
    m_header->setEnabled(!resting);
    m_sheetArea->setEnabled(!resting);
    m_toolBar->setEnabled(!resting);
}

void DesignerScreen::saved(const EditOutcome &outcome, const QString &, bool)
{
    // A newly created format takes its new serial number and is not current.
    if (outcome.created) {
        m_srNo = outcome.srNo;
        m_current = false;
    }
    // The version is read again after each save, so the next designerSave is given the one now
    // stored.
    m_asRead = m_store.version(m_srNo);
    setState(State::Edit);
    startClean();
}

void DesignerScreen::deleteFormat()
{
    try {
        const QString name = m_name->currentText();
        // If deleteNamed declines, the screen stays as it was.
        if (!m_header->deleteNamed(m_rules, FormatEditing::checkDelete(name, m_state == State::AddNew)))
            return;
        clearForNewFormat();
        startClean();
        m_store.clearWorkingRows();
        fillFormatList();
        m_name->setEditText(QString());
        m_name->setFocus();
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdDelete_click"), error);
    }
}

void DesignerScreen::openFormatting(DesignerElement *element)
{
    if (!element)
        return;
    try {
        const QList<FieldRow> rows = m_store.workingRows();
        const FieldRow *row = rowOf(rows, element->code());
        // When the working rows lack the element's code, a default row is used instead.
        const FieldRow fallback = FieldRow::forNewDesignerFormat(element->code(), element->font().family());
        if (!row)
            row = &fallback;
        const FormattingBox::Values v = ElementRows::formattingValues(element, *row);
        m_formatting = element;
        // The row as it was before editing is kept as the undo step's before value.
        m_formattingRow = row ? std::optional<FieldRow>(*row) : std::nullopt;
        // Disabling the sheet area while the box is open also blocks undoStep.
        m_sheetArea->setEnabled(false);
        m_formatBox->edit(element->caption(), v);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("txtField_DblClick"), error);
    }
}

void DesignerScreen::formattingOk()
{
    DesignerElement *e = m_formatting;
    if (!e)
        return;
    const FormattingBox::Values v = m_formatBox->values();
    const QRectF g = e->geometry();
    // A refused position or size shows the message and returns focus to the Top box, leaving the
    // element and its row untouched.
    if (const auto refused = PaperLimits::check({v.top, v.left, v.height, v.width}, Length::twips(g.height()),
                                                Length::twips(g.width()))) {
        messages().error(*refused);
        m_formatBox->topBox()->setFocus();
        return;
    }
    try {
        // The row keeps the chosen colour: a hidden element shows white
        // text, which must not become the field's printed colour.
        const FieldRow row = ElementRows::fromFormatting(e->code(), v);
        const QColor ink = ElementRows::colourOf(row.colour);
        // The row is stored before the element changes, so if the store throws, the element is
        // left as it was.
        m_store.replaceWorkingRow(row, m_srNo);

        const DesignerElement::Shown before = e->shown();
        e->setFont(v.font);
        e->setGeometry(QRectF(v.left.inTwips(), v.top.inTwips(),
                              v.width > Length() ? v.width.inTwips() : g.width(), v.height.inTwips()));
        if (v.visible)
            e->showNormal(ink, Look::Background);
        else
            e->showHidden();
        e->setZeroWidth(v.width <= Length());
        if (m_formattingRow) {
            auto putRows = [this](const QList<FieldRow> &rows) {
                for (const FieldRow &r : rows)
                    m_store.replaceWorkingRow(r, m_srNo);
            };
            // push runs the command's redo once, as QUndoStack does. putRows writes whichever rows
            // undo or redo restores back into the working rows.
            m_undo->push(new DesignerCommands::Restyle(tr("Format"), {{e, before, e->shown()}},
                                                       {*m_formattingRow}, {row}, putRows));
        }
        closeFormatting();
        showStatus(e);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdFormatOK_click"), error);
    }
}

void DesignerScreen::closeFormatting()
{
    m_formatBox->hide();
    m_sheetArea->setEnabled(true);
    if (m_formatting) {
        m_formatting->setFocus();
        m_formatting = nullptr;
    }
    m_view->setFocus();
}

void DesignerScreen::fontForAll(const QString &family)
{
    try {
        // The rows as they were are kept for the undo step.
        const QList<FieldRow> before = m_store.workingRows();
        QList<FieldRow> rows = before;
        for (FieldRow &row : rows)
            row.fontName = family;
        m_store.fillWorkingRows(rows, m_srNo);
        QList<DesignerCommands::Restyle::Element> changed;
        // Only the family changes; each element keeps its size and style.
        for (DesignerElement *e : m_scene->elements()) {
            const DesignerElement::Shown was = e->shown();
            QFont font = e->font();
            font.setFamily(family);
            e->setFont(font);
            changed.append({e, was, e->shown()});
        }
        m_undo->push(new DesignerCommands::Restyle(tr("Font for All"), changed, before, rows,
                                                   [this](const QList<FieldRow> &all) {
                                                       m_store.fillWorkingRows(all, m_srNo);
                                                   }));
        messages().information(FontForAllText);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdFontAll_click"), error);
    }
}

// Not while a box over the sheet is open: the formatting box shows an
// element's values, which a step taken back under it would leave stale.
void DesignerScreen::undoStep(bool back)
{
    if (!m_sheetArea->isEnabled())
        return;
    if (back)
        m_undo->undo();
    else
        m_undo->redo();
}

bool DesignerScreen::hasUnsavedChanges() const
{
    // Nothing is unsaved before a format is selected. Undoing back to the clean point counts as
    // saved unless the header was typed in.
    return m_state != State::NothingSelected && (!m_undo->isClean() || m_headerTyped);
}

void DesignerScreen::startClean()
{
    // Clearing both the stack and the flag marks the current state as the saved one.
    m_undo->clear();
    m_headerTyped = false;
}

bool DesignerScreen::settleUnsaved()
{
    if (!hasUnsavedChanges())
        return true;
    const QString name = m_name->currentText().trimmed();
    switch (messages().choose(SaveChangesQuestion.arg(name))) {
    case MessageService::Answer::Yes:
        save();
        // If the changes are still unsaved after the save, the answer counts as Cancel.
        return !hasUnsavedChanges();
    case MessageService::Answer::No: return true;
    case MessageService::Answer::Cancel: return false;
    }
    // None of the three answers reaches here; anything else is treated as Cancel.
    return false;
}

void DesignerScreen::closeEvent(QCloseEvent *event)
{
    if (!settleUnsaved()) {
        // Ignoring the event keeps the screen open.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void DesignerScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The user comes to name a format first.
    if (m_state == State::NothingSelected)
        m_name->setFocus(Qt::OtherFocusReason);
}

// Lines the selected elements up on the left or top of the one worked on
// (the last pressed), as one step to undo.
void DesignerScreen::align(Qt::Alignment edge)
{
    const QList<DesignerElement *> selected = m_scene->selectedElements();
    // Lining up needs at least two selected elements.
    if (selected.size() < 2)
        return;
    // The field last pressed when it is one of them; after a rubber band
    // with no press, the first of the selection.
    const DesignerElement *anchor = m_scene->focusedElement();
    if (!selected.contains(anchor))
        anchor = selected.first();
    const QRectF to = anchor->geometry();
    const QRectF paper(0, 0, DesignerScene::SheetWidth, DesignerScene::SheetHeight);
    QList<DesignerElement::Move> moves;
    for (DesignerElement *e : selected) {
        QRectF g = e->geometry();
        const QRectF before = g;
        if (edge == Qt::AlignLeft)
            g.moveLeft(to.left());
        else
            g.moveTop(to.top());
        // A field too wide (or tall) to line up there without leaving the
        // paper stays where it is: pushed back, it would not be in line.
        if (g == before || !paper.contains(g))
            continue;
        e->setGeometry(g);
        moves.append({e, before, g});
    }
    // All the moves become one undo step, of the Drag kind.
    if (!moves.isEmpty())
        m_undo->push(new DesignerCommands::Place(moves, DesignerCommands::Place::Kind::Drag));
    showStatus(m_scene->focusedElement());
}

// The whole sheet, or its width, in the view.
void DesignerScreen::fit(bool widthOnly)
{
    const double perTwip = pixelsPerTwip(this);
    const QSize shown = m_view->viewport()->size();
    // Each value is the zoom at which the sheet fills the viewport along that axis. For example, a
    // 1000-pixel-wide viewport and a 1056-pixel sheet at life size give about 0.947. The whole
    // page takes the smaller of the two, and setZoom then clamps it.
    const double across = shown.width() / (DesignerScene::SheetWidth * perTwip);
    const double down = shown.height() / (DesignerScene::SheetHeight * perTwip);
    setZoom(widthOnly ? across : qMin(across, down));
    // The view then goes back to the paper's left edge, and also its top for a whole page.
    m_hScroll->setValue(0);
    if (!widthOnly)
        m_vScroll->setValue(0);
}

// A drag that reaches the view's edge scrolls the sheet under it, a step at
// a time while the mouse stays there, and the element follows the mouse.
void DesignerScreen::scrollNearEdge(const QPointF &at)
{
    const QPoint p = m_view->mapFromScene(at);
    const QRect r = m_view->viewport()->rect();
    const int band = Twips::toPixelsX(300, this);
    // Each axis gets -1, 0 or 1. For example, with an 800-pixel viewport and a 20-pixel band, x =
    // 790 gives 1 and x = 400 gives 0.
    m_edgeScroll = QPoint(p.x() < band ? -1 : p.x() > r.width() - band ? 1 : 0,
                          p.y() < band ? -1 : p.y() > r.height() - band ? 1 : 0);
    // The timer's fake move is sent at this point.
    m_lastDragPoint = p;
    if (m_edgeScroll.isNull())
        m_edgeTimer->stop();
    else if (!m_edgeTimer->isActive())
        m_edgeTimer->start();
}

void DesignerScreen::edgeScrollStep()
{
    if (m_edgeScroll.isNull()) {
        m_edgeTimer->stop();
        return;
    }
    const int h = m_hScroll->value();
    const int v = m_vScroll->value();
    m_hScroll->setValue(h + m_edgeScroll.x() * kSmallStep);
    m_vScroll->setValue(v + m_edgeScroll.y() * kSmallStep);
    // When neither bar moved because both are at their ends, scrolling stops.
    if (m_hScroll->value() == h && m_vScroll->value() == v) {
        m_edgeTimer->stop();
        return;
    }
    // The mouse stands still while the sheet moves under it: the element
    // is told so, as if the mouse had moved over the sheet.
    QMouseEvent move(QEvent::MouseMove, QPointF(m_lastDragPoint), m_view->viewport()->mapToGlobal(QPointF(m_lastDragPoint)),
                     Qt::NoButton, Qt::LeftButton, QGuiApplication::keyboardModifiers());
    // The fake move holds the left button, so the drag continues from the same viewport point over
    // the scrolled sheet.
    QCoreApplication::sendEvent(m_view->viewport(), &move);
}
