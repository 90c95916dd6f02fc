#pragma once

#include <QLabel>

class QTimer;

// `lblMode`: the red bold "Add New" or "Edit" of an entry screen, blinking:
// its visibility is toggled every 200 ms for as long as it lives. It keeps
// its place in a layout while hidden.
class ModeLabel : public QLabel
{
    Q_OBJECT
public:
    enum class Mode { AddNew, Edit };

    static const QString AddNewText; // "Add New"
    static const QString EditText;   // "Edit"
    static constexpr int BlinkMs = 200;

    explicit ModeLabel(QWidget *parent = nullptr);

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }

private:
    Mode m_mode = Mode::AddNew;
    QTimer *m_blink;
};
