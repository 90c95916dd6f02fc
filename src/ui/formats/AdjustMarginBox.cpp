/*
 * Builds the margin-shift box: two inch boxes stacked in a grid with their captions and unit
 * labels, and a button row beneath. The box only lays out and names its widgets; the screen reads
 * the boxes and connects the buttons through the getters.
 */
#include "ui/formats/AdjustMarginBox.h"

#include "ui/app/SelectAllOnEntry.h"
#include "ui/app/Twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

AdjustMarginBox::AdjustMarginBox(QWidget *screen)
    : OverlayBox(QStringLiteral("fraAdjust"), tr("Adjust Margine :"), screen)
{
    auto *grid = new QGridLayout(body());
    // Each row is caption, edit box and "(Inch)" in columns 0 to 2; the edit starts at "0", is 900
    // twips wide and selects its text on entry, and the caption is its buddy.
    auto box = [this, grid](const QString &name, const QString &caption, int row) {
        auto *edit = new QLineEdit(QStringLiteral("0"), body());
        edit->setObjectName(name);
        edit->setFixedWidth(Twips::toPixelsX(900, this));
        SelectAllOnEntry::install(edit);
        auto *label = new QLabel(caption, body());
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(new QLabel(tr("(Inch)"), body()), row, 2);
        return edit;
    };
    m_top = box(QStringLiteral("txtAdjTop"), tr("Top :"), 0);
    m_left = box(QStringLiteral("txtAdjLeft"), tr("Left :"), 1);

    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, body());
        b->setObjectName(name);
        return b;
    };
    m_increase = button(QStringLiteral("cmdIncrease"), tr("&Increase"));
    m_decrease = button(QStringLiteral("cmdDecrease"), tr("&Decrease"));
    m_cancel = button(QStringLiteral("cmdAdjustCancel"), tr("&Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_increase);
    buttons->addWidget(m_decrease);
    buttons->addWidget(m_cancel);
    // The button row takes grid row 2 and spans all three columns under the two inch rows.
    grid->addLayout(buttons, 2, 0, 1, 3);
}
