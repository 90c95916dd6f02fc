#include "ui/formats/SelectFormatScreen.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/Twips.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

const QString SelectFormatScreen::Caption = QStringLiteral("Select Form Format");
const QString SelectFormatScreen::SelectFirstText = QStringLiteral("Please Select Form Format First !");

namespace {

constexpr int WidthTwips = 4800;
constexpr int HeightTwips = 5400;

} // namespace

SelectFormatScreen::SelectFormatScreen(QSqlDatabase db, QWidget *parent)
    : QWidget(parent)
    , m_store(db)
{
    setObjectName(QStringLiteral("frmSelFrmt"));
    setWindowTitle(Caption);
    setFixedSize(Twips::toPixelsX(WidthTwips, this), Twips::toPixelsY(HeightTwips, this));
    QPalette back = palette();
    back.setColor(QPalette::Window, Look::Background);
    setPalette(back);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    const int margin = Twips::toPixelsX(120, this);
    layout->setContentsMargins(margin, margin, margin, margin);

    auto *heading = new QLabel(tr("SELECT FORM FORMAT"), this);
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
    m_list->setObjectName(QStringLiteral("lstFormat"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);

    auto *save = new QPushButton(tr("&Save"), this);
    save->setObjectName(QStringLiteral("cmdSave"));
    save->setDefault(true);
    auto *exit = new QPushButton(tr("E&xit"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &SelectFormatScreen::save);
    connect(exit, &QPushButton::clicked, this, [this] { ScreenWindow::close(this); });

    // Sorted by name, as every other list of formats is, so an office with
    // many issues finds one by its name. Where two formats carry the mark,
    // the one the print run uses is the one shown.
    QList<FormatHeader> headers = m_store.headers();
    std::stable_sort(headers.begin(), headers.end(), [](const FormatHeader &a, const FormatHeader &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    const std::optional<FormatHeader> current = m_store.current();
    for (const FormatHeader &h : headers) {
        auto *item = new QListWidgetItem(h.name, m_list);
        if (current && h.srNo == current->srNo)
            m_list->setCurrentItem(item);
    }
    setFocusProxy(m_list);
}

QWidget *SelectFormatScreen::create(MainWindow &main)
{
    // A failure to open is reported by the main window under the menu's own label.
    auto *screen = new SelectFormatScreen(main.session().mainDb());
    screen->setWindowIcon(main.windowIcon());
    return screen;
}

void SelectFormatScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_list->setFocus();
}

bool SelectFormatScreen::eventFilter(QObject *watched, QEvent *event)
{
    // "&Save" is the default button: Enter in the list presses it.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            save();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SelectFormatScreen::save()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        messages().warning(SelectFirstText);
        return;
    }
    const QString name = selected.first()->text();
    try {
        m_store.markCurrent(name);
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("cmdbtn_click"), error);
        return;
    }
    messages().information(name + QStringLiteral(" is Set as Current Form Format."));
    ScreenWindow::close(this);
}
