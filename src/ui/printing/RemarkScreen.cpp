/*
 * Edits, in a single line box, the remark text that RemarkFile keeps under the program directory.
 * The constructor builds the box and a centred Save button, fixes the window size in twips and
 * loads the current text. Save writes the box back and closes the screen, or reports the failure
 * and leaves the screen open.
 */
#include "ui/printing/RemarkScreen.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "core/printing/RemarkFile.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/SelectAllOnEntry.h"
#include "ui/app/Twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString RemarkScreen::Caption = QStringLiteral("Remark");

RemarkScreen::RemarkScreen(const QString &programDir, QWidget *parent)
    : QWidget(parent)
    , m_programDir(programDir)
{
    setObjectName(QStringLiteral("frmRemark"));
    setWindowTitle(Caption);
    Look::paint(this, Look::Background);

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Remark"), this));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtRemark"));
    SelectAllOnEntry::install(m_text);
    row->addWidget(m_text, 1);
    layout->addLayout(row);
    // Only one button is asked for, so the first one returned is Save.
    QPushButton *saveButton =
        ScreenWindow::addCentredButtons(this, layout, {{"cmdSave", tr("&Save")}}).first();
    connect(saveButton, &QPushButton::clicked, this, &RemarkScreen::save);
    // 6500 by 1500 twips, each axis converted to pixels for this widget's screen.
    setFixedSize(Twips::toPixelsX(6500, this), Twips::toPixelsY(1500, this));

    // A failure here leaves the screen's opening to the main window, which
    // names the screen in its message.
    m_text->setText(RemarkFile::load(programDir));
    setFocusProxy(m_text);
}

QWidget *RemarkScreen::create(MainWindow &main)
{
    auto *screen = new RemarkScreen(main.session().programDir());
    screen->setWindowIcon(main.windowIcon());
    return screen;
}

void RemarkScreen::save()
{
    try {
        RemarkFile::save(m_programDir, m_text->text());
    } catch (const QuorvaneError &error) {
        // The report names the handler cmdsave_click; returning here keeps the screen open with
        // the typed text, and the close below is reached only after a successful save.
        messages().failure(QStringLiteral("cmdsave_click"), error);
        return;
    }
    ScreenWindow::close(this);
}
