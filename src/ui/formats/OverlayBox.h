#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

// A small box that a screen lays over itself (the font box, "Save As :",
// "Adjust Margine :"): a frame with a caption bar, centred over the screen
// while it shows. Escape anywhere inside it is reported, not acted on: which
// boxes Escape closes is the screen's rule.
class OverlayBox : public QFrame
{
    Q_OBJECT
public:
    OverlayBox(const QString &objectName, const QString &caption, QWidget *screen);

    // Where the box's controls go, under the caption bar.
    QWidget *body() const { return m_body; }

    // Shows the box centred over the screen, above everything else.
    void open();

signals:
    void escapePressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    QLabel *m_caption;
    QWidget *m_body;
};
