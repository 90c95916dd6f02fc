#pragma once

#include "core/common/Length.h"
#include "ui/formats/OverlayBox.h"

#include <QColor>
#include <QFont>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The designer's formatting box (`fraFormat`, "Formating (caption) :"):
// the element's place and size in inches, its width, "CanGrow",
// "Char. Spacing" and "Visible", and its font with a preview whose colour
// "..." chooses. "&OK" (`cmdFormatOK`) asks the screen to apply, "&Cancel"
// (`cmdFormatCancel`) closes, "&Font for All" (`cmdFontAll`) asks for the
// chosen font on every element.
class FormattingBox : public OverlayBox
{
    Q_OBJECT
public:
    static const QString PreviewText; // "A B C a b c 1 2 3"

    struct Values
    {
        Length top;
        Length left;
        Length height;
        Length width; // 0 for no width
        double spacing = 0;
        bool canGrow = false;
        bool visible = true;
        QFont font; // family, style, size, strikethrough, underline
        QColor colour = Qt::black;
    };

    explicit FormattingBox(QWidget *screen);

    // Shows the box for the element captioned `caption`.
    void edit(const QString &caption, const Values &values);
    // What the box holds; a measure that is no number reads as 0.
    Values values() const;

    QComboBox *fontList() const { return m_fontName; }
    QLineEdit *topBox() const { return m_top; }

signals:
    void okPressed();
    void cancelPressed();
    void fontForAllPressed(const QString &family);

private:
    void showPreview();
    void chooseColour();

    QLineEdit *m_top;
    QLineEdit *m_left;
    QLineEdit *m_height;
    QLineEdit *m_width;
    QLineEdit *m_spacing;
    QComboBox *m_canGrow;
    QComboBox *m_visible;
    QComboBox *m_fontName;
    QComboBox *m_style;
    QComboBox *m_size;
    QCheckBox *m_strike;
    QCheckBox *m_underline;
    QLabel *m_preview;
    QColor m_colour = Qt::black;
};
