/*
 * Builds the formatting overlay. Inch measures and two False/True lists run down the left; font,
 * style, size, strikethrough, underline, a preview and a colour button sit on the right; OK,
 * Cancel and Font for All go under both. edit() fills every control from a Values set and opens
 * the box, and values() reads them back into a new Values. The preview redraws from values()
 * whenever a font control changes or a colour is picked. The colour is held only in m_colour,
 * which edit() and the colour dialog set.
 */
#include "ui/designer/FormattingBox.h"

#include "core/formats/FieldValues.h"
#include "ui/app/FontList.h"
#include "ui/app/SelectAllOnEntry.h"
#include "ui/app/Twips.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const QString FormattingBox::PreviewText = QStringLiteral("A B C a b c 1 2 3");

namespace {

// These indexes follow the order the items are added to m_style, and both edit() and values() rely
// on that order.
enum Style { Normal, Bold, Italic, BoldItalic };

// The box shows and takes inches, as the grid editor does.
QString inches(Length length)
{
    // Shows the value with the store's rounding, so the box shows what would be saved.
    return FieldValues::number(length.inchesAsStored());
}

double numberIn(const QLineEdit *box)
{
    // Empty or unreadable text counts as 0, so a cleared Top box gives a top of 0 inches.
    return FieldValues::toNumber(box->text()).value_or(0.0);
}

Length inchesIn(const QLineEdit *box)
{
    return Length::inches(numberIn(box));
}

} // namespace

FormattingBox::FormattingBox(QWidget *screen)
    : OverlayBox(QStringLiteral("fraFormat"), QString(), screen)
{
    auto *grid = new QGridLayout(body());
    // Counts the left-hand rows. Both lambdas capture it by reference and advance it, so the order
    // of the calls below is the order on screen.
    int row = 0;
    auto measure = [&](const QString &name, const QString &caption) {
        auto *box = new QLineEdit(body());
        box->setObjectName(name);
        // Every measure box is 900 twips wide, turned into pixels for this widget's screen.
        box->setFixedWidth(Twips::toPixelsX(900, this));
        // Only numbers can be typed, so a slip of the keyboard never moves
        // an element to the paper's corner.
        box->setValidator(new QDoubleValidator(0, 10000, 4, box));
        SelectAllOnEntry::install(box);
        auto *label = new QLabel(caption, body());
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
        return box;
    };
    auto choice = [&](const QString &name, const QString &caption) {
        auto *list = new QComboBox(body());
        list->setObjectName(name);
        // Index 0 is False and index 1 is True; edit() and values() map the booleans by index.
        list->addItems({QStringLiteral("False"), QStringLiteral("True")});
        auto *label = new QLabel(caption, body());
        label->setBuddy(list);
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row, 1);
        ++row;
        return list;
    };
    m_top = measure(QStringLiteral("txtFTop"), tr("Top (Inch)"));
    m_left = measure(QStringLiteral("txtFLeft"), tr("Left (Inch)"));
    m_height = measure(QStringLiteral("txtFHeight"), tr("Height (Inch)"));
    m_width = measure(QStringLiteral("txtFWidth"), tr("Width (Inch)"));
    m_canGrow = choice(QStringLiteral("cmbCanGrow"), tr("CanGrow"));
    m_spacing = measure(QStringLiteral("txtSpacing"), tr("Char. Spacing"));
    m_visible = choice(QStringLiteral("cmbVisible"), tr("Visible"));

    // Counts the right-hand rows in columns 2 to 4, separately from the left-hand count.
    int fontRow = 0;
    m_fontName = new QComboBox(body());
    m_fontName->setObjectName(QStringLiteral("cmbFontName"));
    FontList::fill(m_fontName);
    m_style = new QComboBox(body());
    m_style->setObjectName(QStringLiteral("cmbStyle"));
    m_style->addItems({QStringLiteral("Normal"), QStringLiteral("Bold"), QStringLiteral("Italic"),
                       QStringLiteral("BoldItalic")});
    m_size = new QComboBox(body());
    m_size->setObjectName(QStringLiteral("cmbSize"));
    // A size missing from this list cannot be shown; edit() then leaves the list on its first
    // entry, "8".
    m_size->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22"});
    grid->addWidget(new QLabel(tr("Font :"), body()), fontRow, 2);
    grid->addWidget(m_fontName, fontRow++, 3, 1, 2);
    grid->addWidget(new QLabel(tr("Style :"), body()), fontRow, 2);
    grid->addWidget(m_style, fontRow++, 3, 1, 2);
    grid->addWidget(new QLabel(tr("Size :"), body()), fontRow, 2);
    grid->addWidget(m_size, fontRow++, 3, 1, 2);
    m_strike = new QCheckBox(tr("&Strikethrough"), body());
    m_strike->setObjectName(QStringLiteral("chkStrike"));
    m_underline = new QCheckBox(tr("&Underline"), body());
    m_underline->setObjectName(QStringLiteral("chkUnderline"));
    grid->addWidget(m_strike, fontRow, 3);
    grid->addWidget(m_underline, fontRow++, 4);
    m_preview = new QLabel(PreviewText, body());
    m_preview->setObjectName(QStringLiteral("lblPreview"));
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(Twips::toPixelsX(3000, this), Twips::toPixelsY(700, this));
    auto *colour = new QPushButton(QStringLiteral("..."), body());
    colour->setObjectName(QStringLiteral("cmdColour"));
    // The preview spans two rows and two columns, so the right-hand count moves on by two.
    grid->addWidget(m_preview, fontRow, 2, 2, 2);
    grid->addWidget(colour, fontRow, 4);
    fontRow += 2;

    auto *ok = new QPushButton(tr("&OK"), body());
    ok->setObjectName(QStringLiteral("cmdFormatOK"));
    auto *cancel = new QPushButton(tr("&Cancel"), body());
    cancel->setObjectName(QStringLiteral("cmdFormatCancel"));
    auto *forAll = new QPushButton(tr("&Font for All"), body());
    forAll->setObjectName(QStringLiteral("cmdFontAll"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(forAll);
    // The buttons go below the longer side. The left has 7 rows and the right 6, so they land on
    // row 7 across all five columns.
    grid->addLayout(buttons, qMax(row, fontRow), 0, 1, 5);

    connect(m_fontName, &QComboBox::currentTextChanged, this, &FormattingBox::showPreview);
    connect(m_style, &QComboBox::currentIndexChanged, this, &FormattingBox::showPreview);
    connect(m_size, &QComboBox::currentIndexChanged, this, &FormattingBox::showPreview);
    connect(m_strike, &QCheckBox::toggled, this, &FormattingBox::showPreview);
    connect(m_underline, &QCheckBox::toggled, this, &FormattingBox::showPreview);
    connect(colour, &QPushButton::clicked, this, &FormattingBox::chooseColour);
    connect(ok, &QPushButton::clicked, this, &FormattingBox::okPressed);
    connect(cancel, &QPushButton::clicked, this, &FormattingBox::cancelPressed);
    connect(forAll, &QPushButton::clicked, this,
            [this] { emit fontForAllPressed(m_fontName->currentText()); });
}

void FormattingBox::edit(const QString &caption, const Values &v)
{
    if (auto *bar = findChild<QLabel *>(objectName() + QStringLiteral("Caption")))
        bar->setText(QStringLiteral("Formating (") + caption + QStringLiteral(") :"));
    m_top->setText(inches(v.top));
    m_left->setText(inches(v.left));
    m_height->setText(inches(v.height));
    // The width is written from inInches, not from the stored rounding that top, left and height
    // use.
    m_width->setText(FieldValues::number(v.width.inInches()));
    m_spacing->setText(FieldValues::number(v.spacing));
    m_canGrow->setCurrentIndex(v.canGrow ? 1 : 0);
    m_visible->setCurrentIndex(v.visible ? 1 : 0);
    // The match ignores case but must be whole. A family not in the list leaves the previous
    // choice selected.
    const int font = m_fontName->findText(v.font.family(), Qt::MatchFixedString);
    if (font >= 0)
        m_fontName->setCurrentIndex(font);
    // Bold and italic together pick BoldItalic, index 3; neither picks Normal.
    m_style->setCurrentIndex(v.font.bold() ? (v.font.italic() ? BoldItalic : Bold)
                                           : (v.font.italic() ? Italic : Normal));
    // Resetting first means a size not in the list shows "8", not the size left from the previous
    // element.
    m_size->setCurrentIndex(0);
    const int size = m_size->findText(FieldValues::number(v.font.pointSizeF()));
    if (size >= 0)
        m_size->setCurrentIndex(size);
    m_strike->setChecked(v.font.strikeOut());
    m_underline->setChecked(v.font.underline());
    m_colour = v.colour;
    // Setting the controls above already fires showPreview; this call also covers the case where
    // no control changed.
    showPreview();
    open();
    m_top->setFocus();
}

FormattingBox::Values FormattingBox::values() const
{
    Values v;
    v.top = inchesIn(m_top);
    v.left = inchesIn(m_left);
    v.height = inchesIn(m_height);
    v.width = inchesIn(m_width);
    v.spacing = numberIn(m_spacing);
    v.canGrow = m_canGrow->currentIndex() == 1;
    v.visible = m_visible->currentIndex() == 1;
    // The font is built from the family name alone; every other attribute is set below.
    QFont f(m_fontName->currentText());
    f.setBold(m_style->currentIndex() == Bold || m_style->currentIndex() == BoldItalic);
    f.setItalic(m_style->currentIndex() == Italic || m_style->currentIndex() == BoldItalic);
    // "12" gives 12 points. The list holds only numbers, so the conversion does not fail here.
    f.setPointSizeF(m_size->currentText().toDouble());
    f.setStrikeOut(m_strike->isChecked());
    f.setUnderline(m_underline->isChecked());
    v.font = f;
    // The colour is not read from any control; it is whatever edit() or the last pick set.
    v.colour = m_colour;
    return v;
}

void FormattingBox::showPreview()
{
    // Rebuilds the font by reading every control through values().
    m_preview->setFont(values().font);
    QPalette p = m_preview->palette();
    p.setColor(QPalette::WindowText, m_colour);
    m_preview->setPalette(p);
}

void FormattingBox::chooseColour()
{
    const QColor chosen = QColorDialog::getColor(m_colour, this);
    // A cancelled dialog returns an invalid colour, which leaves the current colour and preview
    // unchanged.
    if (chosen.isValid()) {
        m_colour = chosen;
        showPreview();
    }
}
