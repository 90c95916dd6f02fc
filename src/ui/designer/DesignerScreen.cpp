#include "ui/designer/DesignerScreen.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "core/formats/FieldCatalog.h"
#include "core/formats/FieldValues.h"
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
#include "ui/designer/DesignerElement.h"
#include "ui/designer/DesignerScene.h"
#include "ui/designer/ElementLayout.h"
#include "ui/designer/ElementLook.h"
#include "ui/designer/FormattingBox.h"
#include "ui/designer/PaperLimits.h"
#include "ui/formats/SaveAsBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

const QString DesignerScreen::Caption = QStringLiteral("Designer View");
const QString DesignerScreen::Heading = QStringLiteral("DESIGNER VIEW- FORM POSITION SETTINGS");
const QString DesignerScreen::NewRecordText = QStringLiteral("You Are Entering Already New Record!");
const QString DesignerScreen::FontForAllText = QStringLiteral("Font changed successfully to all controls.");

namespace {

const QString kZero = QStringLiteral("0");
constexpr double kTwipsPerInch = 1440;
// The rulers' depth across their scale.
constexpr int kRulerDepthTwips = 330;
// Scroll ranges and steps of the sheet, in twips, at life size.
constexpr int kHorizontalRange = 10000;
constexpr int kVerticalRange = 20000;
constexpr int kSmallStep = 200;
constexpr int kHorizontalPage = 10000;
constexpr int kVerticalPage = 22000;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
constexpr double kZoomStep = 1.25;

QLabel *captionBar(const QString &text, QWidget *parent)
{
    auto *bar = new QLabel(text, parent);
    bar->setIndent(Twips::toPixelsX(90, parent));
    bar->setFixedHeight(Twips::toPixelsY(285, parent));
    QFont font = bar->font();
    font.setBold(true);
    font.setPointSizeF(8.25);
    bar->setFont(font);
    QPalette look = bar->palette();
    look.setColor(QPalette::Window, Look::CaptionBar);
    look.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(look);
    bar->setAutoFillBackground(true);
    return bar;
}

QString inchesText(double twips)
{
    return QString::number(FieldValues::storedInches(twips), 'f', 2);
}

QColor colourOf(quint32 stored)
{
    return QColor(int(stored & 0xFF), int((stored >> 8) & 0xFF), int((stored >> 16) & 0xFF));
}

quint32 storedColour(const QColor &c)
{
    return FieldRow::colourOf(c.red(), c.green(), c.blue());
}

const FieldRow *rowOf(const QList<FieldRow> &rows, const QString &code)
{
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
    buildLayout();
    buildElements();
    wireKeyboard();

    // A failure here is shown by the caller and the screen does not open.
    fillFormatList();
    m_name->setEditText(QString());
    showNextSerialNumber();
    setState(State::NothingSelected);
    setFocusProxy(m_name);
}

DesignerScreen::~DesignerScreen() = default;

QWidget *DesignerScreen::create(MainWindow &main)
{
    try {
        auto *screen = new DesignerScreen(main.session().mainDb());
        screen->setWindowIcon(main.windowIcon());
        return screen;
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("Form_load"), error);
        return nullptr;
    }
}

void DesignerScreen::buildLayout()
{
    QPalette back = palette();
    back.setColor(QPalette::Window, Look::Background);
    setPalette(back);
    setAutoFillBackground(true);
    resize(Twips::toPixelsX(17400, this), Twips::toPixelsY(11000, this));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Twips::toPixelsY(45, this));
    m_toolBar = ScreenToolBar::create(
        this, QStringLiteral("Toolbar1"),
        {
            {"cmdSave", tr("&Save"), QStyle::SP_DialogSaveButton, [this] { save(); }},
            {"cmdSaveAs", tr("Save &As"), QStyle::SP_FileDialogNewFolder, [this] { saveAs(); }},
            {"cmdDelete", tr("&Delete"), QStyle::SP_TrashIcon, [this] { deleteFormat(); }},
            {"cmdExit", tr("E&xit"), QStyle::SP_DialogCloseButton, [this] { ScreenWindow::close(this); }},
        });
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

    m_saveAsBox = new SaveAsBox(this);
    connect(m_saveAsBox->okButton(), &QPushButton::clicked, this, &DesignerScreen::saveAsOk);
    connect(m_saveAsBox->cancelButton(), &QPushButton::clicked, this, &DesignerScreen::closeSaveAs);
    connect(m_saveAsBox, &OverlayBox::escapePressed, this, &DesignerScreen::closeSaveAs);
}

QWidget *DesignerScreen::buildHeader()
{
    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("fraHeader"));
    m_header->setFrameShape(QFrame::Box);
    QPalette inner = m_header->palette();
    inner.setColor(QPalette::Window, Look::Frame);
    m_header->setPalette(inner);
    m_header->setAutoFillBackground(true);

    auto *outer = new QVBoxLayout(m_header);
    outer->setContentsMargins(1, 1, 1, Twips::toPixelsY(60, this));
    auto *heading = captionBar(Heading, m_header);
    heading->setObjectName(QStringLiteral("lblHeading"));
    outer->addWidget(heading);

    auto box = [this](const QString &name, int widthTwips) {
        auto *edit = new QLineEdit(kZero, m_header);
        edit->setObjectName(name);
        edit->setFixedWidth(Twips::toPixelsX(widthTwips, this));
        SelectAllOnEntry::install(edit);
        return edit;
    };
    auto caption = [this](const QString &text, QWidget *buddy = nullptr) {
        auto *label = new QLabel(text, m_header);
        if (buddy)
            label->setBuddy(buddy);
        return label;
    };
    auto gap = Twips::toPixelsX(240, this);

    m_srNoBox = box(QStringLiteral("txtSrNo"), 900);
    m_srNoBox->setReadOnly(true);
    m_srNoBox->setFocusPolicy(Qt::NoFocus);
    m_name = new QComboBox(m_header);
    m_name->setObjectName(QStringLiteral("cmbFName"));
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->setMinimumWidth(Twips::toPixelsX(4200, this));
    SelectAllOnEntry::install(m_name);
    m_select = new QPushButton(tr("Se&lect"), m_header);
    m_select->setObjectName(QStringLiteral("cmdSelect"));
    m_change = new QPushButton(tr("&Change"), m_header);
    m_change->setObjectName(QStringLiteral("cmdChange"));
    connect(m_select, &QPushButton::clicked, this, &DesignerScreen::selectFormat);
    connect(m_change, &QPushButton::clicked, this, &DesignerScreen::change);
    m_top = box(QStringLiteral("txtTop"), 700);
    m_left = box(QStringLiteral("txtLeft"), 700);
    m_quantity = box(QStringLiteral("txtQty"), 1000);
    m_amount = box(QStringLiteral("txtAmt"), 1000);
    m_mode = new ModeLabel(m_header);

    // Two rows, as the grid editor has them, so that the header fits a
    // screen 1024 pixels wide and the sheet takes the rest.
    auto *first = new QHBoxLayout;
    first->addWidget(caption(tr("Sr.No. :")));
    first->addWidget(m_srNoBox);
    first->addSpacing(gap);
    first->addWidget(caption(tr("Format Name :"), m_name));
    first->addWidget(m_name);
    first->addWidget(m_select);
    first->addWidget(m_change);
    first->addSpacing(gap);
    first->addWidget(m_mode);
    first->addStretch();
    outer->addLayout(first);

    auto *second = new QHBoxLayout;
    second->addWidget(caption(tr("Top Margine :"), m_top));
    second->addWidget(m_top);
    second->addWidget(caption(tr("(Inch)")));
    second->addSpacing(gap);
    second->addWidget(caption(tr("Left Margine :"), m_left));
    second->addWidget(m_left);
    second->addWidget(caption(tr("(Inch)")));
    second->addSpacing(gap);
    second->addWidget(caption(tr("Qty :"), m_quantity));
    second->addWidget(m_quantity);
    second->addSpacing(gap);
    second->addWidget(caption(tr("Amount :"), m_amount));
    second->addWidget(m_amount);
    second->addStretch();
    outer->addLayout(second);
    return m_header;
}

QWidget *DesignerScreen::buildLegend()
{
    auto *legend = new QWidget(this);
    legend->setObjectName(QStringLiteral("fraLegend"));
    auto *row = new QHBoxLayout(legend);
    row->setContentsMargins(Twips::toPixelsX(90, this), 0, 0, 0);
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
    sizeRulers();

    m_scene = new DesignerScene(this);
    m_view = new QGraphicsView(m_scene, m_sheetArea);
    m_view->setObjectName(QStringLiteral("gvSheet"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setTransformationAnchor(QGraphicsView::NoAnchor);
    m_view->setResizeAnchor(QGraphicsView::NoAnchor);
    m_view->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    m_view->setOptimizationFlags(QGraphicsView::DontSavePainterState);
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
    connect(m_scene, &DesignerScene::elementGeometryChanged, this, [this](DesignerElement *element) {
        if (element == m_scene->focusedElement()) {
            showFocusedOnRulers();
            showStatus(element);
        }
    });
    connect(m_scene, &DesignerScene::elementGeometryFinished, this, &DesignerScreen::showStatus);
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
        if (!entry.inDesigner())
            continue;
        auto *element = new DesignerElement(QString(entry.code), QString(entry.designerName),
                                            QString(entry.designerCaption));
        QFont font(standard.family());
        font.setPointSizeF(8);
        element->setFont(font);
        element->showNormal(Qt::black, face);
        element->setParentItem(m_scene->sheet());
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
    m_name->installEventFilter(this);

    auto zoomKey = [this](const QKeySequence &keys, auto action) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    zoomKey(QKeySequence::ZoomIn, [this] { setZoom(m_zoom * kZoomStep); });
    zoomKey(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { setZoom(m_zoom * kZoomStep); });
    zoomKey(QKeySequence::ZoomOut, [this] { setZoom(m_zoom / kZoomStep); });
    zoomKey(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { setZoom(1.0); });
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
            return true;
        }
    }
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (delta != 0)
                setZoom(delta > 0 ? m_zoom * kZoomStep : m_zoom / kZoomStep);
        } else {
            QScrollBar *bar = (wheel->modifiers() & Qt::ShiftModifier) || wheel->angleDelta().y() == 0
                                  ? m_hScroll
                                  : m_vScroll;
            bar->setValue(bar->value() - delta / 120 * 3 * kSmallStep);
        }
        return true;
    }
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        updateViewport();
    return QWidget::eventFilter(watched, event);
}

void DesignerScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (OverlayBox *box : {static_cast<OverlayBox *>(m_formatBox), static_cast<OverlayBox *>(m_saveAsBox)}) {
        if (box->isVisible())
            box->open();
    }
}

// Each ruler's scale, inside its edge, is as long as the sheet on screen.
void DesignerScreen::sizeRulers()
{
    const double k = Twips::toPixelsX(kTwipsPerInch, this) / kTwipsPerInch * m_zoom;
    const int edgeH = 2 * m_rulerH->frameWidth();
    const int edgeV = 2 * m_rulerV->frameWidth();
    m_rulerH->resize(int(std::ceil(DesignerScene::SheetWidth * k)) + edgeH, m_rulerStripH->height());
    m_rulerV->resize(m_rulerStripV->width(), int(std::ceil(DesignerScene::SheetHeight * k)) + edgeV);
}

void DesignerScreen::setZoom(double zoom)
{
    zoom = qBound(kMinZoom, zoom, kMaxZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    const double k = Twips::toPixelsX(kTwipsPerInch, this) / kTwipsPerInch * m_zoom;
    m_view->setTransform(QTransform::fromScale(k, k));
    m_rulerH->setZoom(m_zoom);
    m_rulerV->setZoom(m_zoom);
    sizeRulers();
    updateViewport();
}

// The view shows the scene from the scroll bars' values: the sheet's left
// edge at minus the horizontal value, its top at minus the vertical one, and
// the rulers are moved by the same amounts so they stay aligned with it.
// Zoomed in, the ranges grow so that the whole sheet can still be reached.
void DesignerScreen::updateViewport()
{
    const double k = Twips::toPixelsX(kTwipsPerInch, this) / kTwipsPerInch * m_zoom;
    if (m_view->transform().m11() != k)
        m_view->setTransform(QTransform::fromScale(k, k));
    const QSize shown = m_view->viewport()->size();
    const double shownW = shown.width() / k;
    const double shownH = shown.height() / k;
    const QSignalBlocker hBlock(m_hScroll);
    const QSignalBlocker vBlock(m_vScroll);
    m_hScroll->setRange(0, qMax(kHorizontalRange, int(std::ceil(DesignerScene::SheetWidth - shownW))));
    m_vScroll->setRange(0, qMax(kVerticalRange, int(std::ceil(DesignerScene::SheetHeight - shownH))));
    const double h = m_hScroll->value();
    const double v = m_vScroll->value();
    m_view->setSceneRect(QRectF(h, v, shownW, shownH));
    // The view keeps its offset in whole pixels; the rulers take the very
    // same offset so that no rounding sets them apart.
    const QPoint origin = m_view->mapFromScene(QPointF(0, 0));
    m_rulerH->move(origin.x() - m_rulerH->frameWidth(), 0);
    m_rulerV->move(0, origin.y() - m_rulerV->frameWidth());
}

void DesignerScreen::showFocusedOnRulers()
{
    const DesignerElement *focused = m_scene->focusedElement();
    if (!focused)
        return;
    const QRectF g = focused->geometry();
    m_rulerH->MouseMoved(float(g.left()));
    m_rulerV->MouseMoved(float(g.top()));
    m_scene->followFocused();
}

void DesignerScreen::showBareSheetOnRulers(const QPointF &at)
{
    m_rulerH->MouseMoved(float(at.x()));
    m_rulerV->MouseMoved(float(at.y()));
}

void DesignerScreen::showStatus(const DesignerElement *element)
{
    if (!element)
        return;
    const QRectF g = element->geometry();
    m_status->setText(tr("%1   Left %2   Top %3   Width %4   Height %5   (Inch)")
                          .arg(element->caption(), inchesText(g.left()), inchesText(g.top()),
                               element->zeroWidth() ? QStringLiteral("0") : inchesText(g.width()),
                               inchesText(g.height())));
}

void DesignerScreen::fillFormatList()
{
    const QStringList names = m_store.names();
    const QString typed = m_name->currentText();
    const QSignalBlocker block(m_name);
    m_name->clear();
    m_name->addItems(names);
    m_name->setEditText(typed);
}

void DesignerScreen::showNextSerialNumber()
{
    m_srNo = m_store.nextSerialNumber();
    m_srNoBox->setText(QString::number(m_srNo));
}

void DesignerScreen::setState(State state)
{
    m_state = state;
    const bool selected = state != State::NothingSelected;
    m_mode->setMode(state == State::Edit ? ModeLabel::Mode::Edit : ModeLabel::Mode::AddNew);
    m_name->setEnabled(!selected);
    m_select->setEnabled(!selected);
    m_scene->sheet()->setVisible(selected);
    for (const char *name : {"cmdSave", "cmdSaveAs", "cmdDelete"})
        ScreenToolBar::button(m_toolBar, name)->setEnabled(selected);
}

void DesignerScreen::clearForNewFormat()
{
    m_name->setEditText(QString());
    for (QLineEdit *box : {m_top, m_left, m_quantity, m_amount})
        box->setText(kZero);
    m_current = false;
    m_status->clear();
    showNextSerialNumber();
    setState(State::NothingSelected);
}

HeaderInput DesignerScreen::headerInput() const
{
    return {m_name->currentText(), m_top->text(),    m_left->text(),
            m_quantity->text(),    m_amount->text(), m_current};
}

QList<ElementPlacement> DesignerScreen::placements() const
{
    QList<ElementPlacement> out;
    out.reserve(m_scene->elements().size());
    for (const DesignerElement *e : m_scene->elements()) {
        const QRectF g = e->geometry();
        ElementPlacement p{e->code(), g.left(), g.top(), g.height(), std::nullopt};
        if (!e->zeroWidth())
            p.widthTwips = g.width();
        out.append(p);
    }
    return out;
}

void DesignerScreen::focusInput(FormatInput input)
{
    switch (input) {
    case FormatInput::Name: m_name->setFocus(); break;
    case FormatInput::TopMargin: m_top->setFocus(); break;
    case FormatInput::LeftMargin: m_left->setFocus(); break;
    case FormatInput::Quantity: m_quantity->setFocus(); break;
    case FormatInput::Amount: m_amount->setFocus(); break;
    case FormatInput::NewName: m_saveAsBox->name()->setFocus(); break;
    case FormatInput::Field: break;
    case FormatInput::None: break;
    }
}

void DesignerScreen::showRefusal(const EditOutcome &outcome)
{
    messages().error(outcome.message);
    if (outcome.focus == FormatInput::Field) {
        showElement(m_scene->element(outcome.field));
        return;
    }
    // A new format whose name another screen has taken since: the name box
    // comes back so that the layout can be saved under another name.
    if (outcome.focus == FormatInput::Name && m_state == State::AddNew)
        m_name->setEnabled(true);
    focusInput(outcome.focus);
}

void DesignerScreen::showElement(DesignerElement *element)
{
    if (!element)
        return;
    m_scene->setFocusedElement(element);
    element->setFocus(Qt::OtherFocusReason);
    m_view->setFocus();
    const double k = m_view->transform().m11();
    const QRectF g = element->geometry();
    const QSize shown = m_view->viewport()->size();
    const double margin = kTwipsPerInch / 2;
    if (g.left() < m_hScroll->value() || g.right() > m_hScroll->value() + shown.width() / k)
        m_hScroll->setValue(int(g.left() - margin));
    if (g.top() < m_vScroll->value() || g.bottom() > m_vScroll->value() + shown.height() / k)
        m_vScroll->setValue(int(g.top() - margin));
    showStatus(element);
}

void DesignerScreen::selectFormat()
{
    const QString typed = m_name->currentText();
    if (typed.trimmed().isEmpty()) {
        m_name->setFocus();
        return;
    }
    try {
        m_store.clearWorkingRows();
        const std::optional<FormatHeader> found = m_store.findByName(typed);
        if (!found) {
            clearForNewFormat();
            m_name->setEditText(typed);
            // Every element starts as a field without width, in a plain
            // 8-point black font, where it stands.
            QList<FieldRow> rows;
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
            m_srNoBox->setText(QString::number(h.srNo));
            m_name->setEditText(h.name);
            m_top->setText(FieldValues::number(h.topMargin));
            m_left->setText(FieldValues::number(h.leftMargin));
            m_quantity->setText(FieldValues::number(h.quantity));
            m_amount->setText(FieldValues::number(h.amount));
            m_current = h.current;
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
        DesignerElement *e = m_scene->element(row.code);
        if (!e)
            continue;
        // The mark first: moving the element tells the status line, which
        // must read the new format's width, not the last one's.
        e->setZeroWidth(!row.hasWidth());
        QRectF g(row.left * kTwipsPerInch, row.top * kTwipsPerInch, e->geometry().width(),
                 row.hasHeight() ? *row.height * kTwipsPerInch : e->geometry().height());
        if (row.hasWidth())
            g.setWidth(row.width * kTwipsPerInch);
        e->setGeometry(g);
        QFont font = e->font();
        if (!row.fontName.isEmpty())
            font.setFamily(row.fontName);
        font.setBold(row.bold);
        font.setItalic(row.italic);
        font.setPointSizeF(row.fontSize > 0 ? row.fontSize : 10);
        font.setStrikeOut(row.strikethrough);
        font.setUnderline(row.underline);
        e->setFont(font);
        if (row.visible)
            e->showNormal(colourOf(row.colour), face);
        else
            e->showHidden();
    }
}

void DesignerScreen::change()
{
    try {
        clearForNewFormat();
        m_store.clearWorkingRows();
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdChange_click"), error);
    }
    m_name->setFocus();
}

void DesignerScreen::save()
{
    try {
        const HeaderInput input = headerInput();
        const EditOutcome outcome = m_rules.designerSave(input, m_state == State::Edit, m_srNo, placements());
        if (outcome.refused()) {
            showRefusal(outcome);
            return;
        }
        if (outcome.created) {
            m_srNo = outcome.srNo;
            m_srNoBox->setText(QString::number(m_srNo));
            m_current = false;
            fillFormatList();
            m_name->setEditText(input.name.trimmed());
        }
        setState(State::Edit);
        messages().information(outcome.message);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdSave_click"), error);
    }
}

void DesignerScreen::saveAs()
{
    const HeaderInput input = headerInput();
    if (input.name.trimmed().isEmpty()) {
        messages().error(QStringLiteral("No Format Name Selected..."));
        m_name->setFocus();
        return;
    }
    if (const auto refused = FormatEditing::checkNumbers(input)) {
        messages().error(refused->message);
        focusInput(refused->focus);
        return;
    }
    if (m_state != State::Edit) {
        messages().error(NewRecordText);
        return;
    }
    m_header->setEnabled(false);
    m_sheetArea->setEnabled(false);
    m_toolBar->setEnabled(false);
    m_saveAsBox->open();
    m_saveAsBox->name()->setFocus();
}

void DesignerScreen::saveAsOk()
{
    try {
        const QString newName = m_saveAsBox->name()->text().trimmed();
        const EditOutcome outcome = m_rules.designerSaveAs(headerInput(), newName, placements());
        if (outcome.result == EditOutcome::Result::Ignored) {
            m_saveAsBox->name()->setFocus();
            return;
        }
        if (outcome.refused()) {
            if (outcome.focus != FormatInput::NewName)
                closeSaveAs();
            showRefusal(outcome);
            return;
        }
        closeSaveAs();
        m_srNo = outcome.srNo;
        m_srNoBox->setText(QString::number(m_srNo));
        m_name->setEditText(newName);
        fillFormatList();
        m_name->setEditText(newName);
        setState(State::Edit);
        messages().information(outcome.message);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdSaveAsOK_click"), error);
    }
}

void DesignerScreen::closeSaveAs()
{
    m_saveAsBox->name()->clear();
    m_saveAsBox->hide();
    m_header->setEnabled(true);
    m_sheetArea->setEnabled(true);
    m_toolBar->setEnabled(true);
}

void DesignerScreen::deleteFormat()
{
    try {
        const QString name = m_name->currentText();
        if (const auto refused = FormatEditing::checkDelete(name, m_state == State::AddNew)) {
            messages().error(refused->message);
            return;
        }
        if (!messages().ask(FormatEditing::deleteQuestion(name)))
            return;
        const EditOutcome outcome = m_rules.deleteFormat(name);
        messages().information(outcome.message);
        clearForNewFormat();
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
        const FieldRow fallback = FieldRow::forNewDesignerFormat(element->code(), element->font().family());
        if (!row)
            row = &fallback;
        const QRectF g = element->geometry();
        FormattingBox::Values v;
        v.top = FieldValues::storedInches(g.top());
        v.left = FieldValues::storedInches(g.left());
        v.height = FieldValues::storedInches(g.height());
        v.width = row->width;
        v.spacing = row->spacing;
        v.canGrow = row->canGrow;
        v.visible = row->visible;
        v.font = element->font();
        v.font.setPointSizeF(row->fontSize);
        v.colour = colourOf(row->colour);
        m_formatting = element;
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
    if (const auto refused = PaperLimits::check({v.top, v.left, v.height, v.width}, g.height(), g.width())) {
        messages().error(*refused);
        m_formatBox->topBox()->setFocus();
        return;
    }
    try {
        FieldRow row;
        row.code = e->code();
        row.left = v.left;
        row.top = v.top;
        row.width = v.width;
        row.height = v.height;
        row.spacing = v.spacing;
        row.visible = v.visible;
        row.canGrow = v.canGrow;
        row.bold = v.font.bold();
        row.italic = v.font.italic();
        row.fontSize = std::round(v.font.pointSizeF());
        row.strikethrough = v.font.strikeOut();
        row.underline = v.font.underline();
        // The row keeps the chosen colour: a hidden element shows white
        // text, which must not become the field's printed colour.
        const QColor ink = v.colour == QColor(Qt::white) ? QColor(Qt::black) : v.colour;
        row.colour = storedColour(ink);
        row.fontName = v.font.family();
        m_store.replaceWorkingRow(row, m_srNo);

        e->setFont(v.font);
        e->setGeometry(QRectF(v.left * kTwipsPerInch, v.top * kTwipsPerInch,
                              v.width > 0 ? v.width * kTwipsPerInch : g.width(), v.height * kTwipsPerInch));
        if (v.visible)
            e->showNormal(ink, Look::Background);
        else
            e->showHidden();
        e->setZeroWidth(v.width <= 0);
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
        QList<FieldRow> rows = m_store.workingRows();
        for (FieldRow &row : rows)
            row.fontName = family;
        m_store.fillWorkingRows(rows, m_srNo);
        for (DesignerElement *e : m_scene->elements()) {
            QFont font = e->font();
            font.setFamily(family);
            e->setFont(font);
        }
        messages().information(FontForAllText);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdFontAll_click"), error);
    }
}
