/*
 * Builds the body of the "Save As :" overlay: the caption and name box on the first grid row, with
 * the name spanning two columns, "&OK" and "&Cancel" under those two columns, and an Enter chain
 * from the name to "&OK".
 */
#include "ui/formats/SaveAsBox.h"

#include "ui/app/EnterChain.h"
#include "ui/app/SelectAllOnEntry.h"
#include "ui/app/Twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SaveAsBox::SaveAsBox(QWidget *screen)
    : OverlayBox(QStringLiteral("fraSaveAs"), tr("Save As :"), screen)
{
    auto *grid = new QGridLayout(body());
    m_name = new QLineEdit(body());
    m_name->setObjectName(QStringLiteral("txtSaveAs"));
    // The minimum width is given as 3000 twips and turned into pixels for this widget.
    m_name->setMinimumWidth(Twips::toPixelsX(3000, this));
    SelectAllOnEntry::install(m_name);
    auto *caption = new QLabel(tr("Enter Format Name :"), body());
    caption->setBuddy(m_name);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);

    m_ok = new QPushButton(tr("&OK"), body());
    m_ok->setObjectName(QStringLiteral("cmdSaveAsOK"));
    m_cancel = new QPushButton(tr("&Cancel"), body());
    m_cancel->setObjectName(QStringLiteral("cmdSaveAsCancel"));
    grid->addWidget(m_ok, 1, 1);
    grid->addWidget(m_cancel, 1, 2);

    auto *chain = new EnterChain(this);
    chain->add(m_name).add(m_ok);
}
