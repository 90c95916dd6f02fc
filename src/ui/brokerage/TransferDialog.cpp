/*
 * Lets the user pick one main broker, then copies a print run's rows to that broker through
 * PrintTransfer::run. The combo is filled from the application store at construction. The chosen
 * broker's code is kept as text in a hidden line edit, which is emptied on every selection change
 * and refilled by chooseBroker. An event filter on the combo validates the choice on Enter or when
 * Tab or the mouse moves focus away. transfer validates again if no code is held, runs the copy
 * under a busy cursor and reports the outcome.
 */
#include "ui/brokerage/TransferDialog.h"

#include "core/brokerage/ApplicationStore.h"
#include "core/common/QuorvaneError.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Look.h"
#include "ui/app/MessageService.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

const QString TransferDialog::Caption = QStringLiteral("Transfer Data");
const QString TransferDialog::ChooseBrokerText = QStringLiteral("Please Select Main Broker From List...");
const QString TransferDialog::NoMainBrokerHint = QStringLiteral(
    "The list is empty: save a broker of the type Main in the Broker Master (Master menu) first.");

QString TransferDialog::chooseBrokerMessage(const QComboBox *list)
{
    // With an empty list, the message gains a second line telling the user where to add a main
    // broker.
    return list->count() == 0 ? ChooseBrokerText + QStringLiteral("\r\n") + NoMainBrokerHint
                              : ChooseBrokerText;
}

TransferDialog::TransferDialog(QSqlDatabase db, QString issueName, QList<PrintTransfer::Row> rows,
                               QWidget *parent)
    : QDialog(parent)
    , m_db(std::move(db))
    , m_issueName(std::move(issueName))
    , m_rows(std::move(rows))
    , m_broker(new QComboBox(this))
    , m_code(new QLineEdit(this))
    , m_ok(new QPushButton(tr("&OK"), this))
{
    setObjectName(QStringLiteral("frmTransfer"));
    setWindowTitle(Caption);
    setModal(true);
    // The icon comes from the parent's top-level window, so a dialog without a parent keeps the
    // default icon.
    if (parent)
        setWindowIcon(parent->window()->windowIcon());
    Look::paint(this, Look::Background);

    m_broker->setObjectName(QStringLiteral("cmbMBName"));
    m_broker->installEventFilter(this);
    m_code->setObjectName(QStringLiteral("txtMBCode"));
    // An empty text here means no broker has been validated since the last selection change.
    m_code->hide();
    // Enter presses the button that has the focus, as the broker list hands
    // it on to OK; Enter in the list itself is the list's own.
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setAutoDefault(true);
    auto *cancel = new QPushButton(tr("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Main-Broker :"), this), 0, 0);
    layout->addWidget(m_broker, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 1, 0, 1, 2);
    m_broker->setMinimumWidth(fontMetrics().averageCharWidth() * 36);

    connect(m_ok, &QPushButton::clicked, this, &TransferDialog::transfer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Any change of selection drops the held code, so transfer has to look it up again through
    // chooseBroker.
    connect(m_broker, &QComboBox::currentIndexChanged, this, [this] { m_code->clear(); });

    try {
        m_broker->addItems(ApplicationStore(m_db).mainBrokerNames());
        // The first broker is selected when any exist. An index of -1 leaves nothing chosen, which
        // chooseBroker then reports.
        m_broker->setCurrentIndex(m_broker->count() > 0 ? 0 : -1);
        if (m_broker->currentIndex() >= 0)
            m_code->setText(
                QString::number(ApplicationStore(m_db).brokerCode(m_broker->currentText()).value_or(0)));
    } catch (const QuorvaneError &error) {
        // A load failure is reported, and the dialog stays open with whatever was listed.
        messages().failure(QStringLiteral("Form_Load"), error);
    }
}

bool TransferDialog::chooseBroker()
{
    if (m_broker->currentIndex() < 0) {
        messages().error(chooseBrokerMessage(m_broker));
        m_broker->setFocus();
        return false;
    }
    try {
        const std::optional<int> code = ApplicationStore(m_db).brokerCode(m_broker->currentText());
        // A broker without a code leaves the text empty, which transfer then rejects as not a
        // number.
        m_code->setText(code ? QString::number(*code) : QString());
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmbMBName_Validate"), error);
        return false;
    }
    return true;
}

bool TransferDialog::eventFilter(QObject *watched, QEvent *event)
{
    // m_checking keeps the filter from re-entering while chooseBroker runs, since its message box
    // can take focus and cause another FocusOut.
    if (watched != m_broker || m_checking)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (chooseBroker())
                m_ok->setFocus();
            // Enter is consumed whether or not the choice is valid, so it never reaches the dialog
            // from the list.
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason) {
            m_checking = true;
            const bool chosen = chooseBroker();
            m_checking = false;
            if (!chosen)
                QTimer::singleShot(0, m_broker, [this] { m_broker->setFocus(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TransferDialog::transfer()
{
    if (m_code->text().isEmpty() && !chooseBroker())
        return;
    bool ok = false;
    // For example, a held text of "17" gives broker 17. An empty text fails the conversion and is
    // reported like a missing choice.
    const int broker = m_code->text().toInt(&ok);
    if (!ok) {
        messages().error(chooseBrokerMessage(m_broker));
        m_broker->setFocus();
        return;
    }
    try {
        // The lambda limits the busy cursor to the run itself, so it is gone before any message
        // box appears.
        const PrintTransfer::Outcome outcome = [&] {
            const BusyCursor busy(this, tr("Transferring data"));
            return PrintTransfer::run(m_db, m_issueName, broker, m_rows);
        }();
        // Any refused row turns the report into a warning instead of information.
        if (outcome.refused.isEmpty())
            messages().information(PrintTransfer::message(outcome));
        else
            messages().warning(PrintTransfer::message(outcome));
    } catch (const QuorvaneError &error) {
        // Nothing was written: the transfer is one transaction.
        messages().failure(QStringLiteral("cmdOK_Click"), error);
        return;
    }
    // Only a completed transfer closes the dialog. A failure returns earlier and leaves the dialog
    // open for another try.
    accept();
}
