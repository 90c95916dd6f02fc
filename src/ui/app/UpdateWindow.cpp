/*
 * A modal, fixed-size wait dialog that shows Text centred. It has a title bar without the other
 * window buttons and is placed in the middle of the primary screen's free area.
 */
#include "ui/app/UpdateWindow.h"

#include "ui/app/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

const QString UpdateWindow::Text = QStringLiteral("Updating Database, Please Wait . . . . . . ");

UpdateWindow::UpdateWindow(const QString &title, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(title);
    setModal(true);
    setFixedSize(Twips::toPixelsX(4020, this), Twips::toPixelsY(765, this));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(Text, this);
    label->setObjectName(QStringLiteral("lblWait"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // rect() is read after setFixedSize, so the 268 by 51 pixel box (at 96 dpi) is centred;
        // without a primary screen it keeps its default place.
        move(area.center() - rect().center());
    }
}
