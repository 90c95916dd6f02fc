#include "ui/clients/ClientScreen.h"

#include "core/app/Session.h"
#include "core/clients/ClientChecks.h"
#include "core/clients/ClientLists.h"
#include "core/clients/MaskedDate.h"
#include "core/clients/PanCheck.h"
#include "core/common/QuorvaneError.h"
#include "core/masters/QuickAdd.h"
#include "ui/app/CaptionBar.h"
#include "ui/app/EnterChain.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ModeLabel.h"
#include "ui/app/RecordMessages.h"
#include "ui/app/ScreenToolBar.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/SelectAllOnEntry.h"
#include "ui/app/Twips.h"
#include "ui/app/UnsavedChanges.h"
#include "ui/app/UpperCaseTyping.h"
#include "ui/clients/ClientFindPanel.h"
#include "ui/clients/ClientQuickAdd.h"
#include "ui/clients/MaskedDateBox.h"
#include "ui/clients/TypingLimit.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

const QString ClientScreen::Caption = QStringLiteral("Form Entry");
const QString ClientScreen::SelectFirstText = QStringLiteral("Please Select Record First !");
const QString ClientScreen::DeleteQuestion = QStringLiteral("Are You Sure You Want To Delete Record ?");
const QString ClientScreen::ToolBarLabel = QStringLiteral("cmdbtn_click ");

namespace {

const QString kPrintScreen = QStringLiteral("frmReport");

void paint(QWidget *w, const QColor &colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

// One captioned band: its caption bar over a grid of captions and fields.
QGridLayout *band(QVBoxLayout *column, QWidget *parent, const QString &caption)
{
    column->addWidget(CaptionBar::forLayout(parent, caption));
    auto *grid = new QGridLayout;
    grid->setContentsMargins(6, 2, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Captions line up across the bands of a column; spare room goes right.
    grid->setColumnMinimumWidth(0, Twips::toPixelsX(2700, parent));
    grid->setColumnStretch(9, 1);
    column->addLayout(grid);
    return grid;
}

QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLineEdit *textBox(const char *name, QWidget *parent, int widthTwips = 0, int maxLength = 255)
{
    auto *box = named(new QLineEdit(parent), name);
    TypingLimit::install(box, maxLength);
    if (widthTwips > 0)
        box->setFixedWidth(Twips::toPixelsX(widthTwips, parent));
    SelectAllOnEntry::install(box);
    return box;
}

// Widens a fixed-width box so `widest` shows whole in it: its frame and
// margins are what its size hint adds to the 17 x-widths it is made of.
void widenToShow(QLineEdit *box, const QString &widest)
{
    const QFontMetrics metrics = box->fontMetrics();
    const int padding = box->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    box->setFixedWidth(qMax(box->minimumWidth(), metrics.horizontalAdvance(widest) + padding));
}

QLineEdit *hiddenBox(const char *name, QWidget *parent)
{
    auto *box = named(new QLineEdit(parent), name);
    box->hide();
    return box;
}

QComboBox *list(const char *name, QWidget *parent, const QStringList &items = {}, int widthTwips = 0)
{
    auto *box = named(new QComboBox(parent), name);
    box->addItems(items);
    box->setCurrentIndex(-1);
    if (widthTwips > 0)
        box->setFixedWidth(Twips::toPixelsX(widthTwips, parent));
    return box;
}

QPlainTextEdit *longText(const char *name, QWidget *parent)
{
    auto *box = named(new QPlainTextEdit(parent), name);
    box->setTabChangesFocus(true);
    box->setFixedHeight(Twips::toPixelsY(700, parent));
    SelectAllOnEntry::install(box);
    return box;
}

MaskedDateBox *dateBox(const char *name, QWidget *parent)
{
    auto *box = named(new MaskedDateBox(parent), name);
    box->setFixedWidth(Twips::toPixelsX(1400, parent));
    return box;
}

// The focus leaves a box by the user's hand, not because the screen moved it.
bool leftByUser(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
}

} // namespace

ClientScreen::ClientScreen(QSqlDatabase db, MainWindow *main, QWidget *parent)
    : QWidget(parent)
    , m_store(std::move(db))
    , m_main(main)
{
    setObjectName(QStringLiteral("frmEntry"));
    setWindowTitle(Caption);
    // The form is centred in whatever room the main window gives.
    setProperty("openMaximized", true);
    if (m_main)
        setWindowIcon(m_main->windowIcon());
    paint(this, Look::Background);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    layout->addWidget(m_toolBar);
    m_area = new QWidget(this);
    m_area->installEventFilter(this);
    layout->addWidget(m_area, 1);
    buildForm();
    m_find = new ClientFindPanel(m_store, m_area);
    connect(m_find, &ClientFindPanel::chosen, this, &ClientScreen::loadRecord);
    connect(m_find, &ClientFindPanel::closed, this, &ClientScreen::closeFind);
    m_quickAdd = std::make_unique<ClientQuickAdd>(m_main, ClientQuickAdd::Target{m_subBroker, m_sbCode},
                                                  ClientQuickAdd::Target{m_family, m_fCode});
    // The choices that stay from one new client to the next (clearForNextRecord) are
    // not typed entry of their own; in a loaded record every field counts.
    const QList<const QWidget *> kept{m_subBroker, m_sbCode, m_status, m_family,  m_fCode,
                                      m_dpType,    m_dpName, m_dpId,   m_category};
    m_unsaved = std::make_unique<UnsavedChanges>(
        m_form, [this, kept](const QWidget *w) { return m_loaded || !kept.contains(w); });
    wireKeyboard();
    openScreen();
}

ClientScreen::~ClientScreen() = default;

QWidget *ClientScreen::create(MainWindow &main)
{
    return new ClientScreen(main.session().mainDb(), &main);
}

void ClientScreen::buildToolBar()
{
    // A click leaves the focus where it is, so a box's leave check does not
    // stand between the user and the button; the Enter chain can still end
    // on Save.
    m_toolBar = ScreenToolBar::create(
        this, QStringLiteral("Toolbar2"),
        {
            {"tbrSave", tr("&Save"), QStyle::SP_DialogSaveButton, [this] { save(); }},
            {"tbrDelete", tr("&Delete"), QStyle::SP_TrashIcon, [this] { deleteRecord(); }},
            {"tbrFind", tr("F&ind"), QStyle::SP_FileDialogContentsView, [this] { find(); }},
            {"tbrPrint", tr("&Print"), QStyle::SP_FileIcon, [this] { print(); }},
            {"tbrCancel", tr("&Cancel"), QStyle::SP_DialogCancelButton, [this] { cancel(); }},
            {"tbrExit", tr("E&xit"), QStyle::SP_DialogCloseButton, [this] { ScreenWindow::close(this); }},
        },
        {Qt::TabFocus});
    m_save = m_toolBar->findChild<QToolButton *>(QStringLiteral("tbrSave"));
    m_print = m_toolBar->findChild<QToolButton *>(QStringLiteral("tbrPrint"));
    // The print screen comes with its own part of the program; until this
    // build has it, the button stays off.
    const QAction *printItem = m_main ? m_main->actionFor(kPrintScreen) : nullptr;
    m_print->setEnabled(printItem && printItem->isEnabled());
}

void ClientScreen::buildForm()
{
    m_form = named(new QFrame(m_area), "fraEntry");
    m_form->setFrameShape(QFrame::Box);
    paint(m_form, Look::Frame);
    QWidget *f = m_form;

    auto *outer = new QVBoxLayout(m_form);
    outer->setContentsMargins(6, 4, 6, 6);
    m_mode = new ModeLabel(f);
    outer->addWidget(m_mode, 0, Qt::AlignRight);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(10);
    outer->addLayout(columns);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    left->setSpacing(0);
    right->setSpacing(0);
    columns->addLayout(left);
    columns->addLayout(right);

    // APPLICANT / BIDDER DETAILS
    QGridLayout *g = band(left, f, QStringLiteral("APPLICANT / BIDDER DETAILS"));
    m_subBroker = list("cmbSBName", f, {}, 3600);
    m_subBrokerHelp = named(new QToolButton(f), "cmdHelpSB");
    m_status = list("cmbStatus", f, ClientLists::statuses(), 3600);
    m_family = list("cmbFName", f, {}, 3600);
    m_familyHelp = named(new QToolButton(f), "cmdHelpFamily");
    for (QToolButton *help : {m_subBrokerHelp, m_familyHelp}) {
        help->setText(QStringLiteral("..."));
        help->setFocusPolicy(Qt::TabFocus);
    }
    auto *sbRow = new QHBoxLayout;
    sbRow->addWidget(m_subBroker);
    sbRow->addWidget(m_subBrokerHelp);
    sbRow->addStretch(1);
    auto *fRow = new QHBoxLayout;
    fRow->addWidget(m_family);
    fRow->addWidget(m_familyHelp);
    fRow->addStretch(1);
    g->addWidget(caption(tr("Sub-Broker Name"), m_subBroker, f), 0, 0);
    g->addLayout(sbRow, 0, 1, 1, 5);
    g->addWidget(caption(tr("Status"), m_status, f), 1, 0);
    g->addWidget(m_status, 1, 1, 1, 5, Qt::AlignLeft);
    g->addWidget(caption(tr("Family Name"), m_family, f), 2, 0);
    g->addLayout(fRow, 2, 1, 1, 5);
    const char *names[] = {"txtFirstName1", "txtFirstName2", "txtFirstName3"};
    const char *pans[] = {"txtPanNo", "txtPan1", "txtPan2"};
    const char *births[] = {"mskBirthDt1", "mskBirthDt2", "mskBirthDt3"};
    const QString nameCaptions[] = {tr("Sole/First Applicant Name"), tr("Second Applicant Name"),
                                    tr("Third Applicant Name")};
    for (int i = 0; i < 3; ++i) {
        Applicant &a = m_applicants[size_t(i)];
        a.name = textBox(names[i], f, 3000, 32767);
        a.pan = textBox(pans[i], f, 1300, 10);
        // The twips leave a PAN of broad letters scrolled under the frame
        // with a desktop's usual font; the box takes what the widest needs.
        widenToShow(a.pan, QStringLiteral("WWWPW9999W"));
        a.birthDate = dateBox(births[i], f);
        a.birthDate->setOverwriteMarker(true);
        a.pan->setEnabled(false);
        a.birthDate->setEnabled(false);
        // The PAN and birth date stand under their name: side by side the
        // two columns of the form do not fit a screen of 1024 pixels.
        auto *details = new QHBoxLayout;
        details->addWidget(caption(tr("PAN No"), a.pan, f));
        details->addWidget(a.pan);
        details->addSpacing(6);
        details->addWidget(caption(tr("Birth Date"), a.birthDate, f));
        details->addWidget(a.birthDate);
        details->addStretch(1);
        g->addWidget(caption(nameCaptions[i], a.name, f), 3 + 2 * i, 0);
        g->addWidget(a.name, 3 + 2 * i, 1, 1, 5, Qt::AlignLeft);
        g->addLayout(details, 4 + 2 * i, 1, 1, 5);
    }

    // BIDDERS DEPOSITORY ACCOUNT DETAILS (MANDATORY)
    g = band(left, f, QStringLiteral("BIDDERS DEPOSITORY ACCOUNT DETAILS (MANDATORY)"));
    m_dpType = list("cmbDPType", f, ClientLists::depositoryTypes(), 4400);
    m_dpName = list("txtDPName", f, {}, 4400);
    m_dpName->setEditable(true);
    m_dpName->setInsertPolicy(QComboBox::NoInsert);
    // A typed participant is stored as typed, never completed into another.
    m_dpName->setCompleter(nullptr);
    TypingLimit::install(m_dpName->lineEdit(), 255);
    SelectAllOnEntry::install(m_dpName);
    m_dpId = textBox("txtDPID", f, 1600);
    m_accNo = textBox("txtAccNo", f, 2400);
    g->addWidget(caption(tr("Depository Type"), m_dpType, f), 0, 0);
    g->addWidget(m_dpType, 0, 1, Qt::AlignLeft);
    g->addWidget(caption(tr("Depository Participant Name"), m_dpName, f), 1, 0);
    g->addWidget(m_dpName, 1, 1, Qt::AlignLeft);
    g->addWidget(caption(tr("DP - ID"), m_dpId, f), 2, 0);
    g->addWidget(m_dpId, 2, 1, Qt::AlignLeft);
    g->addWidget(caption(tr("Beneficiary Account Number"), m_accNo, f), 3, 0);
    g->addWidget(m_accNo, 3, 1, Qt::AlignLeft);
    left->addStretch(1);

    // ADDITIONAL INFORMATION
    g = band(right, f, QStringLiteral("ADDITIONAL INFORMATION"));
    m_fatherName = textBox("txtLastName1", f, 3600, 32767);
    m_address = longText("txtAddress", f);
    m_city = textBox("txtCity", f, 1800);
    m_pinCode = textBox("txtPinCode", f, 1000);
    // Wide enough for "Non - Institutional Bidder(s)" whole.
    m_category = list("cmbCategory", f, ClientLists::categories(), 3600);
    m_occupation = list("cmbOccu", f, ClientLists::occupations(), 1800);
    m_telNo = textBox("txtTelNo", f, 1800);
    m_faxNo = textBox("txtFaxNo", f, 1800);
    m_eMail = textBox("txtEMail", f, 3600);
    g->addWidget(caption(tr("Name of Father/Husband"), m_fatherName, f), 0, 0);
    g->addWidget(m_fatherName, 0, 1, 1, 3, Qt::AlignLeft);
    g->addWidget(caption(tr("Address of Sole/First Applicant"), m_address, f), 1, 0, Qt::AlignTop);
    g->addWidget(m_address, 1, 1, 1, 3);
    // One field to a row, so the column is narrow enough for 1024 pixels.
    int row = 2;
    for (const auto &[text, box] :
         std::initializer_list<std::pair<QString, QWidget *>>{{tr("City"), m_city},
                                                              {tr("Pin Code"), m_pinCode},
                                                              {tr("Category"), m_category},
                                                              {tr("Occupation"), m_occupation},
                                                              {tr("Tel. No with STD code"), m_telNo},
                                                              {tr("Fax No"), m_faxNo},
                                                              {tr("E-Mail"), m_eMail}}) {
        g->addWidget(caption(text, box, f), row, 0);
        g->addWidget(box, row++, 1, 1, 3, Qt::AlignLeft);
    }

    // DETAILS OF NOMINEE (OPTIONAL)
    g = band(right, f, QStringLiteral("DETAILS OF NOMINEE (OPTIONAL)"));
    m_nomineeName = textBox("txtNName", f, 3600, 250);
    m_guardianName = textBox("txtGName", f, 3600, 250);
    m_nomineeBirthDate = dateBox("mskNBDt", f);
    m_nomineeAddress = longText("txtNAddress", f);
    g->addWidget(caption(tr("Name"), m_nomineeName, f), 0, 0);
    g->addWidget(m_nomineeName, 0, 1, Qt::AlignLeft);
    g->addWidget(caption(tr("Name of Guardian"), m_guardianName, f), 1, 0);
    g->addWidget(m_guardianName, 1, 1, Qt::AlignLeft);
    g->addWidget(caption(tr("Birth Date (if minor)"), m_nomineeBirthDate, f), 2, 0);
    g->addWidget(m_nomineeBirthDate, 2, 1, Qt::AlignLeft);
    g->addWidget(caption(tr("Address"), m_nomineeAddress, f), 3, 0, Qt::AlignTop);
    g->addWidget(m_nomineeAddress, 3, 1);

    // BANK DETAILS
    g = band(right, f, QStringLiteral("BANK DETAILS"));
    m_bank = textBox("txtBank", f, 3600, 250);
    m_rtgs = textBox("txtRTGS", f, 2400);
    m_ifsc = textBox("txtIFCI", f, 2400);
    g->addWidget(caption(tr("Bank Name"), m_bank, f), 0, 0);
    g->addWidget(m_bank, 0, 1, Qt::AlignLeft);
    g->addWidget(caption(tr("Bank RTGS :"), m_rtgs, f), 1, 0);
    g->addWidget(m_rtgs, 1, 1, Qt::AlignLeft);
    g->addWidget(caption(tr("Bank IFSC    :"), m_ifsc, f), 2, 0);
    g->addWidget(m_ifsc, 2, 1, Qt::AlignLeft);
    right->addStretch(1);

    m_srNo = hiddenBox("txtSrNo", f);
    m_sbCode = hiddenBox("txtSBCode", f);
    m_sbCode->setReadOnly(true);
    m_fCode = hiddenBox("txtFCode", f);
    m_date = dateBox("mskDt", f);
    m_date->setOverwriteMarker(true);
    m_date->hide();
    m_sbaCode = hiddenBox("txtSBACode", f);
    m_secondNames = {hiddenBox("txtSecondName1", f), hiddenBox("txtSecondName2", f),
                     hiddenBox("txtSecondName3", f)};
    m_lastName2 = hiddenBox("txtLastName2", f);
    m_lastName3 = hiddenBox("txtLastName3", f);

    m_form->setFixedSize(m_form->sizeHint());
    // The form is placed by hand, so the room it needs is told to the layout:
    // a workspace smaller than that scrolls rather than cutting the form off.
    m_area->setMinimumSize(m_form->size());
}

void ClientScreen::wireKeyboard()
{
    UpperCaseTyping::install(this);

    auto *chain = new EnterChain(this);
    chain->add(m_subBroker).add(m_status).add(m_family);
    QWidget *afterApplicant[] = {m_applicants[1].name, m_applicants[2].name, m_dpType};
    for (int i = 0; i < 3; ++i) {
        const Applicant &a = m_applicants[size_t(i)];
        chain->add(a.name);
        chain->setRoute(a.name, [a, next = afterApplicant[i]]() -> QWidget * {
            return a.name->text().trimmed().isEmpty() ? next : a.pan;
        });
        chain->add(a.pan, [this, i] { return checkPan(i); });
        chain->add(a.birthDate, [this, i] { return checkBirthDate(i); });
        chain->setRoute(a.birthDate, [next = afterApplicant[i]] { return next; });
    }
    chain->add(m_dpType).add(m_dpName).add(m_dpId).add(m_accNo).add(m_fatherName).add(m_address).add(m_city);
    chain->add(m_pinCode).add(m_category).add(m_occupation).add(m_telNo).add(m_faxNo).add(m_eMail);
    chain->add(m_nomineeName).add(m_guardianName).add(m_nomineeBirthDate).add(m_nomineeAddress);
    chain->add(m_bank).add(m_rtgs).add(m_ifsc).add(m_save);

    for (int i = 0; i < 3; ++i) {
        const Applicant &a = m_applicants[size_t(i)];
        connect(a.name, &QLineEdit::textChanged, this, [this, i] { applicantNameChanged(i); });
        a.pan->installEventFilter(this);
        a.birthDate->installEventFilter(this);
    }
    m_occupation->installEventFilter(this);

    connect(m_subBroker, &QComboBox::currentIndexChanged, this, &ClientScreen::chooseSubBroker);
    connect(m_family, &QComboBox::currentIndexChanged, this, &ClientScreen::chooseFamily);
    connect(m_dpType, &QComboBox::currentIndexChanged, this, &ClientScreen::chooseDepository);
    connect(m_dpName, &QComboBox::activated, this, &ClientScreen::chooseParticipant);
    connect(m_subBrokerHelp, &QToolButton::clicked, this, [this] { openMaster(QuickAdd::Kind::SubBroker); });
    connect(m_familyHelp, &QToolButton::clicked, this, [this] { openMaster(QuickAdd::Kind::Family); });

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_find->isVisible())
            m_find->close();
        else
            ScreenWindow::close(this);
    });
}

void ClientScreen::openScreen()
{
    fillFamilies();
    fillSubBrokers();
    try {
        m_date->setMaskedText(MaskedDate::fromDate(QDate::currentDate()));
        // Choosing the first items runs their actions: the hidden codes and
        // the participants are ready.
        for (QComboBox *box : {m_status, m_category, m_dpType, m_subBroker, m_family}) {
            if (box->count() > 0) {
                box->setCurrentIndex(-1);
                box->setCurrentIndex(0);
            }
        }
        setEditing(std::nullopt);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("Form_Load"), error);
    }
    m_unsaved->markClean();
}

void ClientScreen::fillSubBrokers()
{
    try {
        const QStringList names = m_store.subBrokerNames();
        m_quiet = true;
        m_subBroker->clear();
        m_subBroker->addItems(names);
        m_subBroker->setCurrentIndex(-1);
        m_quiet = false;
    } catch (const QuorvaneError &error) {
        m_quiet = false;
        messages().failure(QStringLiteral("FillSBName"), error);
    }
}

void ClientScreen::fillFamilies()
{
    try {
        const QStringList names = m_store.familyNames();
        m_quiet = true;
        m_family->clear();
        m_family->addItems(names);
        m_family->setCurrentIndex(-1);
        m_quiet = false;
    } catch (const QuorvaneError &error) {
        m_quiet = false;
        messages().failure(QStringLiteral("FillFName"), error);
    }
}

void ClientScreen::chooseSubBroker(int index)
{
    if (m_quiet || index < 0)
        return;
    try {
        // A name whose master row has gone (deleted while this screen was
        // open) must not keep the code of the name chosen before it; an
        // empty code makes the save ask for a sub-broker.
        const auto code = m_store.subBrokerCode(m_subBroker->itemText(index));
        m_sbCode->setText(code ? QString::number(*code) : QString());
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmbSBName_Click"), error);
    }
}

void ClientScreen::chooseFamily(int index)
{
    if (m_quiet || index < 0)
        return;
    try {
        const auto code = m_store.familyCode(m_family->itemText(index));
        m_fCode->setText(code ? QString::number(*code) : QString());
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmbFName_Click"), error);
    }
}

void ClientScreen::chooseDepository(int index)
{
    try {
        m_participants.clear();
        m_dpName->clear();
        if (index < 0) {
            m_dpId->clear();
            return;
        }
        m_participants = m_store.participants(m_dpType->itemText(index));
        for (const Participant &p : std::as_const(m_participants))
            m_dpName->addItem(p.name);
        m_dpName->setCurrentIndex(-1);
        // Only typing is limited: a longer number already in the box stays
        // whole, and the save checks refuse it.
        TypingLimit::install(m_accNo, ClientLists::accountNumberLength(index));
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmbDPType_Click"), error);
    }
}

void ClientScreen::chooseParticipant(int index)
{
    if (index >= 0 && index < m_participants.size())
        m_dpId->setText(m_participants.at(index).dpId);
}

void ClientScreen::applicantNameChanged(int applicant)
{
    const Applicant &a = m_applicants[size_t(applicant)];
    const bool named = !a.name->text().trimmed().isEmpty();
    a.pan->setEnabled(named);
    a.birthDate->setEnabled(named);
    if (!named) {
        a.pan->clear();
        a.birthDate->clearToMask();
    }
}

bool ClientScreen::checkPan(int applicant)
{
    QLineEdit *box = m_applicants[size_t(applicant)].pan;
    const PanCheck check = PanCheck::run(box->text());
    box->setText(check.text());
    if (check.passed())
        return true;
    // The message box takes the focus for a moment; that is not the user
    // leaving the box again.
    m_checking = true;
    if (check.outcome() == PanCheck::Outcome::Incorrect)
        messages().plain(check.message());
    else
        messages().error(check.message());
    m_checking = false;
    return false;
}

// A box that cannot be left says why, or the clerk is left with a caret that
// does not move.
bool ClientScreen::checkBirthDate(int applicant)
{
    if (MaskedDate::isAcceptable(m_applicants[size_t(applicant)].birthDate->maskedText()))
        return true;
    m_checking = true;
    messages().error(ClientChecks::withHint(ClientChecks::BirthDateMessage, ClientChecks::BirthDateHint));
    m_checking = false;
    return false;
}

ClientEntry ClientScreen::entry() const
{
    ClientEntry e;
    e.srNo = m_srNo->text();
    e.sbCode = m_sbCode->text();
    e.fCode = m_fCode->text();
    e.dt = m_date->maskedText();
    e.sbaCode = m_sbaCode->text();
    e.status = m_status->currentIndex() < 0 ? QString() : m_status->currentText();
    e.applicant1Name = m_applicants[0].name->text();
    e.applicant2Name = m_applicants[1].name->text();
    e.applicant3Name = m_applicants[2].name->text();
    e.secondName1 = m_secondNames[0]->text();
    e.secondName2 = m_secondNames[1]->text();
    e.secondName3 = m_secondNames[2]->text();
    e.fatherOrHusbandName = m_fatherName->text();
    e.lastName2 = m_lastName2->text();
    e.lastName3 = m_lastName3->text();
    e.applicant1Pan = m_applicants[0].pan->text();
    e.applicant2Pan = m_applicants[1].pan->text();
    e.applicant3Pan = m_applicants[2].pan->text();
    e.applicant1BirthDate = m_applicants[0].birthDate->maskedText();
    e.applicant2BirthDate = m_applicants[1].birthDate->maskedText();
    e.applicant3BirthDate = m_applicants[2].birthDate->maskedText();
    e.dpTypeIndex = m_dpType->currentIndex();
    e.dpType = e.dpTypeIndex < 0 ? QString() : m_dpType->currentText();
    e.dpName = m_dpName->currentText();
    e.dpId = m_dpId->text();
    e.accNo = m_accNo->text();
    e.address = m_address->toPlainText();
    e.city = m_city->text();
    e.pinCode = m_pinCode->text();
    e.categoryIndex = m_category->currentIndex();
    e.category = e.categoryIndex < 0 ? QString() : m_category->currentText();
    e.occupation = m_occupation->currentIndex() < 0 ? QString() : m_occupation->currentText();
    e.telNo = m_telNo->text();
    e.faxNo = m_faxNo->text();
    e.eMail = m_eMail->text();
    e.nomineeName = m_nomineeName->text();
    e.guardianName = m_guardianName->text();
    e.nomineeBirthDate = m_nomineeBirthDate->maskedText();
    e.nomineeAddress = m_nomineeAddress->toPlainText();
    e.bankName = m_bank->text();
    e.rtgs = m_rtgs->text();
    e.ifsc = m_ifsc->text();
    return e;
}

QWidget *ClientScreen::fieldWidget(ClientField field) const
{
    switch (field) {
    case ClientField::SubBroker: return m_subBroker;
    case ClientField::Family: return m_family;
    case ClientField::Status: return m_status;
    case ClientField::FirstName1: return m_applicants[0].name;
    case ClientField::DepositoryType: return m_dpType;
    case ClientField::ParticipantName: return m_dpName;
    case ClientField::DpId: return m_dpId;
    case ClientField::AccountNumber: return m_accNo;
    case ClientField::Address: return m_address;
    case ClientField::City: return m_city;
    case ClientField::Category: return m_category;
    case ClientField::NomineeBirthDate: return m_nomineeBirthDate;
    }
    return m_subBroker;
}

// Save may be pressed (by mouse or Alt+S) while the focus is still in a PAN
// box, which is then never left; every named applicant's PAN is checked here
// as leaving its box would, so a wrong one is never stored.
bool ClientScreen::checkPans()
{
    for (int i = 0; i < 3; ++i) {
        const Applicant &a = m_applicants[size_t(i)];
        if (a.name->text().trimmed().isEmpty())
            continue;
        if (!checkPan(i)) {
            a.pan->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void ClientScreen::save()
{
    if (!checkPans())
        return;
    const ClientEntry e = entry();
    if (const auto failure = ClientChecks::checkValidation(e)) {
        messages().error(failure->message);
        fieldWidget(failure->field)->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        ClientRecord record = e.toRecord();
        if (!m_loaded) {
            m_store.add(record);
            messages().information(RecordMessages::Saved);
        } else {
            record.srNo = *m_loaded;
            if (!m_nomineeBirthDate->isModified())
                record.nomineeBirthDate = m_loadedNomineeDate;
            if (m_asRead && m_asRead->srNo == record.srNo)
                m_store.update(record, *m_asRead);
            else
                m_store.update(record);
            setEditing(std::nullopt);
            messages().information(RecordMessages::Updated);
        }
        clearForNextRecord();
    } catch (const QuorvaneError &error) {
        messages().failure(error.source() == ClientStore::AutoCodeSource ? ClientStore::AutoCodeSource
                                                                         : QStringLiteral("Entry_Save"),
                           error);
    }
}

void ClientScreen::deleteRecord()
{
    if (!m_loaded) {
        messages().warning(SelectFirstText);
        return;
    }
    try {
        // Rows that name the client would pass to the next new client, who
        // is given the same number.
        if (const auto refusal = m_store.deleteRefusal(*m_loaded)) {
            messages().error(refusal->join(QStringLiteral("\r\n")));
            return;
        }
        if (!messages().ask(DeleteQuestion))
            return;
        m_store.remove(*m_loaded);
        setEditing(std::nullopt);
        messages().information(RecordMessages::Deleted);
        clearForNextRecord();
    } catch (const QuorvaneError &error) {
        messages().failure(ToolBarLabel, error);
    }
}

// Typed entry is saved or dropped, as the clerk says, before the screen is
// left or another record is looked for.
bool ClientScreen::allowLeave()
{
    return m_unsaved->allowLeave(windowTitle(), [this] { save(); });
}

void ClientScreen::find()
{
    if (!allowLeave())
        return;
    m_find->open();
    if (m_find->isVisible()) {
        m_form->setEnabled(false);
        m_toolBar->setEnabled(false);
    }
}

void ClientScreen::closeFind()
{
    m_form->setEnabled(true);
    m_toolBar->setEnabled(true);
    m_subBroker->setFocus(Qt::OtherFocusReason);
}

void ClientScreen::print()
{
    if (m_main && m_print->isEnabled())
        m_main->openScreen(kPrintScreen);
}

void ClientScreen::cancel()
{
    clearForNextRecord();
}

void ClientScreen::openMaster(QuickAdd::Kind kind)
{
    QDialog *master = m_quickAdd->open(kind, this);
    if (!master)
        return;
    QComboBox *list = kind == QuickAdd::Kind::SubBroker ? m_subBroker : m_family;
    connect(master, &QDialog::finished, this, [this, list] {
        takeQuickAdds();
        // Added or not, the clerk goes on from the list the "..." serves;
        // the window under the dialog is asked back, so no other window of
        // the desktop keeps the keyboard.
        list->setFocus(Qt::OtherFocusReason);
        if (!window()->isActiveWindow()) {
            m_focusOnReturn = list;
            window()->activateWindow();
        }
    });
}

void ClientScreen::takeQuickAdds()
{
    m_quickAdd->take(m_quiet);
}

void ClientScreen::loadRecord(int srNo)
{
    try {
        const std::optional<ClientRecord> record = m_store.load(srNo);
        if (!record)
            return;
        const ClientEntry e = ClientEntry::fromRecord(*record);
        m_srNo->setText(e.srNo);
        m_loadedNomineeDate = record->nomineeBirthDate;
        m_asRead = record;

        // The list shows the master's name; the code stays the record's own.
        const struct
        {
            QComboBox *list;
            QLineEdit *code;
            std::optional<QString> name;
            QString value;
        } masters[] = {
            {m_subBroker, m_sbCode, record->sbCode ? m_store.subBrokerName(*record->sbCode) : std::nullopt,
             e.sbCode},
            {m_family, m_fCode, record->fCode ? m_store.familyName(*record->fCode) : std::nullopt, e.fCode},
        };
        for (const auto &m : masters) {
            m.code->setText(m.value);
            if (!m.name)
                continue;
            const int index = m.list->findText(*m.name);
            if (index >= 0) {
                m_quiet = true;
                m.list->setCurrentIndex(index);
                m_quiet = false;
            }
        }
        showEntry(e);
        m_find->hide();
        m_form->setEnabled(true);
        m_toolBar->setEnabled(true);
        m_subBroker->setFocus(Qt::OtherFocusReason);
        setEditing(srNo);
        m_unsaved->markClean();
    } catch (const QuorvaneError &error) {
        m_quiet = false;
        messages().failure(QStringLiteral("cmdFind_click"), error);
    }
}

void ClientScreen::showEntry(const ClientEntry &e)
{
    m_date->setMaskedText(e.dt);
    m_sbaCode->setText(e.sbaCode);
    m_status->setCurrentIndex(m_status->findText(e.status));
    const QString names[] = {e.applicant1Name, e.applicant2Name, e.applicant3Name};
    const QString pans[] = {e.applicant1Pan, e.applicant2Pan, e.applicant3Pan};
    const QString births[] = {e.applicant1BirthDate, e.applicant2BirthDate, e.applicant3BirthDate};
    const QString seconds[] = {e.secondName1, e.secondName2, e.secondName3};
    for (int i = 0; i < 3; ++i) {
        Applicant &a = m_applicants[size_t(i)];
        a.name->setText(names[i]); // enables or resets its PAN and birth date
        a.pan->setText(pans[i]);
        a.birthDate->setMaskedText(births[i]);
        m_secondNames[size_t(i)]->setText(seconds[i]);
    }
    m_fatherName->setText(e.fatherOrHusbandName);
    m_lastName2->setText(e.lastName2);
    m_lastName3->setText(e.lastName3);
    // The depository refills the participants before the participant is
    // shown. A stored text that is none of the list's items (an imported
    // record) shows no choice, rather than the previous record's, so the
    // save asks for one.
    if (m_dpType->currentIndex() == e.dpTypeIndex)
        chooseDepository(e.dpTypeIndex);
    else
        m_dpType->setCurrentIndex(e.dpTypeIndex);
    m_dpName->setEditText(e.dpName);
    m_dpId->setText(e.dpId);
    m_accNo->setText(e.accNo);
    m_address->setPlainText(e.address);
    m_city->setText(e.city);
    m_pinCode->setText(e.pinCode);
    m_category->setCurrentIndex(e.categoryIndex);
    m_occupation->setCurrentIndex(-1);
    m_occupation->setCurrentIndex(m_occupation->findText(e.occupation));
    m_telNo->setText(e.telNo);
    m_faxNo->setText(e.faxNo);
    m_eMail->setText(e.eMail);
    m_nomineeName->setText(e.nomineeName);
    m_guardianName->setText(e.guardianName);
    m_nomineeBirthDate->setMaskedText(e.nomineeBirthDate);
    m_nomineeBirthDate->setModified(false);
    m_nomineeAddress->setPlainText(e.nomineeAddress);
    m_bank->setText(e.bankName);
    m_rtgs->setText(e.rtgs);
    m_ifsc->setText(e.ifsc);
}

// Clears the record's own fields after a save, a delete or Cancel. The
// sub-broker, family, status, depository, participant and category stay, so
// a run of clients of one family is typed without choosing them again.
void ClientScreen::clearForNextRecord()
{
    try {
        // The depository participant stays for the next client, and its DP ID
        // with it: emptied alone, the next save would store a pair that does
        // not match.
        for (QLineEdit *box : m_form->findChildren<QLineEdit *>()) {
            if (box == m_sbCode || box == m_fCode || box == m_dpId || qobject_cast<MaskedDateBox *>(box) ||
                qobject_cast<QComboBox *>(box->parentWidget()))
                continue;
            box->clear();
        }
        for (QPlainTextEdit *box : m_form->findChildren<QPlainTextEdit *>())
            box->clear();
        m_nomineeBirthDate->clearToMask();
        m_occupation->setCurrentIndex(-1);
        // A new record is entered today, whatever record was loaded before.
        m_date->setMaskedText(MaskedDate::fromDate(QDate::currentDate()));
        setEditing(std::nullopt);
        m_subBroker->setFocus(Qt::OtherFocusReason);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("Txt_Null"), error);
    }
    m_unsaved->markClean();
}

void ClientScreen::setEditing(std::optional<int> srNo)
{
    m_loaded = srNo;
    m_mode->setMode(srNo ? ModeLabel::Mode::Edit : ModeLabel::Mode::AddNew);
}

void ClientScreen::placePanels()
{
    m_form->move(ScreenWindow::centredAbove(m_area->size(), m_form->size(), 300, this));
    m_find->move(ScreenWindow::centredAbove(m_area->size(), m_find->size(), 200, this));
}

void ClientScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // In the workspace the screen is active when its child window is.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        connect(sub, &QMdiSubWindow::windowStateChanged, this, &ClientScreen::subWindowStateChanged,
                Qt::UniqueConnection);
    }
}

void ClientScreen::closeEvent(QCloseEvent *event)
{
    if (!allowLeave()) {
        event->ignore();
        return;
    }
    m_quickAdd->withdraw();
    QWidget::closeEvent(event);
}

void ClientScreen::subWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now)
{
    if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
        takeQuickAdds();
}

bool ClientScreen::event(QEvent *event)
{
    // In the workspace every widget of the main window hears WindowActivate
    // whenever the main window gets the activation back (after any message
    // box, a master's "Record is Saved" among them); only the child window's
    // own activation counts there.
    if (event->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow *>(parentWidget()))
        takeQuickAdds();
    if (event->type() == QEvent::WindowActivate && m_focusOnReturn) {
        m_focusOnReturn->setFocus(Qt::OtherFocusReason);
        m_focusOnReturn.clear();
    }
    return QWidget::event(event);
}

bool ClientScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Resize) {
        placePanels();
        return false;
    }
    if (watched == m_occupation && event->type() == QEvent::KeyPress) {
        // Any key chooses in the occupation list and moves on to the telephone.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->text().isEmpty() && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter &&
            key->key() != Qt::Key_Escape)
            QTimer::singleShot(0, m_telNo, [this] { m_telNo->setFocus(Qt::OtherFocusReason); });
        return false;
    }
    if (event->type() != QEvent::FocusOut || m_checking || !leftByUser(event))
        return false;
    for (int i = 0; i < 3; ++i) {
        const Applicant &a = m_applicants[size_t(i)];
        // A box with a wrong PAN or date cannot be left until it is put right.
        if (watched == a.pan && a.pan->isEnabled() && !checkPan(i)) {
            QTimer::singleShot(0, a.pan, [box = a.pan] { box->setFocus(Qt::OtherFocusReason); });
            return false;
        }
        if (watched == a.birthDate && a.birthDate->isEnabled() && !checkBirthDate(i)) {
            QTimer::singleShot(0, a.birthDate, [box = a.birthDate] { box->setFocus(Qt::OtherFocusReason); });
            return false;
        }
    }
    return false;
}
