/*
 * Runs the form-printing screen: the clerk picks an issue format, a paper, a date and a list of
 * clients (all of them, a sub-broker's within a family, or a family's), ticks rows and types
 * payment details, then prints the forms, previews them, prints a proof or a measurement sheet,
 * writes the details file or transfers the data. PrintSelection supplies formats, masters and
 * client rows, which PrintClientModel holds for the table and RowEditor edits in place over a row.
 * Each forms run builds a FormPrintJob::Request from the ticked rows and chosen options and runs
 * it with ScreenQuestions and either the screen's ReportViewer or a FormOutput::Printer. setBusy
 * wraps each run, and a preview keeps the screen disabled until the viewer is closed.
 */
#include "ui/printing/PrintFormScreen.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "core/formats/FormatStore.h"
#include "core/printing/FormPrintJob.h"
#include "core/printing/IssueDetailsFile.h"
#include "core/printing/MeasurementTable.h"
#include "core/printing/PaperMemory.h"
#include "core/printing/PrintErrors.h"
#include "core/printing/PrintMessages.h"
#include "core/printing/PrintRun.h"
#include "core/report/OfficeReport.h"
#include "core/report/PaperSizes.h"
#include "core/report/Report.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ScreenToolBar.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/Twips.h"
#include "ui/app/UpperCaseTyping.h"
#include "ui/brokerage/TransferDialog.h"
#include "ui/printing/FormOutput.h"
#include "ui/printing/RowEditor.h"
#include "ui/report/ReportViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

const QString PrintFormScreen::Caption = QStringLiteral("Print Form");
// Asked before a new issue replaces the list and any details typed into it.
const QString PrintFormScreen::ChangeIssueQuestion = QStringLiteral(
    "If You Change Issue Then Entered Details of Client will be Lost.\r\nYou Want To Change Issue ? ");
// Asked by mayDropTypedDetails before a new mode, sub-broker or family reloads the list.
const QString PrintFormScreen::ChangeListQuestion = QStringLiteral(
    "If You Change The List Then Entered Details of Client will be Lost.\r\nYou Want To Change The List ? ");
const QString PrintFormScreen::MeasurementQuestion = QStringLiteral("Print the measurement sheet?");
const QString PrintFormScreen::SaveFileQuestion = QStringLiteral("Do you want to Save file?");

namespace {

// Column widths of the client list, in twips; the serial number is hidden.
constexpr int kColumnTwips[PrintClientModel::ColumnCount] = {3600, 0,    1000, 1000, 1300,
                                                             1100, 1300, 1300, 2800};

// The optional name sets objectName; without one the label stays unnamed.
QLabel *label(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// m_opened turns true only after load(), and formatChosen() ignores every activation while it is
// false.
PrintFormScreen::PrintFormScreen(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_selection(session.mainDb())
    , m_model(new PrintClientModel(this))
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(Caption);
    setProperty("openMaximized", true);
    buildLayout();
    UpperCaseTyping::install(this);
    load();
    m_opened = true;
}

PrintFormScreen::~PrintFormScreen() = default;

QWidget *PrintFormScreen::create(MainWindow &main)
{
    auto *screen = new PrintFormScreen(main.session());
    screen->setWindowIcon(main.windowIcon());
    return screen;
}

void PrintFormScreen::buildLayout()
{
    Look::paint(this, Look::Background);
    // The starting size, 15000 × 9000 twips, is about 10.4 × 6.25 inches at 1440 twips to the
    // inch.
    resize(Twips::toPixelsX(15000, this), Twips::toPixelsY(9000, this));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Taking the focus makes the format list give it up first, which marks
    // the chosen format current before the run reads it.
    m_toolBar = ScreenToolBar::create(
        this, QStringLiteral("Toolbar1"),
        {
            {"cmdPrint", tr("&Print"), QStyle::SP_DialogOkButton, [this] { print(); }},
            {"cmdPreview", tr("Pre&view"), QStyle::SP_FileDialogContentsView, [this] { preview(); }},
            {"cmdMeasurement", tr("Print Measu&rment"), QStyle::SP_FileDialogDetailedView,
             [this] { printMeasurement(); }},
            {"cmdProof", tr("Print Pr&oof"), QStyle::SP_FileDialogInfoView, [this] { printProof(); }},
            {"cmdTransfer", tr("Transfer &Data"), QStyle::SP_ArrowRight, [this] { transferData(); }},
            {"cmdSaveFile", tr("&Save File"), QStyle::SP_DialogSaveButton, [this] { saveFile(); }},
            {"cmdExit", tr("E&xit"), QStyle::SP_DialogCloseButton, [this] { ScreenWindow::close(this); }},
        },
        {Qt::StrongFocus, 1100});
    layout->addWidget(m_toolBar);

    auto *body = new QWidget(this);
    auto *stack = new QGridLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body, 1);

    // The main frame and the viewer frame share grid cell (0,0); one of them is shown at a time,
    // the viewer's from a preview until its closed signal.
    m_main = new QWidget(body);
    m_main->setObjectName(QStringLiteral("fraMain"));
    stack->addWidget(m_main, 0, 0);
    m_viewerFrame = new QWidget(body);
    m_viewerFrame->setObjectName(QStringLiteral("fraViewer"));
    m_viewerFrame->hide();
    stack->addWidget(m_viewerFrame, 0, 0);
    m_viewer = new ReportViewer(m_viewerFrame);
    m_viewer->setCloseCaption(QStringLiteral(" X "));
    // The forms and measurement sheets it previews print as Print would.
    m_viewer->setCalibration({m_session.programDir(), ReportPrinter::Calibration::Pages::Forms});
    m_viewer->hide();
    connect(m_viewer, &ReportViewer::closed, this, [this] {
        // The run kept the screen disabled behind the preview; closing the
        // preview gives back the screen as it was before it.
        m_viewerFrame->hide();
        m_main->setEnabled(true);
        m_main->show();
        m_toolBar->setEnabled(true);
        m_list->setFocus();
    });

    auto *mainLayout = new QVBoxLayout(m_main);
    // 120 twips, a twelfth of an inch, around the main frame.
    const int margin = Twips::toPixelsX(120, this);
    mainLayout->setContentsMargins(margin, margin, margin, margin);
    auto *top = new QHBoxLayout;
    top->addWidget(buildOptions());
    top->addWidget(buildSelection(), 1);
    mainLayout->addLayout(top);

    auto *searchRow = new QHBoxLayout;
    m_search = new QLineEdit(m_main);
    m_search->setObjectName(QStringLiteral("txtCName"));
    searchRow->addWidget(m_search, 1);
    m_all = new QCheckBox(tr("Select &All"), m_main);
    m_all->setObjectName(QStringLiteral("chkAll"));
    searchRow->addWidget(m_all);
    mainLayout->addLayout(searchRow);
    connect(m_search, &QLineEdit::textChanged, this, &PrintFormScreen::search);
    // clicked rather than toggled: loadList unticks the box with setChecked, which emits no
    // clicked, so a reload does not reach the rows through this connection.
    connect(m_all, &QCheckBox::clicked, this, [this](bool checked) { m_model->setAllTicked(checked); });

    m_list = new QTableView(m_main);
    m_list->setObjectName(QStringLiteral("lstView"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->setWordWrap(false);
    // Each width comes from the twips table converted for this screen; the serial-number column is
    // then hidden whatever its width.
    for (int c = 0; c < PrintClientModel::ColumnCount; ++c)
        m_list->setColumnWidth(c, Twips::toPixelsX(kColumnTwips[c], this));
    m_list->setColumnHidden(PrintClientModel::SrNo, true);
    // The filter turns Return or Enter on a row into the row editor.
    m_list->installEventFilter(this);
    mainLayout->addWidget(m_list, 1);
    // Ticking rows in the model updates the "Total Selected" label; updateCounters is also called
    // after each reload.
    connect(m_model, &PrintClientModel::tickedCountChanged, this, &PrintFormScreen::updateCounters);
    // Scrolling either way moves the open editor with its row; placeEditor does nothing while the
    // editor is hidden.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &PrintFormScreen::placeEditor);
    connect(m_list->horizontalScrollBar(), &QScrollBar::valueChanged, this, &PrintFormScreen::placeEditor);

    auto *counters = new QHBoxLayout;
    m_total = label(QStringLiteral("Total : 0"), m_main, "lblTotal");
    m_selected = label(QStringLiteral("Total Selected : 0"), m_main, "lblSelected");
    counters->addWidget(m_total);
    counters->addSpacing(Twips::toPixelsX(1440, this));
    counters->addWidget(m_selected);
    counters->addStretch();
    mainLayout->addLayout(counters);

    // A child of the screen rather than of m_main, so it is not greyed out when setBusy disables
    // the main frame; setBusy sizes and raises it.
    m_wait = label(PrintMessages::PleaseWait, this, "lblWait");
    QFont bold = m_wait->font();
    bold.setBold(true);
    m_wait->setFont(bold);
    m_wait->setAutoFillBackground(true);
    m_wait->setAlignment(Qt::AlignCenter);
    m_wait->hide();

    // The editor floats over the list inside m_main and reports through finished or cancelled,
    // both of which end in closeEditor.
    m_editor = new RowEditor(m_main);
    connect(m_editor, &RowEditor::finished, this, &PrintFormScreen::editorFinished);
    connect(m_editor, &RowEditor::cancelled, this, &PrintFormScreen::closeEditor);
    setFocusProxy(m_list);
}

QWidget *PrintFormScreen::buildOptions()
{
    auto *box = new QGroupBox(tr("Form Selection Options :"), m_main);
    box->setObjectName(QStringLiteral("fraOptions"));
    auto *layout = new QVBoxLayout(box);
    m_clientWise = new QRadioButton(tr("&Client Wise"), box);
    m_clientWise->setObjectName(QStringLiteral("optClientWise"));
    m_subBrokerWise = new QRadioButton(tr("Sub Bro&ker Wise"), box);
    m_subBrokerWise->setObjectName(QStringLiteral("optSubBrokerWise"));
    m_familyWise = new QRadioButton(tr("Fami&ly Wise"), box);
    m_familyWise->setObjectName(QStringLiteral("optFamilyWise"));
    // clicked fires only on the clerk's click, so chooseMode can set a button back with setChecked
    // without running again.
    for (QRadioButton *b : {m_clientWise, m_subBrokerWise, m_familyWise})
        layout->addWidget(b);
    m_clientWise->setChecked(true);
    connect(m_clientWise, &QRadioButton::clicked, this, [this] { chooseMode(Mode::ClientWise); });
    connect(m_subBrokerWise, &QRadioButton::clicked, this, [this] { chooseMode(Mode::SubBrokerWise); });
    connect(m_familyWise, &QRadioButton::clicked, this, [this] { chooseMode(Mode::FamilyWise); });
    return box;
}

QWidget *PrintFormScreen::buildSelection()
{
    auto *frame = new QWidget(m_main);
    auto *grid = new QGridLayout(frame);
    m_format = new QComboBox(frame);
    m_format->setObjectName(QStringLiteral("cmbFormat"));
    // Losing focus marks the chosen format current in the database; see eventFilter.
    m_format->installEventFilter(this);
    m_paper = new QComboBox(frame);
    m_paper->setObjectName(QStringLiteral("cmbPaper"));
    // The paper list keeps the order of PaperSizes::list, and load starts on its first entry
    // before the remembered paper is looked up.
    for (const PaperSizes::Paper &p : PaperSizes::list())
        m_paper->addItem(QString::fromLatin1(p.name));
    m_printerPaper = new QCheckBox(tr("Set Pr&inter Paper"), frame);
    m_printerPaper->setObjectName(QStringLiteral("chkPrinterPaper"));
    m_date = new QDateEdit(frame);
    m_date->setObjectName(QStringLiteral("dtpDate"));
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);

    // The sub-broker, code and family rows stay hidden until setMode shows the ones the mode uses.
    m_subBrokerLabel = label(tr("Broker Name :"), frame, "lblBroker");
    m_subBroker = new QComboBox(frame);
    m_subBroker->setObjectName(QStringLiteral("cmbSBName"));
    m_codeLabel = label(tr("Code :"), frame, "lblCode");
    m_code = new QComboBox(frame);
    m_code->setObjectName(QStringLiteral("cmbCode"));
    m_familyLabel = label(tr("Family Name :"), frame, "lblFamily");
    m_family = new QComboBox(frame);
    m_family->setObjectName(QStringLiteral("cmbFName"));

    grid->addWidget(label(tr("Issue :"), frame), 0, 0);
    grid->addWidget(m_format, 0, 1);
    grid->addWidget(label(tr("Report Pepar Size :"), frame), 0, 2);
    grid->addWidget(m_paper, 0, 3);
    grid->addWidget(m_printerPaper, 0, 4);
    grid->addWidget(label(tr("Date :"), frame), 0, 5);
    grid->addWidget(m_date, 0, 6);
    grid->addWidget(m_subBrokerLabel, 1, 0);
    grid->addWidget(m_subBroker, 1, 1);
    grid->addWidget(m_codeLabel, 1, 2);
    grid->addWidget(m_code, 1, 3);
    grid->addWidget(m_familyLabel, 1, 4);
    grid->addWidget(m_family, 1, 5, 1, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(5, 1);
    for (QWidget *w : {static_cast<QWidget *>(m_subBrokerLabel), static_cast<QWidget *>(m_subBroker),
                       static_cast<QWidget *>(m_codeLabel), static_cast<QWidget *>(m_code),
                       static_cast<QWidget *>(m_familyLabel), static_cast<QWidget *>(m_family)})
        w->hide();

    // activated rather than currentIndexChanged: only the clerk's choice asks the issue question,
    // while load and the restore in formatChosen set the index without it.
    connect(m_format, &QComboBox::activated, this, &PrintFormScreen::formatChosen);
    // The chosen paper is remembered against the chosen format in the program directory, and
    // recalled when that format is picked again.
    connect(m_paper, &QComboBox::activated, this, [this] {
        try {
            PaperMemory::remember(m_session.programDir(), chosenFormat(), paperName());
        } catch (const QuorvaneError &error) {
            messages().failure(QStringLiteral("cmbpaper_click"), error);
        }
    });
    // A refused change puts the sub-broker back; otherwise its codes are refilled first, and a
    // failure there leaves the list unloaded.
    connect(m_subBroker, &QComboBox::activated, this, [this](int index) {
        if (!keepChoice(m_subBroker, m_subBrokerIndex, index))
            return;
        try {
            fillSubBrokerCodes();
        } catch (const QuorvaneError &error) {
            messages().failure(QStringLiteral("cmbsbanem_click"), error);
            return;
        }
        loadList(QStringLiteral("cmbsbanem_click"));
    });
    // The same rule for families: a refusal restores the family that the current list was loaded
    // with.
    connect(m_family, &QComboBox::activated, this, [this](int index) {
        if (keepChoice(m_family, m_familyIndex, index))
            loadList(QStringLiteral("cmbfname_click"));
    });
    return frame;
}

void PrintFormScreen::load()
{
    try {
        m_paper->setCurrentIndex(0);
        // The format list is filled before the current format is looked up, so findText can locate
        // it; MatchFixedString matches regardless of case, and a missing or unmatched format
        // leaves the index at -1.
        m_format->addItems(m_selection.formatNames());
        const std::optional<QString> current = m_selection.currentFormat();
        m_formatIndex = current ? m_format->findText(*current, Qt::MatchFixedString) : -1;
        m_format->setCurrentIndex(m_formatIndex);
        // Runs after the format index is set, since the paper is recalled by chosenFormat.
        showRememberedPaper();
        m_date->setDate(QDate::currentDate());
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("form_load"), error);
    }
    // Outside the try, so the client list still loads in client-wise mode when the formats could
    // not be read.
    setMode(Mode::ClientWise);
}

// findText gives -1 when nothing is remembered for the format or the name is not in the paper
// list, and the paper then stays as it is; errors from recall reach the caller.
void PrintFormScreen::showRememberedPaper()
{
    const int index = m_paper->findText(PaperMemory::recall(m_session.programDir(), chosenFormat()));
    if (index >= 0)
        m_paper->setCurrentIndex(index);
}

// Empty when no format is selected (index -1), and that empty name is what defaults, recall and
// the transfer dialog then receive.
QString PrintFormScreen::chosenFormat() const
{
    return m_format->currentIndex() >= 0 ? m_format->currentText() : QString();
}

QString PrintFormScreen::paperName() const
{
    return m_paper->currentText();
}

// Asks only when the model holds typed details; with none the change goes ahead without a
// question.
bool PrintFormScreen::mayDropTypedDetails()
{
    return !m_model->hasTypedDetails() || messages().ask(ChangeListQuestion);
}

// remembered holds the index the current list was loaded from: a refusal sets the combo back to
// it, a consent stores the new one. The result tells the caller whether to reload.
bool PrintFormScreen::keepChoice(QComboBox *list, int &remembered, int index)
{
    if (!mayDropTypedDetails()) {
        list->setCurrentIndex(remembered);
        return false;
    }
    remembered = index;
    return true;
}

// On refusal the radio button of the current m_mode is checked again, since the clicked one is
// already checked by then.
void PrintFormScreen::chooseMode(Mode mode)
{
    if (!mayDropTypedDetails()) {
        // The list stays as it was, and so does the choice that made it.
        QRadioButton *const was = m_mode == Mode::ClientWise      ? m_clientWise
                                  : m_mode == Mode::SubBrokerWise ? m_subBrokerWise
                                                                  : m_familyWise;
        was->setChecked(true);
        return;
    }
    setMode(mode);
}

// byFamily is true in both sub-broker and family modes: SubBrokerWise shows sub-broker, code and
// family; FamilyWise shows the family only; ClientWise shows none. The labels below name the step
// in failure messages.
void PrintFormScreen::setMode(Mode mode)
{
    m_mode = mode;
    const bool bySubBroker = mode == Mode::SubBrokerWise;
    const bool byFamily = mode != Mode::ClientWise;
    m_subBrokerLabel->setVisible(bySubBroker);
    m_subBroker->setVisible(bySubBroker);
    m_codeLabel->setVisible(bySubBroker);
    m_code->setVisible(bySubBroker);
    m_familyLabel->setVisible(byFamily);
    m_family->setVisible(byFamily);
    const QString label = mode == Mode::ClientWise      ? QStringLiteral("fillclientwise")
                          : mode == Mode::SubBrokerWise ? QStringLiteral("fillsubbrokerwise")
                                                        : QStringLiteral("fillfamilywise");
    try {
        // Each list of names starts on its first entry, which loads the clients.
        if (byFamily) {
            m_family->clear();
            // Each name carries its code as item data, which loadList reads with currentData; an
            // empty list leaves the index at -1, and loadList then loads no rows.
            for (const PrintSelection::Master &f : m_selection.families())
                m_family->addItem(f.name, f.code);
            m_family->setCurrentIndex(m_family->count() > 0 ? 0 : -1);
            m_familyIndex = m_family->currentIndex();
        }
        if (bySubBroker) {
            m_subBroker->clear();
            for (const PrintSelection::Master &s : m_selection.subBrokers())
                m_subBroker->addItem(s.name, s.code);
            m_subBroker->setCurrentIndex(m_subBroker->count() > 0 ? 0 : -1);
            m_subBrokerIndex = m_subBroker->currentIndex();
            // Codes follow the first sub-broker; a failure anywhere in this block skips loadList,
            // leaving the previous rows in the model.
            fillSubBrokerCodes();
        }
    } catch (const QuorvaneError &error) {
        messages().failure(label, error);
        return;
    }
    loadList(label);
}

// The codes of the current sub-broker, looked up by its code in the item data; none when no
// sub-broker is selected, and the first code is chosen when there is one.
void PrintFormScreen::fillSubBrokerCodes()
{
    m_code->clear();
    if (m_subBroker->currentIndex() >= 0)
        m_code->addItems(m_selection.brokerCodes(m_subBroker->currentData().toInt()));
    m_code->setCurrentIndex(m_code->count() > 0 ? 0 : -1);
}

// Closes the editor and empties the model before the query, so a failed query leaves an empty list
// rather than rows from the old choice; Select All is unticked to match. The format's defaults are
// read once here and kept for the row editor.
void PrintFormScreen::loadList(const QString &failureLabel)
{
    closeEditor();
    m_model->clear();
    m_all->setChecked(false);
    try {
        m_defaults = m_selection.defaults(chosenFormat());
        switch (m_mode) {
        case Mode::ClientWise: m_model->setRows(m_selection.allClients(m_defaults)); break;
        case Mode::SubBrokerWise:
            // The sub-broker list needs both a sub-broker and a family selected; without either,
            // the list stays empty.
            if (m_subBroker->currentIndex() >= 0 && m_family->currentIndex() >= 0)
                m_model->setRows(m_selection.subBrokerClients(m_subBroker->currentData().toInt(),
                                                              m_family->currentData().toInt(), m_defaults));
            break;
        case Mode::FamilyWise:
            if (m_family->currentIndex() >= 0)
                m_model->setRows(m_selection.familyClients(m_family->currentData().toInt(), m_defaults));
            break;
        }
    } catch (const QuorvaneError &error) {
        messages().failure(failureLabel, error);
    }
    // Reached after a failure as well, so the counters show the emptied list.
    updateCounters();
}

void PrintFormScreen::updateCounters()
{
    m_total->setText(QStringLiteral("Total : %1").arg(m_model->total()));
    m_selected->setText(QStringLiteral("Total Selected : %1").arg(m_model->tickedCount()));
}

// Ignores activations before the screen is open and re-picks of the same issue. A refusal restores
// the old index; a consent recalls the paper of the new issue and reloads the list. In sub-broker
// mode the family row is hidden here, while loadList still uses the family index the combo holds.
void PrintFormScreen::formatChosen(int index)
{
    if (!m_opened || index == m_formatIndex)
        return;
    if (!messages().ask(ChangeIssueQuestion)) {
        m_format->setCurrentIndex(m_formatIndex);
        return;
    }
    m_formatIndex = index;
    try {
        showRememberedPaper();
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmbfname_click"), error);
    }
    if (m_mode == Mode::SubBrokerWise) {
        m_familyLabel->hide();
        m_family->hide();
    }
    loadList(QStringLiteral("cmbfname_click"));
}

// Marks the selected format current through FormatStore; with no selection nothing is written.
void PrintFormScreen::markChosenFormatCurrent()
{
    if (m_format->currentIndex() < 0)
        return;
    try {
        FormatStore(m_session.mainDb()).markCurrent(m_format->currentText());
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmbfname_click"), error);
    }
}

// findRow returns -1 when no client matches, and the selection then stays where it was; a match is
// selected and scrolled to by its name cell.
void PrintFormScreen::search(const QString &text)
{
    const int row = m_model->findRow(text);
    if (row < 0)
        return;
    m_list->selectRow(row);
    m_list->scrollTo(m_model->index(row, PrintClientModel::Name));
}

bool PrintFormScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The focus-out is not consumed: it still reaches the combo box after the format is marked.
    if (watched == m_format && event->type() == QEvent::FocusOut)
        markChosenFormatCurrent();
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter on a valid row opens the editor and is consumed, so the table does not also act on
        // it.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentIndex().isValid()) {
            editRow(m_list->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Out-of-range rows are ignored. The mode buttons and the list are disabled while the editor is
// open, so neither the list nor the row under the editor can change; closeEditor enables them
// again.
void PrintFormScreen::editRow(int row)
{
    if (row < 0 || row >= m_model->total())
        return;
    m_list->selectRow(row);
    m_list->scrollTo(m_model->index(row, PrintClientModel::Name));
    for (QWidget *w : {static_cast<QWidget *>(m_clientWise), static_cast<QWidget *>(m_subBrokerWise),
                       static_cast<QWidget *>(m_familyWise), static_cast<QWidget *>(m_list)})
        w->setEnabled(false);
    m_editor->open(row, m_model->row(row), m_defaults);
    placeEditor();
}

// Returns at once when the editor is hidden, since the scroll bars call it at any time. The row
// top and each shown column's left edge are mapped from the viewport into m_main, where the editor
// lives, skipping the hidden serial-number column.
void PrintFormScreen::placeEditor()
{
    if (!m_editor->isVisible())
        return;
    const QRect rowRect = m_list->visualRect(m_model->index(m_editor->row(), PrintClientModel::Name));
    const QPoint origin = m_list->viewport()->mapTo(m_main, QPoint(0, rowRect.top()));
    QList<std::pair<int, int>> columns;
    for (int c = 0; c < PrintClientModel::ColumnCount; ++c) {
        if (c == PrintClientModel::SrNo)
            continue;
        const int x = m_list->viewport()->mapTo(m_main, QPoint(m_list->columnViewportPosition(c), 0)).x();
        columns.append({x, m_list->columnWidth(c)});
    }
    // The height is the row's or half the editor's preferred height, whichever is greater: a
    // 20-pixel row with a 50-pixel hint gives 25.
    m_editor->place(origin.y(), std::max(rowRect.height(), m_editor->sizeHint().height() / 2), columns);
}

void PrintFormScreen::editorFinished(int row, const PaymentRow &values, bool toAllTicked)
{
    // applyToTicked writes qty, price and amount to every ticked row first; the edited row is read
    // afterwards, so with toAllTicked its own figures are whatever it holds after that step.
    if (toAllTicked)
        m_model->applyToTicked(values.qty, values.price, values.amount);
    PaymentRow details = m_model->row(row);
    if (!toAllTicked) {
        details.qty = values.qty;
        details.price = values.price;
        details.amount = values.amount;
    }
    // The payment type, number, date and bank go to the edited row alone, in both cases.
    details.type = values.type;
    details.number = values.number;
    details.date = values.date;
    details.bank = values.bank;
    m_model->setDetails(row, details);
    closeEditor();
}

// Also called by loadList before the rows change, so an open editor is dropped before its row is
// replaced.
void PrintFormScreen::closeEditor()
{
    m_editor->hide();
    for (QWidget *w : {static_cast<QWidget *>(m_clientWise), static_cast<QWidget *>(m_subBrokerWise),
                       static_cast<QWidget *>(m_familyWise), static_cast<QWidget *>(m_list)})
        w->setEnabled(true);
    m_list->setFocus();
}

void PrintFormScreen::setBusy(bool busy, bool keepDisabled)
{
    if (busy) {
        // The notice covers the middle half of the width and 40 pixels of height: on an 800 × 600
        // screen it spans x 200 to 600 and y 280 to 320.
        m_wait->setGeometry(
            rect().adjusted(width() / 4, height() / 2 - 20, -width() / 4, -(height() / 2 - 20)));
        m_wait->raise();
        m_wait->show();
        m_main->setEnabled(false);
        m_toolBar->setEnabled(false);
        // Paints the notice before the long work starts; user input stays queued, so clicks cannot
        // start a second run meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    // The text is reset from any "n of m" progress for the next run. keepDisabled leaves the main
    // frame and tool bar disabled, as a preview or a missing layout needs.
    m_wait->setText(PrintMessages::PleaseWait);
    m_wait->hide();
    if (!keepDisabled) {
        m_main->setEnabled(true);
        m_toolBar->setEnabled(true);
    }
}

// Updates on every tenth page and on the last: with 25 pages the notice changes at 10, 20 and 25.
void PrintFormScreen::setProgress(int done, int total)
{
    // Repainting every page would cost more than the page; every tenth and
    // the last are enough to show the run moving.
    if (done % 10 != 0 && done != total)
        return;
    m_wait->setText(PrintMessages::PleaseWait + QStringLiteral(" %1 of %2").arg(done).arg(total));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {

// The job's questions, as message boxes. The "Printing Please Wait" notice
// steps aside while one is open: nothing prints until it is answered.
class ScreenQuestions : public FormPrintJob::Questions
{
public:
    explicit ScreenQuestions(QWidget *wait)
        : m_wait(wait)
    {}

    // Each question is put with the notice hidden, and the answer goes straight back to the job.
    bool printWithoutQuantity(int count) override { return ask(PrintMessages::withoutQuantity(count)); }
    bool printOffPaper(const QStringList &captions) override { return ask(PrintMessages::offPaper(captions)); }
    // The failure is shown under the step "save_info", and the notice comes back once it is
    // dismissed.
    void savingStopped(const QuorvaneError &failure) override
    {
        m_wait->hide();
        messages().failure(QStringLiteral("save_info"), failure);
        m_wait->show();
    }

private:
    bool ask(const QString &question)
    {
        m_wait->hide();
        const bool yes = messages().ask(question);
        m_wait->show();
        return yes;
    }

    QWidget *m_wait;
};

// The screen's own viewer as the output of a run.
class ViewerOutput : public FormPrintJob::Output
{
public:
    ViewerOutput(bool setPrinterPaper, std::function<void(const Report &)> show)
        : m_setPrinterPaper(setPrinterPaper)
        , m_show(std::move(show))
    {}

    Kind kind() const override { return Kind::Preview; }
    // No page size comes from a preview. With the tick set and a default printer installed,
    // printerFor throws PaperNotSupported when that printer does not take the report's paper; with
    // no printer installed the check is skipped.
    std::optional<QSizeF> page(const Report &report) override
    {
        // A preview needs no printer, but a paper to be set on the printer
        // must be one the printer takes.
        if (m_setPrinterPaper && !QPrinterInfo::defaultPrinter().isNull())
            FormOutput::printerFor(report, true);
        return std::nullopt;
    }
    // started is called before the report is shown, so the preview counts at the same point in the
    // run as a printer output does.
    void send(const PrintRun::PreparedForms &forms, const std::function<void()> &started) override
    {
        started();
        m_show(forms.report);
    }

private:
    bool m_setPrinterPaper;
    std::function<void(const Report &)> m_show;
};

} // namespace

// PrintMessages turns the failure into a notice worded with the chosen paper name: plain text, a
// failure under a named step, or an error box.
void PrintFormScreen::tell(const QuorvaneError &error)
{
    const PrintMessages::Notice notice = PrintMessages::forFailure(error, paperName());
    if (notice.plain)
        messages().plain(notice.text);
    else if (!notice.step.isEmpty())
        messages().failure(notice.step, notice.text);
    else
        messages().error(notice.text);
}

void PrintFormScreen::runForms(bool preview)
{
    // An empty list and a list with nothing ticked get the same message.
    if (m_model->total() == 0 || m_model->tickedCount() == 0) {
        messages().error(PrintMessages::NoClientSelected);
        return;
    }
    FormPrintJob::Request request;
    // Only the ticked rows, with their typed details, go to the job.
    request.rows = m_model->tickedRows();
    request.time = QTime::currentTime();
    request.run.date = m_date->date();
    request.run.paperName = paperName();
    request.run.printMode = m_session.printMode();
    // A list narrowed to one sub-broker prints the code chosen beside it.
    if (m_mode == Mode::SubBrokerWise && m_code->currentIndex() >= 0)
        request.run.brokerCode = m_code->currentText();

    ScreenQuestions questions(m_wait);
    // The preview output swaps the main frame for the viewer and loads the report into it; the
    // viewer frame stays up after the run until the viewer's closed signal.
    ViewerOutput viewer(m_printerPaper->isChecked(), [this](const Report &report) {
        m_viewer->clearSource();
        m_viewer->enableDisplayOptions();
        m_viewer->setSource(report);
        // Offered as "Forms - <issue>" rather than the layout's file name.
        m_viewer->setDocumentName(OfficeReport::documentName(QStringLiteral("Forms"), {m_format->currentText()}));
        m_viewer->refresh();
        m_main->hide();
        m_viewerFrame->show();
        m_viewer->showReport();
    });
    // Page progress from the printer updates the wait notice through setProgress.
    FormOutput::Printer printer(m_printerPaper->isChecked(), m_session.programDir(),
                                [this](int done, int total) { setProgress(done, total); });
    FormPrintJob::Output &output = preview ? static_cast<FormPrintJob::Output &>(viewer) : printer;

    setBusy(true);
    // Stays empty when the run throws; tell has then shown the reason, and the result handling
    // below is skipped.
    std::optional<FormPrintJob::Result> result;
    try {
        result = FormPrintJob::run(m_session.mainDb(), m_session.programDir(), request, questions, output);
    } catch (const QuorvaneError &error) {
        tell(error);
    }
    // Behind a preview the screen stays disabled; otherwise the focus goes back to the list.
    setBusy(false, m_viewerFrame->isVisible());
    if (m_viewerFrame->isVisible())
        m_toolBar->setEnabled(false);
    else
        m_list->setFocus();
    if (!result)
        return;
    // A log failure from the run is reported under the step "cmdbtn_click" after the run has
    // finished.
    if (result->logFailure)
        messages().failure(QStringLiteral("cmdbtn_click"), *result->logFailure);
    if (!result->formatNotice.isEmpty())
        messages().information(result->formatNotice);
    // When the job names a row left without quantity, the list moves to it; rowOf gives -1 when
    // that serial number is no longer in the list, and the list then stays put.
    if (result->firstWithoutQuantity) {
        // Back to the list, on the first row the clerk has still to fill.
        const int row = m_model->rowOf(*result->firstWithoutQuantity);
        if (row >= 0) {
            m_list->selectRow(row);
            m_list->scrollTo(m_model->index(row, PrintClientModel::Name));
        }
    }
}

void PrintFormScreen::printProof()
{
    // One client's form on plain paper: the first ticked, else the row in
    // hand. It shows the details the records hold; nothing is saved or logged.
    std::optional<int> srNo;
    // With any row ticked, the first of tickedRows() is proofed even when another row is current;
    // the current row is used only when nothing is ticked.
    if (const QList<PaymentRow> ticked = m_model->tickedRows(); !ticked.isEmpty())
        srNo = ticked.first().srNo;
    else if (m_list->currentIndex().isValid())
        srNo = m_model->row(m_list->currentIndex().row()).srNo;
    if (!srNo) {
        messages().error(PrintMessages::NoClientSelected);
        return;
    }
    FormPrintJob::Request request;
    request.proof = true;
    request.saveDetails = false;
    // The proof goes by serial number alone rather than by the ticked rows, and always to the
    // printer, never the viewer.
    request.run.srNos = {*srNo};
    request.run.date = m_date->date();
    request.run.paperName = paperName();
    request.run.printMode = m_session.printMode();
    if (m_mode == Mode::SubBrokerWise && m_code->currentIndex() >= 0)
        request.run.brokerCode = m_code->currentText();
    ScreenQuestions questions(m_wait);
    FormOutput::Printer printer(m_printerPaper->isChecked(), m_session.programDir(),
                                [this](int done, int total) { setProgress(done, total); });
    setBusy(true);
    try {
        FormPrintJob::run(m_session.mainDb(), m_session.programDir(), request, questions, printer);
    } catch (const QuorvaneError &error) {
        tell(error);
    }
    setBusy(false);
    m_list->setFocus();
}

void PrintFormScreen::printMeasurement()
{
    // Alt+M is also the Master menu's key: a slip must not spend a sheet.
    if (!messages().ask(MeasurementQuestion))
        return;
    setBusy(true);
    try {
        // The measurement table is refilled from the main database before the sheet is prepared; a
        // failure stops there and re-enables the screen.
        MeasurementTable::refill(m_session.mainDb());
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdbtn_click"), error);
        setBusy(false);
        return;
    }
    try {
        Report sheet = PrintRun::prepareMeasurement(m_session.programDir(), m_session.mainDb(), paperName());
        m_viewer->clearSource();
        m_viewer->enableDisplayOptions();
        // The sheet goes to the default printer when one is installed; without one, printerFor
        // gets the report's own printer choice.
        const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        if (!printer.isNull())
            sheet.selectPrinter(QString(), printer.printerName(), QString());
        // Page 1 only, with no progress or started callback, corrected by the forms calibration of
        // the program directory.
        FormOutput::print(sheet, m_printerPaper->isChecked(), {}, 1, 1, {}, m_session.programDir());
    } catch (const QuorvaneError &error) {
        tell(error);
        // Any other failure re-enables the screen through the setBusy(false) below.
        if (error.number() == PrintErrors::LayoutMissing) {
            // The screen stays disabled until it is closed, as after a
            // missing layout of the measurement sheet before.
            setBusy(false, true);
            return;
        }
    }
    setBusy(false);
}

void PrintFormScreen::saveFile()
{
    if (m_model->total() == 0 || m_model->tickedCount() == 0) {
        messages().error(PrintMessages::NoClientSelected);
        return;
    }
    if (!messages().ask(SaveFileQuestion, MessageService::defaultTitle()))
        return;
    try {
        // Written to the program directory from the ticked rows; a count of zero gives no message.
        const int written = IssueDetailsFile::write(m_session.mainDb(), m_session.programDir(), m_model->tickedRows());
        if (written > 0)
            messages().information(PrintMessages::detailsWritten(
                written, QDir(m_session.programDir()).filePath(IssueDetailsFile::FileName)));
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdbtn_click"), error);
    }
}

void PrintFormScreen::transferData()
{
    // The dialog gets the run as plain rows, so it never reaches into this list.
    QList<PrintTransfer::Row> rows;
    // Every row of the list, ticked or not, goes to the dialog as a plain copy.
    for (const PaymentRow &r : m_model->rows())
        rows.append({r.srNo, r.qty, r.amount, r.number, r.date, r.bank});
    // chosenFormat is empty when no issue is selected, and the dialog receives that empty name.
    TransferDialog dialog(m_session.mainDb(), chosenFormat(), rows, this);
    dialog.exec();
    // The window manager, left to itself, gave the keyboard to no window
    // once the dialog and its last message had closed.
    window()->activateWindow();
    m_list->setFocus(Qt::OtherFocusReason);
}
