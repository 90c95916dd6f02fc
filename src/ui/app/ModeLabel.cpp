#include "ui/app/ModeLabel.h"

#include <QTimer>

const QString ModeLabel::AddNewText = QStringLiteral("Add New");
const QString ModeLabel::EditText = QStringLiteral("Edit");

ModeLabel::ModeLabel(QWidget *parent)
    : QLabel(AddNewText, parent)
    , m_blink(new QTimer(this))
{
    setObjectName(QStringLiteral("lblMode"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    QPalette red = palette();
    red.setColor(QPalette::WindowText, Qt::red);
    setPalette(red);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);

    m_blink->setInterval(BlinkMs);
    // Blinking means being hidden every other tick, so it toggles isHidden()
    // rather than painting; the label shows only once its screen does.
    connect(m_blink, &QTimer::timeout, this, [this] { setHidden(!isHidden()); });
    m_blink->start();
}

void ModeLabel::setMode(Mode mode)
{
    m_mode = mode;
    setText(mode == Mode::AddNew ? AddNewText : EditText);
}
