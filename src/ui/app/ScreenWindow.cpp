#include "ui/app/ScreenWindow.h"

#include "ui/app/Twips.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace ScreenWindow {

namespace {

// A key press that the focused control ignored travels up its parents to
// the child window, so shortcuts and the controls' own uses of Escape come
// first.
class EscapeCloses : public QObject
{
public:
    explicit EscapeCloses(QMdiSubWindow *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) ||
                (key->key() == Qt::Key_F4 && key->modifiers() == Qt::ControlModifier)) {
                m_window->close();
                return true;
            }
        }
        return false;
    }

private:
    QMdiSubWindow *m_window;
};

class ScreenDialog : public QDialog
{
public:
    ScreenDialog(QWidget *screen, QWidget *over)
        : QDialog(over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
        , m_screen(screen)
    {
        setObjectName(screen->objectName() + QStringLiteral("Dialog"));
        setWindowTitle(screen->windowTitle());
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    // Every way out comes here; the screen's close event asks about typed
    // entry and may keep it open.
    void reject() override
    {
        if (m_screen && m_screen->isVisible() && !m_screen->close())
            return;
        QDialog::reject();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::ControlModifier) {
            reject();
            return;
        }
        // Enter belongs to the screen's own fields, never to a default
        // button of the dialog.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return;
        QDialog::keyPressEvent(event);
    }

private:
    QPointer<QWidget> m_screen;
};

} // namespace

QPoint centredAbove(const QSize &area, const QSize &box, int aboveTwips, const QWidget *ref)
{
    const int left = (area.width() - box.width()) / 2;
    const int top = (area.height() - box.height()) / 2 - Twips::toPixelsY(aboveTwips, ref);
    return {qMax(0, left), qMax(0, top)};
}

void close(QWidget *screen)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget()))
        sub->close();
    else if (auto *dialog = dynamic_cast<ScreenDialog *>(screen->parentWidget()))
        dialog->close();
    else
        screen->close();
}

QDialog *openAsDialog(QWidget *screen, QWidget *over)
{
    auto *dialog = new ScreenDialog(screen, over);
    dialog->open();
    dialog->activateWindow();
    // Showing the dialog gives the focus to its first tab stop, a tool
    // bar's button on most screens; the clerk starts typing at once.
    focusFirstField(screen);
    return dialog;
}

void closeOnEscape(QMdiSubWindow *window)
{
    new EscapeCloses(window);
}

namespace {

bool isField(const QWidget *w)
{
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    // A read-only box (a proposed key) takes no typing.
    if (const auto *box = qobject_cast<const QLineEdit *>(w); box && box->isReadOnly())
        return false;
    // A tool bar's buttons act on Enter: typing there goes nowhere.
    for (const QWidget *up = w; up; up = up->parentWidget()) {
        if (qobject_cast<const QToolBar *>(up))
            return false;
    }
    return !qobject_cast<const QPushButton *>(w) && !qobject_cast<const QToolButton *>(w);
}

} // namespace

bool focusOnAField(const QWidget *screen)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && screen->isAncestorOf(focus) && isField(focus);
}

void focusFirstField(QWidget *screen)
{
    if (focusOnAField(screen))
        return;
    for (QWidget *w = screen->nextInFocusChain(); w && w != screen; w = w->nextInFocusChain()) {
        if (screen->isAncestorOf(w) && isField(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QList<QPushButton *> addCentredButtons(QWidget *screen, QBoxLayout *layout,
                                       std::initializer_list<std::pair<const char *, QString>> buttons)
{
    QList<QPushButton *> made;
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const auto &[name, caption] : buttons) {
        auto *button = new QPushButton(caption, screen);
        button->setObjectName(QLatin1String(name));
        row->addWidget(button);
        made << button;
    }
    auto *exit = new QPushButton(QObject::tr("E&xit"), screen);
    exit->setObjectName(QStringLiteral("cmdExit"));
    QObject::connect(exit, &QPushButton::clicked, screen, [screen] { close(screen); });
    row->addWidget(exit);
    made << exit;
    row->addStretch();
    layout->addLayout(row);
    return made;
}

} // namespace ScreenWindow
