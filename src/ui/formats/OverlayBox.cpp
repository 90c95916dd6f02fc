/*
 * A raised frame that a screen lays over itself, with a caption bar and a body widget for the
 * caller's controls. It starts hidden; open sizes it to its contents and centres it on its parent.
 * An event filter is installed on the box and, recursively, on every widget child, including those
 * added later, so Escape pressed in any of them raises escapePressed and is swallowed.
 */
#include "ui/formats/OverlayBox.h"

#include "ui/app/CaptionBar.h"
#include "ui/app/Look.h"
#include "ui/app/Twips.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

OverlayBox::OverlayBox(const QString &objectName, const QString &caption, QWidget *screen)
    : QFrame(screen)
{
    setObjectName(objectName);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    Look::paint(this, Look::Frame);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    // The caption's object name is derived from the box's, so each box's caption can be found by
    // name.
    m_caption = CaptionBar::forLayout(this, caption, objectName + QStringLiteral("Caption"));
    layout->addWidget(m_caption);

    m_body = new QWidget(this);
    layout->addWidget(m_body);
    // Watching starts here, after the caption and body exist, so both are filtered. Controls added
    // to the body later are caught through ChildAdded.
    watch(this);
    // The box stays hidden until open is called.
    hide();
}

void OverlayBox::open()
{
    adjustSize();
    if (QWidget *screen = parentWidget())
        move(qMax(0, (screen->width() - width()) / 2), qMax(0, (screen->height() - height()) / 2));
    raise();
    show();
}

// Every control put into the box is watched for Escape as it arrives (the
// box watches itself, so it sees its children come), and the boxes need not
// list their controls.
void OverlayBox::watch(QObject *object)
{
    object->installEventFilter(this);
    for (QObject *child : object->children()) {
        if (child->isWidgetType())
            watch(child);
    }
}

bool OverlayBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        // New widget children, and their own children, get the filter as they arrive, so the
        // screen need not list its controls.
        if (child->isWidgetType())
            watch(child);
    } else if (event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        emit escapePressed();
        // Returning true swallows Escape, so no control inside the box also acts on it.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
