#include "ui/formats/ImportFormScreen.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "core/formats/FormatImport.h"
#include "core/formats/FormatLibrary.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/Twips.h"
#include "ui/formats/MessageQuestions.h"
#include "ui/formats/TickList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

const QString ImportFormScreen::Caption = QStringLiteral("Import Form Format");

namespace {

constexpr int WidthTwips = 4800;
constexpr int HeightTwips = 5400;

} // namespace

ImportFormScreen::ImportFormScreen(QSqlDatabase main, QSqlDatabase library, QWidget *parent)
    : QWidget(parent)
    , m_main(std::move(main))
    , m_library(std::move(library))
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(Caption);
    setFixedSize(Twips::toPixelsX(WidthTwips, this), Twips::toPixelsY(HeightTwips, this));
    QPalette back = palette();
    back.setColor(QPalette::Window, Look::Background);
    setPalette(back);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    const int margin = Twips::toPixelsX(120, this);
    layout->setContentsMargins(margin, margin, margin, margin);

    auto *heading = new QLabel(tr("IMPORT FORM FORMAT"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    heading->setIndent(Twips::toPixelsX(90, this));
    heading->setFixedHeight(Twips::toPixelsY(285, this));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    heading->setFont(bold);
    QPalette bar = heading->palette();
    bar.setColor(QPalette::Window, Look::CaptionBar);
    bar.setColor(QPalette::WindowText, Qt::white);
    heading->setPalette(bar);
    heading->setAutoFillBackground(true);
    layout->addWidget(heading);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstImport"));
    layout->addWidget(m_list, 1);

    auto *importButton = new QPushButton(tr("&Import"), this);
    importButton->setObjectName(QStringLiteral("cmdImport"));
    importButton->setDefault(true);
    auto *exit = new QPushButton(tr("E&xit"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(importButton);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    connect(importButton, &QPushButton::clicked, this, &ImportFormScreen::import);
    connect(exit, &QPushButton::clicked, this, [this] { ScreenWindow::close(this); });

    TickList::fill(m_list, FormatLibrary(m_library).names());
    setFocusProxy(m_list);
}

QWidget *ImportFormScreen::create(MainWindow &main)
{
    auto *screen = new ImportFormScreen(main.session().mainDb(), main.session().libraryDb());
    screen->setWindowIcon(main.windowIcon());
    return screen;
}

void ImportFormScreen::import()
{
    try {
        MessageQuestions questions(this);
        const FormatImport::Outcome outcome =
            FormatImport(m_main, m_library).run(TickList::ticked(m_list), questions);
        if (outcome.completed)
            ScreenWindow::close(this);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdimp_click"), error);
    }
}
