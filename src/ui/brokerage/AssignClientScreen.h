#pragma once

#include "core/brokerage/AssignmentStore.h"

#include <QWidget>

class MainWindow;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QTreeWidget;

// `frmAssignClient`, "Assign Clients": which broker of type "Sub" brought
// each client. The unassigned clients on the left (all of them, or one
// family's), the chosen broker's on the right, four buttons between.
class AssignClientScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;
    // A one-by-one move with no client chosen.
    static const QString ChooseClientsText;

    explicit AssignClientScreen(QSqlDatabase db, QWidget *parent = nullptr);

    static QWidget *create(MainWindow &main);

    QTreeWidget *unassignedList() const { return m_left; }
    QTreeWidget *assignedList() const { return m_right; }

    void assignSelected() { assign(false); }
    void assignAll() { assign(true); }
    void takeBackSelected() { takeBack(false); }
    void takeBackAll() { takeBack(true); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildList(QTreeWidget *&list, const char *listName, const char *nameSearch,
                       const char *familySearch);
    void setFamilyWise(bool familyWise);
    void fillLeft();
    void fillRight();
    void chooseBroker();
    void assign(bool all);
    void takeBack(bool all);
    void search(QTreeWidget *list, int column, const QString &text);

    AssignmentStore m_store;
    std::optional<int> m_brokerCodeValue;

    QRadioButton *m_clientWise = nullptr;
    QRadioButton *m_familyWise = nullptr;
    QWidget *m_familyBand = nullptr;
    QComboBox *m_family = nullptr;
    QComboBox *m_broker = nullptr;
    QLineEdit *m_brokerCode = nullptr;
    QTreeWidget *m_left = nullptr;
    QTreeWidget *m_right = nullptr;
    QList<QLineEdit *> m_searches;
};
