#pragma once

#include "core/brokerage/ApplicationListModel.h"
#include "core/brokerage/ApplicationStore.h"

#include <QWidget>

class ApplicationRowEditor;
class MainWindow;
class QComboBox;
class QLineEdit;
class QTableView;
class QToolBar;

// `frmApplication`, "Application Entry": the applications of one issue
// through one main broker, one list row per client, edited in the row
// editor laid over the selected row.
class ApplicationScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;
    static const QString ChooseIssueText;
    static const QString ChooseBrokerText;
    static const QString DeleteQuestion;

    explicit ApplicationScreen(QSqlDatabase db, QWidget *parent = nullptr);

    static QWidget *create(MainWindow &main);

    ApplicationListModel *model() const { return m_model; }
    QTableView *list() const { return m_list; }
    ApplicationRowEditor *rowEditor() const { return m_editor; }
    bool isEditing() const;

    // The tool bar's actions.
    void addRow();
    void deleteRow();
    // Opens the row editor on the selected row (Enter on the list).
    void editSelected();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void load();
    bool chooseIssue();
    bool chooseBroker();
    // A change of the issue or broker box: its key and the list follow.
    void followChoice(QComboBox *list, QLineEdit *key);
    void fillList();
    void openEditor(int row, bool isNew, const QList<ClientChoice> &clients);
    void placeEditor();
    void commit(const ApplicationRow &typed);
    void abandon();
    void closeEditor();
    std::optional<int> chosen(const QLineEdit *box) const;

    ApplicationStore m_store;
    ApplicationListModel *m_model;
    int m_editingRow = -1;
    bool m_checking = false;

    QToolBar *m_toolBar = nullptr;
    QComboBox *m_issue = nullptr;
    QComboBox *m_broker = nullptr;
    QLineEdit *m_issueNo = nullptr;
    QLineEdit *m_brokerCode = nullptr;
    QTableView *m_list = nullptr;
    ApplicationRowEditor *m_editor = nullptr;
};
