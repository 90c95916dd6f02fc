#pragma once

#include "core/clients/ClientListKind.h"
#include "core/clients/ClientListModel.h"

#include <QFrame>

class ClientStore;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;

// `fraFind`, the search panel of the client screen: the clients listed by
// name, by family or by sub-broker, a search box that jumps to the first row
// whose first column begins with what is typed, and the choice of a row to
// load. Controls: `optName`, `optFamily`, `optBroker`, `txtSearch`, `cmdFind`,
// `FLGrid`, `imgPoint`, `lblClose`.
class ClientFindPanel : public QFrame
{
    Q_OBJECT
public:
    static const QString FillLabel; // "Entry_Find"

    ClientFindPanel(ClientStore &store, QWidget *parent = nullptr);

    // The list of the selected option ("Find" on the client screen).
    void open();
    // Fills the grid with one list and shows the panel (FillByName, ...).
    void fill(ClientListKind kind);
    ClientListKind selectedKind() const;

    ClientListModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    // The current data row, or -1.
    int currentRow() const;

signals:
    // A row was chosen: Enter in the search box, a double click, the find button.
    void chosen(int srNo);
    // The panel was closed without a choice (" X ", Escape).
    void closed();

public slots:
    void close();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildLayout();
    void search(const QString &text);
    void moveTo(int row);
    void movePointer();
    void choose();

    ClientStore &m_store;
    ClientListModel *m_model;
    QRadioButton *m_byName = nullptr;
    QRadioButton *m_byFamily = nullptr;
    QRadioButton *m_bySubBroker = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_find = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_pointer = nullptr;
    QLabel *m_close = nullptr;
};
