#pragma once

#include <QWidget>

#include <optional>

class MainWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class Session;
struct PrinterProfile;

// "Printer Calibration": prints the calibration sheet on a printer, takes
// where its two crosses landed, and keeps the printer's profile, through
// which every form printed on it is corrected.
class CalibrationScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;

    explicit CalibrationScreen(Session &session, QWidget *parent = nullptr);
    static QWidget *create(MainWindow &main);

    // The profile the typed crosses give, shown on the screen; nothing (and
    // the reason shown) when they are incomplete or refused.
    std::optional<PrinterProfile> compute();

private:
    void showStored();
    void printSheet();
    void save();

    Session &m_session;
    QComboBox *m_printer = nullptr;
    QRadioButton *m_millimetres = nullptr;
    QLineEdit *m_landed[4] = {};
    QLabel *m_profile = nullptr;
    QCheckBox *m_reports = nullptr;
};
