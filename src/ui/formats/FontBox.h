#pragma once

#include "ui/formats/OverlayBox.h"

#include <QColor>
#include <QFont>

class QCheckBox;
class QComboBox;
class QPushButton;

// "Font :", the grid editor's font box (`fraFont`): the style list
// (`cmbStyle`), the size list (`cmbSize`), the font list (`cmbFontName`),
// "&Strikethrough" (`chkStrike`), "&Underline" (`chkUnderline`) and the
// preview "A B C a b c 1 2 3" (`lblPreview`), whose colour the "..." button
// (`cmdColour`) chooses. Every change shows at once on the preview; "&OK"
// (`cmdFontOK`) hands the preview's font and colour back, "&Cancel"
// (`cmdFontCancel`) hands nothing back.
class FontBox : public OverlayBox
{
    Q_OBJECT
public:
    static const QString PreviewText;

    explicit FontBox(QWidget *screen);

    // Shows the box on a cell's font and colour.
    void edit(const QFont &font, const QColor &colour);

    QFont previewFont() const { return m_font; }
    QColor previewColour() const { return m_colour; }

signals:
    void accepted(const QFont &font, const QColor &colour);
    void cancelled();

private:
    void showPreview();
    void chooseColour();

    QComboBox *m_style;
    QComboBox *m_size;
    QComboBox *m_fontName;
    QCheckBox *m_strike;
    QCheckBox *m_underline;
    QLabel *m_preview;
    QFont m_font;
    QColor m_colour;
};
