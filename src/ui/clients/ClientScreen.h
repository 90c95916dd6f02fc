#pragma once

#include "core/clients/ClientEntry.h"
#include "core/clients/ClientField.h"
#include "core/clients/ClientStore.h"
#include "core/clients/Participant.h"
#include "core/masters/QuickAdd.h"

#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class ClientFindPanel;
class ClientQuickAdd;
class MainWindow;
class MaskedDateBox;
class ModeLabel;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class UnsavedChanges;

// `frmEntry`, "Form Entry": the client records. One framed panel of five
// bands with every field of a record, a tool bar (`Toolbar2`: `tbrSave`,
// `tbrDelete`, `tbrFind`, `tbrPrint`, `tbrCancel`, `tbrExit`), and the search
// panel `fraFind` that lies over the form to choose a record for editing.
// Widgets carry the record's control names (`cmbSBName`, `txtFirstName1`,
// `mskBirthDt1`, ...).
class ClientScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;
    static const QString SelectFirstText;
    static const QString DeleteQuestion;
    static const QString ToolBarLabel; // "cmdbtn_click " (with its trailing blank)

    // `main` opens the masters from the "..." buttons and the print screen;
    // without it (a screen on its own) those buttons do nothing.
    explicit ClientScreen(QSqlDatabase db, MainWindow *main = nullptr, QWidget *parent = nullptr);
    ~ClientScreen() override;

    // The screen factory of the main window.
    static QWidget *create(MainWindow &main);

    bool isEditing() const { return m_loaded.has_value(); }
    ClientFindPanel *findPanel() const { return m_find; }
    // The fields as they stand.
    ClientEntry entry() const;

    // Loads the record with that `SrNo` for editing; an unknown number
    // changes nothing.
    void loadRecord(int srNo);
    // Takes a sub-broker or family just added through a "..." button. Runs
    // when the master closes, and whenever the screen becomes the active
    // window.
    void takeQuickAdds();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Applicant
    {
        QLineEdit *name = nullptr;
        QLineEdit *pan = nullptr;
        MaskedDateBox *birthDate = nullptr;
    };

    void buildToolBar();
    void buildForm();
    void wireKeyboard();
    void openScreen();
    void placePanels();
    void subWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now);

    void fillSubBrokers();
    void fillFamilies();
    void chooseSubBroker(int index);
    void chooseFamily(int index);
    void chooseDepository(int index);
    void chooseParticipant(int index);
    void applicantNameChanged(int applicant);
    bool checkPan(int applicant);
    bool checkPans();
    bool checkBirthDate(int applicant);

    void save();
    void deleteRecord();
    void find();
    void print();
    void cancel();
    void openMaster(QuickAdd::Kind kind);
    void closeFind();
    bool allowLeave();

    void clearForNextRecord();
    void setEditing(std::optional<int> srNo);
    QWidget *fieldWidget(ClientField field) const;
    void showEntry(const ClientEntry &entry);

    ClientStore m_store;
    MainWindow *m_main;
    std::optional<int> m_loaded;
    // The client as read when it was opened, to tell a change made meanwhile
    // on another desk.
    std::optional<ClientRecord> m_asRead;
    QList<Participant> m_participants;
    bool m_quiet = false; // programmatic list changes: no lookups
    // Where the keyboard goes once the window comes back after a master
    // opened by a "..." has closed: the child window would otherwise put it
    // back on the field it had before.
    QPointer<QWidget> m_focusOnReturn;
    bool m_checking = false;
    // The nominee's birth date as stored in the loaded record: kept on an
    // update unless the user changed the box, since a stored text that is
    // not a date (as imports leave it) shows as an empty box.
    QString m_loadedNomineeDate;
    std::unique_ptr<ClientQuickAdd> m_quickAdd;
    std::unique_ptr<UnsavedChanges> m_unsaved;

    QToolBar *m_toolBar = nullptr;
    QToolButton *m_save = nullptr;
    QToolButton *m_print = nullptr;
    QWidget *m_area = nullptr;
    QFrame *m_form = nullptr;
    ClientFindPanel *m_find = nullptr;
    ModeLabel *m_mode = nullptr;

    QComboBox *m_subBroker = nullptr;
    QComboBox *m_status = nullptr;
    QComboBox *m_family = nullptr;
    QToolButton *m_subBrokerHelp = nullptr;
    QToolButton *m_familyHelp = nullptr;
    std::array<Applicant, 3> m_applicants;
    QComboBox *m_dpType = nullptr;
    QComboBox *m_dpName = nullptr;
    QLineEdit *m_dpId = nullptr;
    QLineEdit *m_accNo = nullptr;
    QLineEdit *m_fatherName = nullptr;
    QPlainTextEdit *m_address = nullptr;
    QLineEdit *m_city = nullptr;
    QLineEdit *m_pinCode = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_occupation = nullptr;
    QLineEdit *m_telNo = nullptr;
    QLineEdit *m_faxNo = nullptr;
    QLineEdit *m_eMail = nullptr;
    QLineEdit *m_nomineeName = nullptr;
    QLineEdit *m_guardianName = nullptr;
    MaskedDateBox *m_nomineeBirthDate = nullptr;
    QPlainTextEdit *m_nomineeAddress = nullptr;
    QLineEdit *m_bank = nullptr;
    QLineEdit *m_rtgs = nullptr;
    QLineEdit *m_ifsc = nullptr;

    // Hidden boxes: the loaded number, the codes of the chosen masters, the
    // entry date, and the columns of an older layout that a record carries
    // through unchanged.
    QLineEdit *m_srNo = nullptr;
    QLineEdit *m_sbCode = nullptr;
    QLineEdit *m_fCode = nullptr;
    MaskedDateBox *m_date = nullptr;
    QLineEdit *m_sbaCode = nullptr;
    std::array<QLineEdit *, 3> m_secondNames{};
    QLineEdit *m_lastName2 = nullptr;
    QLineEdit *m_lastName3 = nullptr;
};
