/*
 * Edits a font and colour on a working copy that the preview always shows. Each list, check box
 * and the colour button changes one attribute of that copy and repaints the preview; `edit` loads
 * a cell's font and colour into it and sets the controls with their signals blocked. OK emits the
 * working copy itself, so a font attribute the controls cannot show, such as a size missing from
 * the list, travels back unchanged.
 */
#include "ui/formats/FontBox.h"

#include "core/formats/FieldValues.h"
#include "ui/app/FontList.h"
#include "ui/app/Twips.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

const QString FontBox::PreviewText = QStringLiteral("A B C a b c 1 2 3");

namespace {

// The style list, by bold and italic.
enum Style { Normal, Bold, Italic, BoldItalic };

// Bold and italic together are tested first, so a font that is both maps to BoldItalic rather than
// Bold.
Style styleOf(const QFont &font)
{
    if (font.bold() && font.italic())
        return BoldItalic;
    if (font.bold())
        return Bold;
    if (font.italic())
        return Italic;
    return Normal;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

FontBox::FontBox(QWidget *screen)
    : OverlayBox(QStringLiteral("fraFont"), tr("Font :"), screen)
{
    auto *grid = new QGridLayout(body());

    m_fontName = new QComboBox(body());
    m_fontName->setObjectName(QStringLiteral("cmbFontName"));
    m_fontName->setMinimumWidth(Twips::toPixelsX(2800, this));
    FontList::fill(m_fontName);
    m_style = new QComboBox(body());
    m_style->setObjectName(QStringLiteral("cmbStyle"));
    // The items are added in the enum's order, so a style index and a Style value are the same
    // number, which the style handler and `styleOf` both rely on.
    m_style->addItems({QStringLiteral("Normal"), QStringLiteral("Bold"), QStringLiteral("Italic"),
                       QStringLiteral("BoldItalic")});
    m_size = new QComboBox(body());
    m_size->setObjectName(QStringLiteral("cmbSize"));
    m_size->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22"});
    // These selections happen before the handlers are connected, so they leave `m_font` as a
    // default QFont; the first `edit` replaces it.
    m_style->setCurrentIndex(0);
    m_size->setCurrentIndex(0);

    grid->addWidget(new QLabel(tr("Font :"), body()), 0, 0);
    grid->addWidget(new QLabel(tr("Style :"), body()), 0, 1);
    grid->addWidget(new QLabel(tr("Size :"), body()), 0, 2);
    grid->addWidget(m_fontName, 1, 0);
    grid->addWidget(m_style, 1, 1);
    grid->addWidget(m_size, 1, 2);

    m_strike = new QCheckBox(tr("&Strikethrough"), body());
    m_strike->setObjectName(QStringLiteral("chkStrike"));
    m_underline = new QCheckBox(tr("&Underline"), body());
    m_underline->setObjectName(QStringLiteral("chkUnderline"));
    grid->addWidget(m_strike, 2, 0);
    grid->addWidget(m_underline, 3, 0);

    m_preview = new QLabel(PreviewText, body());
    m_preview->setObjectName(QStringLiteral("lblPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setMinimumSize(Twips::toPixelsX(3000, this), Twips::toPixelsY(900, this));
    m_preview->setAutoFillBackground(true);
    QPalette white = m_preview->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_preview->setPalette(white);
    auto *colour = button(body(), QStringLiteral("cmdColour"), QStringLiteral("..."));
    colour->setFixedWidth(Twips::toPixelsX(400, this));
    auto *previewRow = new QHBoxLayout;
    previewRow->addWidget(m_preview, 1);
    previewRow->addWidget(colour, 0, Qt::AlignTop);
    grid->addLayout(previewRow, 2, 1, 2, 2);

    auto *ok = button(body(), QStringLiteral("cmdFontOK"), tr("&OK"));
    auto *cancel = button(body(), QStringLiteral("cmdFontCancel"), tr("&Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);

    // Index 1 (Bold) sets bold and clears italic; index 3 (BoldItalic) sets both; index 0 clears
    // both.
    connect(m_style, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_font.setBold(index == Bold || index == BoldItalic);
        m_font.setItalic(index == Italic || index == BoldItalic);
        showPreview();
    });
    connect(m_size, &QComboBox::currentTextChanged, this, [this](const QString &size) {
        m_font.setPointSizeF(size.toDouble());
        showPreview();
    });
    connect(m_fontName, &QComboBox::currentTextChanged, this, [this](const QString &family) {
        m_font.setFamily(family);
        showPreview();
    });
    connect(m_strike, &QCheckBox::toggled, this, [this](bool on) {
        m_font.setStrikeOut(on);
        showPreview();
    });
    connect(m_underline, &QCheckBox::toggled, this, [this](bool on) {
        m_font.setUnderline(on);
        showPreview();
    });
    connect(colour, &QPushButton::clicked, this, &FontBox::chooseColour);
    // OK hands back `m_font` and `m_colour` as the preview shows them, not values read again from
    // the lists.
    connect(ok, &QPushButton::clicked, this, [this] { emit accepted(m_font, m_colour); });
    connect(cancel, &QPushButton::clicked, this, &FontBox::cancelled);
}

// Blockers keep the handlers from writing the lists' values into `m_font`: a 13-point cell finds
// no "13" in the size list, so the list keeps its old selection while the preview stays at 13
// points. A family the list lacks is likewise kept.
void FontBox::edit(const QFont &font, const QColor &colour)
{
    // The lists follow the cell without touching the preview, which starts
    // as the cell is: a size the list lacks stays the cell's own.
    m_font = font;
    m_colour = colour;
    {
        const QSignalBlocker a(m_style), b(m_size), c(m_fontName), d(m_strike), e(m_underline);
        m_style->setCurrentIndex(styleOf(font));
        const int size = m_size->findText(FieldValues::number(FieldValues::roundHalfEven(font.pointSizeF())));
        if (size >= 0)
            m_size->setCurrentIndex(size);
        // MatchFixedString makes the family match ignore case, so a stored family in other
        // capitals still selects its list entry.
        const int family = m_fontName->findText(font.family(), Qt::MatchFixedString);
        if (family >= 0)
            m_fontName->setCurrentIndex(family);
        m_strike->setChecked(font.strikeOut());
        m_underline->setChecked(font.underline());
    }
    // The preview is painted before the box opens, so it never shows the previous cell's font.
    showPreview();
    open();
    m_fontName->setFocus();
}

void FontBox::showPreview()
{
    m_preview->setFont(m_font);
    QPalette p = m_preview->palette();
    p.setColor(QPalette::WindowText, m_colour);
    m_preview->setPalette(p);
}

void FontBox::chooseColour()
{
    const QColor chosen = QColorDialog::getColor(m_colour, this);
    // QColorDialog returns an invalid colour on cancel, which leaves the colour and preview as
    // they were.
    if (!chosen.isValid())
        return;
    m_colour = chosen;
    showPreview();
}
