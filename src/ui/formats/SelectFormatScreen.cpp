#include "ui/formats/SelectFormatScreen.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "ui/app/CaptionBar.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ScreenWindow.h"
#include "ui/app/Twips.h"
#include "ui/formats/FormatListFrame.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

const QString SelectFormatScreen::Caption = QStringLiteral("Select Form Format");
const QString SelectFormatScreen::SelectFirstText = QStringLiteral("Please Select Form Format First !");

SelectFormatScreen::SelectFormatScreen(QSqlDatabase db, QWidget *parent)
    : QWidget(parent)
    , m_store(db)
{
    QVBoxLayout *layout =
        FormatListFrame::build(this, QStringLiteral("frmSelFrmt"), Caption, tr("SELECT FORM FORMAT"));
    const FormatListFrame::Parts parts = FormatListFrame::finish(this, layout, QStringLiteral("lstFormat"),
                                                                 tr("&Save"), QStringLiteral("cmdSave"));
    m_list = parts.list;
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->installEventFilter(this);
    connect(parts.action, &QPushButton::clicked, this, &SelectFormatScreen::save);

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
