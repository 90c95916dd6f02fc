/*
 * Builds the Firm Details screen: two length-limited line edits, a centred Save button and an
 * Enter chain running name, second line, Save. The boxes are filled from FirmDetails::load on the
 * program directory; Save writes both trimmed texts through FirmDetails::save, then either reports
 * the error and stays open or reports success and closes.
 */
#include "ui/app/FirmDetailsScreen.h"

#include "core/app/FirmDetails.h"
#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "ui/app/EnterChain.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/RecordMessages.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/SelectAllOnEntry.h"
#include "ui/app/Twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString FirmDetailsScreen::Caption = QStringLiteral("Firm Details");

FirmDetailsScreen::FirmDetailsScreen(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("frmFirm"));
    setWindowTitle(Caption);
    Look::paint(this, Look::Background);

    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtFirmName"));
    m_secondLine = new QLineEdit(this);
    m_secondLine->setObjectName(QStringLiteral("txtSecondLine"));
    // The heading has one line for each; longer text would run off the page.
    m_name->setMaxLength(80);
    m_secondLine->setMaxLength(120);
    fields->addWidget(new QLabel(QStringLiteral("Firm Name"), this), 0, 0);
    fields->addWidget(m_name, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Second Line"), this), 1, 0);
    fields->addWidget(m_secondLine, 1, 1);
    layout->addLayout(fields);
    for (QLineEdit *box : {m_name, m_secondLine})
        SelectAllOnEntry::install(box);

    QPushButton *saveButton =
        ScreenWindow::addCentredButtons(this, layout, {{"cmdSave", tr("&Save")}}).first();
    connect(saveButton, &QPushButton::clicked, this, &FirmDetailsScreen::save);
    auto *chain = new EnterChain(this);
    chain->add(m_name).add(m_secondLine).add(saveButton);
    // Equal minimum and maximum sizes make this a fixed-size screen; the twips are converted to
    // pixels per axis.
    setFixedSize(Twips::toPixelsX(7500, this), Twips::toPixelsY(1900, this));

    // The file, not the session: what is saved is what the next start reads.
    const FirmDetails::Lines lines = FirmDetails::load(session.programDir());
    m_name->setText(lines.name);
    m_secondLine->setText(lines.secondLine);
    // Focusing the screen itself puts the cursor in the name box.
    setFocusProxy(m_name);
}

QWidget *FirmDetailsScreen::create(MainWindow &main)
{
    // Created without a parent; it takes the main window's icon.
    auto *screen = new FirmDetailsScreen(main.session());
    screen->setWindowIcon(main.windowIcon());
    return screen;
}

void FirmDetailsScreen::save()
{
    try {
        FirmDetails::save(m_session, {m_name->text().trimmed(), m_secondLine->text().trimmed()});
    } catch (const QuorvaneError &error) {
        // The screen stays open with the typed text intact, so the user can try again.
        messages().failure(QStringLiteral("cmdsave_click"), error);
        return;
    }
    messages().information(RecordMessages::Saved);
    ScreenWindow::close(this);
}
