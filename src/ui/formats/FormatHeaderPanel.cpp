/*
 * Lays out the shared header of the format editors in two rows and moves data between it and the
 * format rules. Its show methods write a stored header, a fresh number, the name list or a saved
 * format into the boxes; `input` reads them back as raw text, leaving the parsing to the caller.
 * `focus` routes a rule's complaint to its box, and `deleteNamed` runs the delete dialogue against
 * FormatEditing, showing refusals, the question and the store's message through the message
 * service.
 */
#include "ui/formats/FormatHeaderPanel.h"

#include "core/formats/FieldValues.h"
#include "ui/app/CaptionBar.h"
#include "ui/app/Look.h"
#include "ui/app/MessageService.h"
#include "ui/app/ModeLabel.h"
#include "ui/app/SelectAllOnEntry.h"
#include "ui/app/Twips.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each number box starts at this text and `clearValues` puts it back.
const QString kZero = QStringLiteral("0");

} // namespace

FormatHeaderPanel::FormatHeaderPanel(const Options &options, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("fraHeader"));
    setFrameShape(QFrame::Box);
    Look::paint(this, Look::Frame);

    auto *outer = new QVBoxLayout(this);
    // Only the bottom margin comes from the options, converted from twips; the other three edges
    // stay at one pixel.
    outer->setContentsMargins(1, 1, 1, Twips::toPixelsY(options.bottomMarginTwips, this));
    outer->addWidget(CaptionBar::create(this, options.heading, QStringLiteral("lblHeading")));

    auto box = [this](const QString &name, int widthTwips) {
        auto *edit = new QLineEdit(kZero, this);
        edit->setObjectName(name);
        edit->setFixedWidth(Twips::toPixelsX(widthTwips, this));
        SelectAllOnEntry::install(edit);
        return edit;
    };
    // With a buddy, the caption is tied to the box it names; the unit captions have none.
    auto caption = [this](const QString &text, QWidget *buddy = nullptr) {
        auto *label = new QLabel(text, this);
        if (buddy)
            label->setBuddy(buddy);
        return label;
    };
    const int gap = Twips::toPixelsX(240, this);

    // The number box is read-only and takes no focus, so Tab passes over it and only
    // `showSerialNumber` changes it.
    m_srNo = box(QStringLiteral("txtSrNo"), 900);
    m_srNo->setReadOnly(true);
    m_srNo->setFocusPolicy(Qt::NoFocus);
    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("cmbFName"));
    // Typing never adds an item: NoInsert keeps the list to what `showNames` gives it, while the
    // typed text stays in the edit line.
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->setMinimumWidth(Twips::toPixelsX(4200, this));
    SelectAllOnEntry::install(m_name);
    m_mode = new ModeLabel(this);

    auto *first = new QHBoxLayout;
    first->addWidget(caption(tr("Sr.No. :")));
    first->addWidget(m_srNo);
    first->addSpacing(gap);
    first->addWidget(caption(tr("Format Name :"), m_name));
    first->addWidget(m_name);
    // Without the option the two buttons are never made, and `selectButton` and `changeButton`
    // return null.
    if (options.selectButtons) {
        m_select = new QPushButton(tr("Se&lect"), this);
        m_select->setObjectName(QStringLiteral("cmdSelect"));
        m_change = new QPushButton(tr("&Change"), this);
        m_change->setObjectName(QStringLiteral("cmdChange"));
        first->addWidget(m_select);
        first->addWidget(m_change);
    }
    first->addSpacing(gap);
    first->addWidget(m_mode);
    first->addStretch();
    outer->addLayout(first);

    m_top = box(QStringLiteral("txtTop"), options.boxWidthTwips);
    m_left = box(QStringLiteral("txtLeft"), options.boxWidthTwips);
    m_quantity = box(QStringLiteral("txtQty"), options.valueWidthTwips);
    m_amount = box(QStringLiteral("txtAmt"), options.valueWidthTwips);
    auto *second = new QHBoxLayout;
    second->addWidget(caption(tr("Top Margine :"), m_top));
    second->addWidget(m_top);
    second->addWidget(caption(tr("(Inch)")));
    second->addSpacing(gap);
    second->addWidget(caption(tr("Left Margine :"), m_left));
    second->addWidget(m_left);
    second->addWidget(caption(tr("(Inch)")));
    second->addSpacing(gap);
    second->addWidget(caption(tr("Qty :"), m_quantity));
    second->addWidget(m_quantity);
    second->addSpacing(gap);
    second->addWidget(caption(options.amountCaption, m_amount));
    second->addWidget(m_amount);
    second->addStretch();
    outer->addLayout(second);
}

void FormatHeaderPanel::showNames(const QStringList &names)
{
    // `clear` also empties the edit line, so the typed name is kept first and put back after the
    // new items; the blocker keeps listeners from seeing the empty and refilled states in between.
    const QString typed = m_name->currentText();
    const QSignalBlocker block(m_name);
    m_name->clear();
    m_name->addItems(names);
    m_name->setEditText(typed);
}

void FormatHeaderPanel::showSerialNumber(int srNo)
{
    m_srNo->setText(QString::number(srNo));
}

void FormatHeaderPanel::showHeader(const FormatHeader &h)
{
    showSerialNumber(h.srNo);
    // Setting the edit text does not pick an item, so a name missing from the list still shows.
    m_name->setEditText(h.name);
    m_top->setText(FieldValues::number(h.topMargin));
    m_left->setText(FieldValues::number(h.leftMargin));
    m_quantity->setText(FieldValues::number(h.quantity));
    m_amount->setText(FieldValues::number(h.amount));
}

void FormatHeaderPanel::clearValues()
{
    m_name->setEditText(QString());
    for (QLineEdit *box : {m_top, m_left, m_quantity, m_amount})
        box->setText(kZero);
}

HeaderInput FormatHeaderPanel::input(bool current) const
{
    // The texts go unparsed; `current` is passed through as the caller's mark of the loaded
    // format.
    return {m_name->currentText(), m_top->text(), m_left->text(), m_quantity->text(), m_amount->text(), current};
}

bool FormatHeaderPanel::focus(FormatInput input) const
{
    switch (input) {
    case FormatInput::Name: m_name->setFocus(); return true;
    case FormatInput::TopMargin: m_top->setFocus(); return true;
    case FormatInput::LeftMargin: m_left->setFocus(); return true;
    case FormatInput::Quantity: m_quantity->setFocus(); return true;
    case FormatInput::Amount: m_amount->setFocus(); return true;
    // These inputs have no box on the panel, so the caller must place the focus itself.
    case FormatInput::NewName:
    case FormatInput::Field:
    case FormatInput::None: return false;
    }
    // Reached only for a value outside the enum's named cases.
    return false;
}

void FormatHeaderPanel::showSaved(int srNo, const QString &name, const QStringList &names)
{
    showSerialNumber(srNo);
    // The name is set before the list is refilled, and `showNames` keeps it as typed text, so it
    // survives the refill.
    m_name->setEditText(name);
    showNames(names);
}

bool FormatHeaderPanel::deleteNamed(FormatEditing &rules, const std::optional<EditOutcome> &refusal)
{
    // A refusal ends the delete before the question is asked, and nothing is deleted.
    if (refusal) {
        messages().error(refusal->message);
        return false;
    }
    // The name is read from the box at the moment of deletion, typed or chosen, so it need not be
    // in the list.
    const QString name = m_name->currentText();
    if (!messages().ask(FormatEditing::deleteQuestion(name)))
        return false;
    // `deleteFormat` may throw; then no message is shown, and the exception leaves this method
    // without returning true.
    messages().information(rules.deleteFormat(name).message);
    return true;
}
