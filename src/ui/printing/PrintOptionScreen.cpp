/*
 * Shows two radio buttons for DOS-based or Windows-based printing, checks the one matching the
 * stored option when the screen opens, and stores each later click through PrintOption::choose.
 * Failures while loading or storing go to the message service under a label.
 */
#include "ui/printing/PrintOptionScreen.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "core/printing/PrintOption.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

const QString PrintOptionScreen::Caption = QStringLiteral("Print Option");

PrintOptionScreen::PrintOptionScreen(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("frmPrintOption"));
    setWindowTitle(Caption);
    Look::paint(this, Look::Background);

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("PRINT OPTION"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto *frame = new QGroupBox(this);
    auto *choices = new QVBoxLayout(frame);
    m_dos = new QRadioButton(tr("&Dos - Base Printing"), frame);
    m_dos->setObjectName(QStringLiteral("optDos"));
    m_windows = new QRadioButton(tr("&Windows - Base Printing"), frame);
    m_windows->setObjectName(QStringLiteral("optWindows"));
    choices->addWidget(m_dos);
    choices->addWidget(m_windows);
    layout->addWidget(frame);
    // A choice is written as it is made; OK and Exit both only close.
    QPushButton *ok = ScreenWindow::addCentredButtons(this, layout, {{"cmdOK", tr("&OK")}}).first();
    connect(ok, &QPushButton::clicked, this, [this] { ScreenWindow::close(this); });
    // The size is given in twips and converted separately for each axis, against this widget's
    // screen.
    setFixedSize(Twips::toPixelsX(4200, this), Twips::toPixelsY(2600, this));

    try {
        // When nothing is stored, neither button is checked. Any stored value other than DosBased
        // checks the Windows button.
        if (const std::optional<qint16> mode = PrintOption::load(session))
            (*mode != PrintOption::DosBased ? m_windows : m_dos)->setChecked(true);
    } catch (const QuorvaneError &error) {
        // A failed load is only reported, so the screen still opens with no button checked.
        messages().failure(QStringLiteral("Form_load"), error);
    }
    // Wired after the first choice is shown, so opening writes nothing.
    connect(m_dos, &QRadioButton::clicked, this, [this] { choose(PrintOption::DosBased); });
    connect(m_windows, &QRadioButton::clicked, this, [this] { choose(PrintOption::WindowsBased); });
}

QWidget *PrintOptionScreen::create(MainWindow &main)
{
    // No parent is passed, and the window takes the main window's icon.
    auto *screen = new PrintOptionScreen(main.session());
    screen->setWindowIcon(main.windowIcon());
    return screen;
}

// The clicked button stays checked whether or not the write succeeds, and a failure is reported
// under "option1".
void PrintOptionScreen::choose(qint16 mode)
{
    try {
        PrintOption::choose(m_session, mode);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("option1"), error);
    }
}
