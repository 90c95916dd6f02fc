/*
 * Carries out the client screen's side of a quick add. open raises a QuickAdd request and opens
 * the master dialog, take moves each handed-over entry into its list and code box, and withdraw
 * cancels what is still asked for. m_requested records, per kind, whether this object raised a
 * request, so withdraw, also run by the destructor, cancels only those.
 */
#include "ui/clients/ClientQuickAdd.h"

#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace {

int slot(QuickAdd::Kind kind)
{
    // Index into m_requested: SubBroker is 0, Family is 1.
    return kind == QuickAdd::Kind::SubBroker ? 0 : 1;
}

QString screenOf(QuickAdd::Kind kind)
{
    return kind == QuickAdd::Kind::SubBroker ? QStringLiteral("frmSBMaster")
                                             : QStringLiteral("frmFamilyMaster");
}

} // namespace

ClientQuickAdd::ClientQuickAdd(MainWindow *main, Target subBroker, Target family)
    : m_main(main)
    , m_subBroker(subBroker)
    , m_family(family)
{}

ClientQuickAdd::~ClientQuickAdd()
{
    withdraw();
}

void ClientQuickAdd::withdraw()
{
    for (QuickAdd::Kind kind : {QuickAdd::Kind::SubBroker, QuickAdd::Kind::Family}) {
        // A kind this object never requested is left as it is.
        if (m_requested[slot(kind)])
            QuickAdd::cancel(kind);
        m_requested[slot(kind)] = false;
    }
}

QDialog *ClientQuickAdd::open(QuickAdd::Kind kind, QWidget *over)
{
    if (!m_main)
        return nullptr;
    const QString screen = screenOf(kind);
    // The main window enables the menu item of a screen this build has.
    const QAction *item = m_main->actionFor(screen);
    if (!item || !item->isEnabled()) {
        messages().failure(QStringLiteral("cmdHelp_click"),
                           tr("The master screen \"%1\" is not available.").arg(screen));
        return nullptr;
    }
    QuickAdd::request(kind);
    m_requested[slot(kind)] = true;
    QDialog *dialog = m_main->openScreenOver(screen, over);
    // A null dialog leaves no request behind, so a later take or withdraw finds nothing of this
    // kind.
    if (!dialog) {
        // The master has shown why it could not open; nothing will be
        // handed over.
        QuickAdd::cancel(kind);
        m_requested[slot(kind)] = false;
    }
    return dialog;
}

void ClientQuickAdd::take(bool &quiet)
{
    const struct
    {
        QuickAdd::Kind kind;
        Target target;
    } handovers[] = {{QuickAdd::Kind::SubBroker, m_subBroker}, {QuickAdd::Kind::Family, m_family}};
    for (const auto &h : handovers) {
        if (!QuickAdd::isPending(h.kind))
            continue;
        const auto added = QuickAdd::take(h.kind);
        // Taking a pending kind ends this object's request even when nothing was added.
        m_requested[slot(h.kind)] = false;
        if (!added)
            continue;
        quiet = true;
        h.target.list->addItem(added->name);
        // The appended name is the last item, so count() - 1 chooses it.
        h.target.list->setCurrentIndex(h.target.list->count() - 1);
        quiet = false;
        h.target.code->setText(added->code);
        h.target.list->setFocus(Qt::OtherFocusReason);
    }
}
