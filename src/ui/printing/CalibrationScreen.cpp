/*
 * Lets the clerk print a calibration sheet on an installed printer, type where its two crosses
 * landed, and compute and keep a correction profile for that printer. The printer list drives the
 * rest: each change runs showStored, which reads that printer's stored profile from the program
 * directory through CalibrationStore and shows it with its reports tick. printSheet paints
 * CalibrationSheet at full page; compute turns the four typed figures into inches and asks
 * PrinterCalibration for a profile; save runs compute and stores what it gives. The lblProfile
 * label carries each computed or stored profile and each refusal, while printing and saving
 * problems go to message boxes.
 */
#include "ui/printing/CalibrationScreen.h"

#include "core/app/Session.h"
#include "core/common/QuorvaneError.h"
#include "core/printing/CalibrationSheet.h"
#include "core/printing/CalibrationStore.h"
#include "core/printing/PrinterCalibration.h"
#include "ui/app/Look.h"
#include "ui/app/MainWindow.h"
#include "ui/app/MessageService.h"
#include "ui/app/ScreenWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

const QString CalibrationScreen::Caption = QStringLiteral("Printer Calibration");


CalibrationScreen::CalibrationScreen(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("frmCalibration"));
    setWindowTitle(Caption);
    Look::paint(this, Look::Background);

    auto *layout = new QVBoxLayout(this);
    auto *printerRow = new QHBoxLayout;
    auto *printerLabel = new QLabel(tr("Pri&nter"), this);
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("cmbPrinter"));
    // The installed printer queues, with the system default chosen when it is among them; an empty
    // list leaves currentText empty, which showStored, compute and printSheet each check before
    // doing anything else.
    m_printer->addItems(QPrinterInfo::availablePrinterNames());
    m_printer->setCurrentText(QPrinterInfo::defaultPrinterName());
    printerLabel->setBuddy(m_printer);
    auto *sheet = new QPushButton(tr("Print &Sheet"), this);
    sheet->setObjectName(QStringLiteral("cmdSheet"));
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(m_printer, 1);
    printerRow->addWidget(sheet);
    layout->addLayout(printerRow);

    auto *landed = new QGroupBox(tr("Where the crosses landed, from the paper's top-left corner"), this);
    auto *grid = new QGridLayout(landed);
    m_millimetres = new QRadioButton(tr("mm"), landed);
    m_millimetres->setObjectName(QStringLiteral("optMillimetres"));
    // Millimetres are the unit until inches is picked; the unit applies only to figures typed
    // without a unit of their own.
    m_millimetres->setChecked(true);
    auto *inches = new QRadioButton(tr("&inches"), landed);
    inches->setObjectName(QStringLiteral("optInches"));
    grid->addWidget(m_millimetres, 0, 1);
    grid->addWidget(inches, 0, 2);
    grid->addWidget(new QLabel(tr("Across"), landed), 1, 1);
    grid->addWidget(new QLabel(tr("Down"), landed), 1, 2);
    // Four boxes filled row by row: i / 2 picks the cross and i % 2 the axis, so i = 0..3 land at
    // grid cells (2,1), (2,2), (3,1) and (3,2), across in column 1 and down in column 2 under the
    // headings of row 1.
    const char *names[] = {"txtAcross1", "txtDown1", "txtAcross2", "txtDown2"};
    for (int i = 0; i < 4; ++i) {
        m_landed[i] = new QLineEdit(landed);
        m_landed[i]->setObjectName(QLatin1String(names[i]));
        grid->addWidget(m_landed[i], 2 + i / 2, 1 + i % 2);
    }
    // Alt+1 and Alt+2 jump to the across box of each cross.
    auto *cross1 = new QLabel(tr("Cross &1 (1 in, 1 in)"), landed);
    cross1->setBuddy(m_landed[0]);
    auto *cross2 = new QLabel(tr("Cross &2 (7 in, 10 in)"), landed);
    cross2->setBuddy(m_landed[2]);
    grid->addWidget(cross1, 2, 0);
    grid->addWidget(cross2, 3, 0);
    layout->addWidget(landed);

    m_profile = new QLabel(this);
    m_profile->setObjectName(QStringLiteral("lblProfile"));
    m_profile->setWordWrap(true);
    layout->addWidget(m_profile);
    m_reports = new QCheckBox(tr("Correct &reports on this printer too"), this);
    m_reports->setObjectName(QStringLiteral("chkReports"));
    layout->addWidget(m_reports);

    auto *buttons = new QHBoxLayout;
    auto *compute = new QPushButton(tr("&Compute"), this);
    compute->setObjectName(QStringLiteral("cmdCompute"));
    auto *saveButton = new QPushButton(tr("Sa&ve"), this);
    saveButton->setObjectName(QStringLiteral("cmdSave"));
    auto *exit = new QPushButton(tr("E&xit"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    buttons->addWidget(compute);
    buttons->addWidget(saveButton);
    buttons->addStretch();
    buttons->addWidget(exit);
    layout->addLayout(buttons);

    // Each change of printer rereads that printer's stored profile and sets the reports tick from
    // it.
    connect(m_printer, &QComboBox::currentTextChanged, this, &CalibrationScreen::showStored);
    connect(sheet, &QPushButton::clicked, this, &CalibrationScreen::printSheet);
    connect(compute, &QPushButton::clicked, this, [this] { this->compute(); });
    connect(saveButton, &QPushButton::clicked, this, &CalibrationScreen::save);
    connect(exit, &QPushButton::clicked, this, [this] { ScreenWindow::close(this); });
    // Called once by hand, because the default printer was chosen before the connection above
    // existed and so raised no signal to it.
    showStored();
    setFocusProxy(m_printer);
    // A small screen of its own size, placed in the middle as the others are.
    setFixedSize(sizeHint().expandedTo(QSize(520, 0)));
}

QWidget *CalibrationScreen::create(MainWindow &main)
{
    auto *screen = new CalibrationScreen(main.session());
    screen->setWindowIcon(main.windowIcon());
    return screen;
}

// Shows the current printer's stored profile, or why there is none; a stored profile's reports
// flag sets the tick, and no stored profile clears it. A CalibrationStore failure is shown in the
// label in place of the profile.
void CalibrationScreen::showStored()
{
    const QString printer = m_printer->currentText();
    if (printer.isEmpty()) {
        m_profile->setText(tr("No printer is installed: add one to the system's printers first."));
        return;
    }
    try {
        const std::optional<PrinterProfile> stored = CalibrationStore::load(m_session.programDir(), printer);
        m_reports->setChecked(stored && stored->reports);
        m_profile->setText(stored ? tr("Stored: ") + PrinterCalibration::describe(*stored)
                                  : tr("Not calibrated yet: forms print as the format says."));
    } catch (const QuorvaneError &error) {
        m_profile->setText(error.description());
    }
}

std::optional<PrinterProfile> CalibrationScreen::compute()
{
    if (m_printer->currentText().isEmpty()) {
        m_profile->setText(tr("No printer is installed: add one to the system's printers first."));
        return std::nullopt;
    }
    double values[4];
    // Inches per typed unit: with mm chosen, 25.4 typed becomes 25.4 × (1 / 25.4) = 1 inch; with
    // inches chosen the figure stays as typed.
    const double unit = m_millimetres->isChecked() ? 1 / 25.4 : 1.0;
    for (int i = 0; i < 4; ++i) {
        // The unit chosen on the screen; a figure may still say its own.
        const QString text = m_landed[i]->text().trimmed();
        // A figure ending in mm or in carries its own unit, and the value parseInches returns for
        // it is used as it stands, without the screen's unit: "1in" stays 1 even while mm is
        // chosen.
        const bool ownUnit = text.endsWith(QLatin1String("mm"), Qt::CaseInsensitive) ||
                             text.endsWith(QLatin1String("in"), Qt::CaseInsensitive);
        const std::optional<double> value = PrinterCalibration::parseInches(text);
        // The first empty or unreadable box stops the whole computation and takes the focus, so
        // the clerk lands on the figure to correct.
        if (text.isEmpty() || !value) {
            m_profile->setText(tr("Type where both crosses landed, across and down, as numbers with a decimal "
                                  "point."));
            m_landed[i]->setFocus();
            return std::nullopt;
        }
        values[i] = ownUnit ? *value : *value * unit;
    }
    try {
        // Cross 1 and cross 2 in inches, across then down; when fromCrosses refuses them it throws
        // a QuorvaneError, whose description replaces the profile in the label.
        PrinterProfile profile = PrinterCalibration::fromCrosses(m_printer->currentText(), {values[0], values[1]},
                                                                 {values[2], values[3]});
        // The tick is copied onto the profile here, so save stores it together with the correction
        // figures.
        profile.reports = m_reports->isChecked();
        m_profile->setText(PrinterCalibration::describe(profile));
        return profile;
    } catch (const QuorvaneError &error) {
        m_profile->setText(error.description());
        return std::nullopt;
    }
}

void CalibrationScreen::printSheet()
{
    const QString name = m_printer->currentText();
    if (name.isEmpty()) {
        messages().warning(tr("No printer is installed: add one to the system's printers first."));
        return;
    }
    // The named queue at high resolution; the sheet is painted on it directly through a QPainter.
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    // From the paper's very edge and untransformed: the sheet measures the
    // printer as it is.
    printer.setFullPage(true);
    printer.setDocName(tr("Calibration sheet"));
    QPainter painter;
    // When the printer refuses to begin, nothing is sent and the error names the printer.
    if (!painter.begin(&printer)) {
        messages().error(tr("The calibration sheet could not be sent to %1.").arg(name));
        return;
    }
    // The whole paper size in inches, with the printer's resolution, is what
    // CalibrationSheet::paint is given to lay out the sheet.
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    CalibrationSheet::paint(painter, printer.resolution(), paper, name);
    painter.end();
    messages().information(tr("The calibration sheet was sent to %1. Measure where its crosses landed and "
                              "type the figures here.")
                               .arg(name));
}

// Stores only what compute accepts: when compute refuses, its reason is already in the label and
// nothing is written. A store failure goes to a message box under the step "Save", and the label
// keeps showing the computed profile.
void CalibrationScreen::save()
{
    const std::optional<PrinterProfile> profile = compute();
    if (!profile)
        return;
    try {
        CalibrationStore::save(m_session.programDir(), *profile);
        m_profile->setText(tr("Saved: ") + PrinterCalibration::describe(*profile));
    } catch (const QuorvaneError &error) {
        messages().failure(QStringLiteral("Save"), error);
    }
}
