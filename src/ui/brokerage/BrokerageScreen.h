#pragma once

#include "core/brokerage/BrokerageRuleChecks.h"
#include "core/brokerage/BrokerageRuleModel.h"
#include "core/brokerage/BrokerageRuleStore.h"

#include <QSqlDatabase>
#include <QWidget>

#include <memory>
#include <optional>

class CalculationPanel;
class MainWindow;
class MaskedDateBox;
class ModeLabel;
class QComboBox;
class QFrame;
class QLineEdit;
class QTableView;
class QToolBar;
class QToolButton;
class UnsavedChanges;

// "Brokerage Master" (`frmBrokerage`): the brokerage rules of every issue,
// and the calculation panel that applies them. Widgets carry their control
// names: `txtSrNo`, `mskDt`, `cmbFname`, `cmbType`, `cmbBName`, `cmbCommType`,
// `txtVal`, the hidden `txtIssue` and `txtBroker`, the search boxes
// `txtSearchIssue` and `txtSearchOther`, `lstView`, `lblMode`, the tool bar
// buttons `cmdSave`, `cmdDelete`, `cmdCancel`, `cmdCalculate`, `cmdExit`, and
// the panel `fraComm` (CalculationPanel).
class BrokerageScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString ExistsText;
    static const QString ExecutedEditText;
    static const QString ExecutedDeleteText;
    // The help line under the rule's details.
    static const QString HelpText;

    // Throws QuorvaneError when the rules cannot be read.
    explicit BrokerageScreen(QSqlDatabase db, QWidget *parent = nullptr);
    ~BrokerageScreen() override;

    // The main window's factory for `frmBrokerage`.
    static QWidget *create(MainWindow &main);

    bool isEditing() const { return m_loaded.has_value(); }

private:
    void buildLayout();
    QFrame *buildDetails();
    void wireKeyboard();

    void fillRuleList();
    void showNextNumber();
    void chooseType();
    void chooseCommType();
    void chooseIssue();
    void chooseBroker();

    void save();
    void deleteRule();
    void clearForm();
    void pickRule(int row);
    void loadRule(int row);
    void search(int box, const QString &text);

    void showPanel();
    void closePanel();
    void calculate();

    void closeEvent(QCloseEvent *event) override;

    BrokerageRuleEntry readEntry() const;
    void setMode(bool editing);
    void focusField(BrokerageRuleField field);

    BrokerageRuleStore m_store;
    QSqlDatabase m_db;
    BrokerageRuleModel *m_model;
    std::optional<int> m_loaded; // the rule number of the loaded rule
    BrokerageRule m_asRead;      // the loaded rule as read, to tell another desk's save
    std::unique_ptr<UnsavedChanges> m_unsaved;

    QToolBar *m_toolBar = nullptr;
    QFrame *m_details = nullptr;
    ModeLabel *m_mode = nullptr;
    QLineEdit *m_srNo = nullptr;
    MaskedDateBox *m_date = nullptr;
    QComboBox *m_issue = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_broker = nullptr;
    QComboBox *m_commType = nullptr;
    QLineEdit *m_value = nullptr;
    QLineEdit *m_issueKey = nullptr;
    QLineEdit *m_brokerKey = nullptr;
    QLineEdit *m_searchIssue = nullptr;
    QLineEdit *m_searchOther = nullptr;
    QTableView *m_list = nullptr;
    CalculationPanel *m_panel = nullptr;
};
