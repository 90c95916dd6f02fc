/*
 * Builds the fixed-size start screen. The constructor sizes it from WidthTwips and HeightTwips,
 * makes four buttons through addButton and forwards each button's clicked to a signal of the
 * screen's own. paintEvent draws the gradient, the title, the firm line and the border behind the
 * buttons. Every size goes through Twips, so at 96 dpi the screen is 589 by 353 pixels.
 */
#include "ui/app/SplashScreen.h"

#include "ui/app/Look.h"
#include "ui/app/Twips.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

SplashScreen::SplashScreen(const QString &title, const QString &firmName, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_firmName(firmName)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(Twips::toPixelsX(WidthTwips, this), Twips::toPixelsY(HeightTwips, this));

    QStyle *s = style();
    // Button lefts step by 1920 twips and each button is 1575 wide, leaving 345 between them; at
    // 96 dpi the lefts are 56, 184, 312 and 440 pixels, and the last button ends at 545, inside
    // the 589-pixel width.
    m_entry = addButton(QStringLiteral("cmdEntry"), tr("&Entry"), 840,
                        s->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_print = addButton(QStringLiteral("cmdPrint"), tr("&Print"), 2760,
                        s->standardIcon(QStyle::SP_DialogSaveButton));
    m_formSetup = addButton(QStringLiteral("cmdFormSetup"), tr("F&orm Setup"), 4680,
                            s->standardIcon(QStyle::SP_FileDialogContentsView));
    m_quit = addButton(QStringLiteral("cmdQuit"), tr("&Quit"), 6600,
                       s->standardIcon(QStyle::SP_DialogCloseButton));

    connect(m_entry, &QPushButton::clicked, this, &SplashScreen::entryClicked);
    connect(m_print, &QPushButton::clicked, this, &SplashScreen::printClicked);
    connect(m_formSetup, &QPushButton::clicked, this, &SplashScreen::formSetupClicked);
    connect(m_quit, &QPushButton::clicked, this, &SplashScreen::quitClicked);
}

QPushButton *SplashScreen::addButton(const QString &objectName, const QString &text, int leftTwips,
                                     QIcon icon)
{
    auto *button = new QPushButton(icon, text, this);
    button->setObjectName(objectName);
    // All four buttons share one row, 3840 twips down and 975 high (256 to 321 pixels at 96 dpi),
    // below the text paintEvent draws.
    button->setGeometry(Twips::toPixelsX(leftTwips, this), Twips::toPixelsY(3840, this),
                        Twips::toPixelsX(1575, this), Twips::toPixelsY(975, this));
    button->setIconSize(QSize(24, 24));
    QFont font = button->font();
    font.setBold(true);
    font.setPointSizeF(8.25);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(Look::Frame.name()));
    return button;
}

// The fixed picture of the start screen, drawn rather than shipped as a file.
void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(rect().topLeft(), rect().bottomRight());
    sky.setColorAt(0.0, Look::CaptionBar.darker(140));
    sky.setColorAt(1.0, Look::Frame);
    p.fillRect(rect(), sky);

    p.setPen(Qt::white);
    QFont big = font();
    big.setPointSize(30);
    big.setBold(true);
    p.setFont(big);
    // The title sits on the bottom of a band ending 2200 twips down (147 pixels at 96 dpi); the
    // second line starts 8 pixels under it.
    const int textBottom = Twips::toPixelsY(2200, this);
    p.drawText(QRect(0, 0, width(), textBottom), Qt::AlignHCenter | Qt::AlignBottom, m_title);

    QFont small = font();
    small.setPointSize(12);
    p.setFont(small);
    // An empty firm name shows the fixed description instead, so the second line is never blank.
    const QString line = m_firmName.isEmpty() ? tr("Applications for public issues of shares") : m_firmName;
    p.drawText(QRect(0, textBottom + 8, width(), Twips::toPixelsY(600, this)),
               Qt::AlignHCenter | Qt::AlignTop, line);

    p.setPen(QPen(Look::Background, 2));
    // Inset by one pixel so the 2-pixel pen falls inside the widget instead of being half clipped
    // at its edges.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}
