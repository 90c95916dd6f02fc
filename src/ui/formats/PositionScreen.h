#pragma once

#include "core/formats/FormatEditing.h"
#include "core/formats/FormatStore.h"
#include "ui/formats/FormatSaving.h"

#include <QSqlDatabase>
#include <QWidget>

class AdjustMarginBox;
class ExportBox;
class Session;
class FontBox;
class FormatHeaderPanel;
class MainWindow;
class ModeLabel;
class PositionGrid;
class QComboBox;
class QFrame;
class QLineEdit;
class QToolBar;
class QToolButton;

// `frmPosition`, "Field Position Setting": edits one format as a grid, one
// row per field code, under the header boxes `txtSrNo`, `cmbFName`, `txtTop`,
// `txtLeft`, `txtQty`, `txtAmt` and the mode label `lblMode`. The tool bar
// (`cmdSave`, `cmdSaveAs`, `cmdDelete`, `cmdCancel`, `cmdExport`,
// `cmdAdjust`, `cmdExit`) saves, copies, deletes, clears and shifts the
// format; the font, Save As and Adjust Margin boxes lie over the screen while
// they are open. Every rule and every write is core's (GridCellRules,
// FormatEditing, FormatStore); the screen reads its widgets and shows what
// core answers.
class PositionScreen : public QWidget, private FormatSaving::Editor
{
    Q_OBJECT
public:
    static const QString Caption;
    static const QString NewRecordText; // "You Are Entering Already New Record!"
    // Asked before values on the screen give way to another format.
    static const QString ClearForNewQuestion; // %1: the new format's name
    static const QString DropTypedQuestion;   // %1: the format to show

    // Throws QuorvaneError when the formats cannot be read.
    explicit PositionScreen(QSqlDatabase db, QWidget *parent = nullptr);
    ~PositionScreen() override;

    // The screen factory of the main window; a failure to open is shown as
    // "form_load" and no screen opens.
    static QWidget *create(MainWindow &main);

    bool isEditing() const { return m_editing; }
    // The loaded format's current mark, kept for Save and Save As.
    bool isCurrentFormat() const { return m_current; }
    // Values were typed (cells, header boxes, fonts, a margin shift) since
    // the format was loaded, saved or cleared.
    bool hasTypedValues() const { return m_typed; }
    PositionGrid *grid() const { return m_grid; }

    // Gives "Ex&port" its box over the session's format libraries.
    void enableExport(const Session &session);

    // Asked on Exit and on closing while values typed are not saved.
    static const QString SaveChangesQuestion; // "Save changes to %1?"

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    QWidget *buildHeader();
    void wireKeyboard();

    void fillFormatList();
    void showNextSerialNumber();
    void clearForNewFormat();
    // Shows the format named in the name box, or clears the screen for a new
    // one of that name.
    void loadFormat(bool moveFocus);
    void showFormat(const Format &format);
    // Shows format `name` over typed values once the user has answered
    // "Save changes to ...?".
    void showAfterSaving(const QString &name);
    // Keeps the values shown as the start of a new format of that name.
    void keepForNewFormat(const QString &name);
    void setEditing(bool editing);

    // What Save and Save As (FormatSaving) ask of the grid.
    bool editing() const override { return m_editing; }
    int serialNumber() const override { return m_srNo; }
    HeaderInput headerInput() const override;
    void beforeSave() override;
    void settleRows() override;
    EditOutcome storeRows(const HeaderInput &input) override;
    EditOutcome storeCopy(const HeaderInput &input, const QString &newName) override;
    void showRefused(const EditOutcome &outcome) override;
    void restForSaveAs(bool resting) override;
    void saved(const EditOutcome &outcome, const QString &name, bool copy) override;

    bool save();
    void deleteFormat();
    void cancel();
    void openAdjust();
    void adjust(bool increase);
    void closeAdjust();
    void openFontBox(int row);
    void closeFontBox();
    void openExport();

    // While the font or Save As box is open, the rest of the screen rests;
    // while the adjust box is, the header and the grid do.
    void setResting(bool toolBar, bool headerAndGrid);

    bool eventFilter(QObject *watched, QEvent *event) override;

    FormatStore m_store;
    FormatEditing m_rules;
    int m_srNo = 0;
    std::optional<FormatStore::Version> m_asRead; // the format as read, to tell another desk's save
    bool m_editing = false;
    bool m_current = false;
    bool m_typed = false;
    // The name the screen last loaded or cleared for: leaving the name box
    // with it unchanged keeps the grid as the user left it.
    QString m_shownName;
    int m_fontRow = -1;

    QToolBar *m_toolBar = nullptr;
    FormatHeaderPanel *m_header = nullptr;
    QComboBox *m_name = nullptr;
    QLineEdit *m_top = nullptr;
    QLineEdit *m_left = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_amount = nullptr;
    ModeLabel *m_mode = nullptr;
    QToolButton *m_save = nullptr;
    PositionGrid *m_grid = nullptr;
    FontBox *m_fontBox = nullptr;
    FormatSaving *m_saving = nullptr;
    AdjustMarginBox *m_adjustBox = nullptr;
    ExportBox *m_exportBox = nullptr;
};
