#pragma once

#include "core/printing/PrintClientModel.h"
#include "core/printing/PrintRun.h"
#include "core/printing/PrintSelection.h"

#include <QDate>
#include <QWidget>

class MainWindow;
class QuorvaneError;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolBar;
class QToolButton;
class ReportViewer;
class RowEditor;
class Session;

// `frmReport`, "Print Form": chooses the issue and the clients, takes each
// client's quantity, price, amount and payment for this run in the row
// editor, saves them with their words into the client records and prints
// or previews the forms; also prints the measurement sheet and writes
// IssueDetails.txt.
class PrintFormScreen : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { ClientWise, SubBrokerWise, FamilyWise };

    static const QString Caption;
    static const QString ChangeIssueQuestion;
    // Asked before a new mode, sub-broker or family reloads a list that
    // holds typed details.
    static const QString ChangeListQuestion;
    static const QString MeasurementQuestion;
    static const QString SaveFileQuestion;

    explicit PrintFormScreen(Session &session, QWidget *parent = nullptr);
    ~PrintFormScreen() override;

    static QWidget *create(MainWindow &main);

    PrintClientModel *model() const { return m_model; }
    QTableView *list() const { return m_list; }
    RowEditor *rowEditor() const { return m_editor; }
    ReportViewer *viewer() const { return m_viewer; }
    QWidget *mainArea() const { return m_main; }
    QToolBar *toolBar() const { return m_toolBar; }
    Mode mode() const { return m_mode; }

    // The toolbar's actions.
    void print() { runForms(false); }
    void preview() { runForms(true); }
    // "Print Proof": one client's form on plain paper, fields outlined.
    void printProof();
    void printMeasurement();
    void saveFile();
    // Opens "Transfer Data" over the run's rows.
    void transferData();

    // Opens the row editor over `row` of the list.
    void editRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildOptions();
    QWidget *buildSelection();
    void load();
    // The clerk's choice of mode; asks first when typed details would go.
    void chooseMode(Mode mode);
    void setMode(Mode mode);
    bool mayDropTypedDetails();
    // For the sub-broker and family lists: true when the choice of `index`
    // may reload the list; otherwise `list` goes back to `remembered`.
    bool keepChoice(QComboBox *list, int &remembered, int index);
    void loadList(const QString &failureLabel);
    void fillSubBrokerCodes();
    void formatChosen(int index);
    void markChosenFormatCurrent();
    void updateCounters();
    void search(const QString &text);
    void placeEditor();
    void editorFinished(int row, const PaymentRow &values, bool toAllTicked);
    void closeEditor();
    void runForms(bool preview);
    // Tells a failure of a run the one way every run of the screen does.
    void tell(const QuorvaneError &error);
    void setBusy(bool busy, bool keepDisabled = false);
    void setProgress(int done, int total);
    QString paperName() const;
    // The paper last chosen for the chosen format, when one was.
    void showRememberedPaper();
    QString chosenFormat() const;

    Session &m_session;
    PrintSelection m_selection;
    PrintSelection::IssueDefaults m_defaults;
    PrintClientModel *m_model;
    Mode m_mode = Mode::ClientWise;
    bool m_opened = false;
    int m_formatIndex = -1;
    int m_subBrokerIndex = -1;
    int m_familyIndex = -1;

    QToolBar *m_toolBar = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_viewerFrame = nullptr;
    ReportViewer *m_viewer = nullptr;
    QLabel *m_wait = nullptr;
    QRadioButton *m_clientWise = nullptr;
    QRadioButton *m_subBrokerWise = nullptr;
    QRadioButton *m_familyWise = nullptr;
    QComboBox *m_format = nullptr;
    QComboBox *m_paper = nullptr;
    QCheckBox *m_printerPaper = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_search = nullptr;
    QCheckBox *m_all = nullptr;
    QLabel *m_subBrokerLabel = nullptr;
    QComboBox *m_subBroker = nullptr;
    QLabel *m_codeLabel = nullptr;
    QComboBox *m_code = nullptr;
    QLabel *m_familyLabel = nullptr;
    QComboBox *m_family = nullptr;
    QTableView *m_list = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_selected = nullptr;
    RowEditor *m_editor = nullptr;
};
