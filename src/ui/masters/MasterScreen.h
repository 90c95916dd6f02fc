#pragma once

#include "core/masters/MasterDescription.h"
#include "core/masters/MasterStore.h"

#include <QSqlDatabase>
#include <QWidget>

#include <memory>
#include <optional>

class MainWindow;
class ModeLabel;
class UnsavedChanges;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;

// One of the four master screens (frmSBMaster, frmSBCodeMaster,
// frmFamilyMaster, frmMBMaster), laid out and run from its description:
// a tool bar, the details frame with the entry fields and the blinking mode
// label, a search box and the grid of entries with its pointer. Widgets carry
// the control names of the description (`txtSBName`, `cmbSBName`, ...) and
// `txtSearch`, `FLGrid`, `picPointer`, `lblMode`, `cmdSave`, `cmdDelete`,
// `cmdCancel`, `cmdExit`.
class MasterScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString SelectFirstText;
    static const QString DeleteQuestion;

    // Throws QuorvaneError when the master cannot be opened.
    MasterScreen(const MasterDescription &description, QSqlDatabase db, QWidget *parent = nullptr);
    ~MasterScreen() override;

    // The screen factory of the main window: a failure to open is shown with
    // its description and no screen opens.
    static QWidget *create(MasterKind kind, MainWindow &main);

    const MasterDescription &description() const { return m_description; }
    bool isEditing() const { return m_loadedKey.has_value(); }

private:
    void buildLayout();
    QWidget *buildField(QWidget *frame, const MasterDescription::Field &field, int top);
    void wireKeyboard();
    QWidget *control(const QString &name) const;
    QLineEdit *keyBox() const;

    void fillGrid();
    void fitColumns();
    void fillSubBrokerList();
    void proposeKey();
    void clearScreen();
    void refresh(const QString &focusControl);

    void save();
    void deleteEntry();
    void cancel();
    void pickRow(int row);
    void loadRow(int row);
    void search(const QString &text);
    void selectRow(int row);
    void movePointer();
    void chooseSubBroker(int index);

    MasterValues readFields() const;
    void showValues(const MasterValues &values);
    void setMode(bool editing);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    const MasterDescription &m_description;
    MasterStore m_store;
    std::unique_ptr<MasterStore> m_subBrokers; // the code master's list of sub-brokers
    MasterStore::Grid m_grid;
    std::optional<int> m_loadedKey;
    MasterValues m_asRead; // the loaded entry as read, to tell another desk's save
    bool m_shownOnce = false;
    std::unique_ptr<UnsavedChanges> m_unsaved;

    QHash<QString, QWidget *> m_controls;
    ModeLabel *m_mode = nullptr;
    QLineEdit *m_search = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_pointer = nullptr;
    QToolButton *m_save = nullptr;
};
