#pragma once

#include "core/formats/FormatEditing.h"
#include "core/formats/FormatStore.h"
#include "ui/formats/FormatSaving.h"

#include <QSqlDatabase>
#include <QWidget>

class BackdropController;
class DesignerElement;
class DesignerScene;
class FormatHeaderPanel;
class FormattingBox;
class Graduon;
class MainWindow;
class ModeLabel;
class QComboBox;
class QFrame;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolBar;
class QUndoStack;

// `frmDesigner`, "Designer View": lays a format out with the mouse on a
// full-size sheet between two rulers. The header (`txtSrNo`, `cmbFName`,
// `cmdSelect`, `cmdChange`, `txtTop`, `txtLeft`, `txtQty`, `txtAmt`,
// `lblMode`) chooses the format; the sheet (`gvSheet`, scrolled by `HScroll1`
// and `VScroll1`, measured by `rulerH` and `rulerV`) holds one element per
// field; the tool bar saves, copies and deletes it. The positions are kept
// in the working rows while the user works; every rule and write is core's.
class DesignerScreen : public QWidget, private FormatSaving::Editor
{
    Q_OBJECT
public:
    static const QString Caption;       // "Designer View"
    static const QString Heading;       // "DESIGNER VIEW- FORM POSITION SETTINGS"
    static const QString NewRecordText; // "You Are Entering Already New Record!"
    static const QString FontForAllText;
    // Asked before unsaved moves would be lost: %1 the format's name.
    static const QString SaveChangesQuestion; // "Save changes to %1?"

    // Throws QuorvaneError when the formats cannot be read.
    explicit DesignerScreen(QSqlDatabase db, QWidget *parent = nullptr);
    ~DesignerScreen() override;

    // The screen factory of the main window; a failure to open is shown as
    // "Form_load" and no screen opens.
    static QWidget *create(MainWindow &main);

    enum class State { NothingSelected, AddNew, Edit };
    State state() const { return m_state; }
    int serialNumber() const override { return m_srNo; }

    DesignerScene *scene() const { return m_scene; }
    QGraphicsView *view() const { return m_view; }
    Graduon *horizontalRuler() const { return m_rulerH; }
    Graduon *verticalRuler() const { return m_rulerV; }
    FormattingBox *formattingBox() const { return m_formatBox; }
    SaveAsBox *saveAsBox() const { return m_saving->saveAsBox(); }
    // The scanned form under the fields, and the proof.
    BackdropController *backdrop() const { return m_backdrop; }

    // Zoom of the sheet: 1 is life size.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // Shows the format named in the name box ("Se&lect").
    void selectFormat();
    // Gives the name box back ("&Change").
    void change();
    // Save and Save As as both editors do them (FormatSaving).
    void save();
    void saveAs();
    void saveAsOk();
    void deleteFormat();

    // Opens the formatting box for `element`.
    void openFormatting(DesignerElement *element);

    // Moves, sizes, formatting and header values changed since the format
    // was selected or saved.
    bool hasUnsavedChanges() const;
    QUndoStack *undoStack() const { return m_undo; }

    // Lines the selected elements up on the left or top edge of the one
    // last pressed (the first selected when none of them was pressed); one
    // that would leave the paper there stays where it is.
    void align(Qt::Alignment edge);
    // Zooms so that the whole sheet, or its width, fills the view.
    void fit(bool widthOnly);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    QWidget *buildHeader();
    QWidget *buildLegend();
    QWidget *buildSheetArea();
    void buildElements();
    void wireKeyboard();

    void fillFormatList();
    void showNextSerialNumber();
    void setState(State state);
    void clearForNewFormat();
    QList<ElementPlacement> placements() const;

    // What Save and Save As (FormatSaving) ask of the designer.
    bool editing() const override { return m_state == State::Edit; }
    HeaderInput headerInput() const override;
    EditOutcome storeRows(const HeaderInput &input) override;
    EditOutcome storeCopy(const HeaderInput &input, const QString &newName) override;
    void showRefused(const EditOutcome &outcome) override;
    void restForSaveAs(bool resting) override;
    void saved(const EditOutcome &outcome, const QString &name, bool copy) override;
    // Brings `element` into sight, focused, with its place on the status line.
    void showElement(DesignerElement *element);

    void applyRows(const QList<FieldRow> &rows);
    void formattingOk();
    void closeFormatting();
    void fontForAll(const QString &family);

    // Keeps the view, the rulers and the scroll bars in step.
    void updateViewport();
    void sizeRulers();
    void showFocusedOnRulers();
    void showBareSheetOnRulers(const QPointF &at);
    void showStatus(const DesignerElement *element);

    // Takes one step back (or forward again) on the undo stack.
    void undoStep(bool back);
    // Forgets what undo could take back: a format was selected or saved.
    void startClean();
    // Asks "Save changes to ...?" when there are unsaved changes and acts
    // on the answer; false when the user stays (Cancel, or a refused save).
    bool settleUnsaved();
    void scrollNearEdge(const QPointF &at);
    void edgeScrollStep();

    FormatStore m_store;
    FormatEditing m_rules;
    State m_state = State::NothingSelected;
    int m_srNo = 0;
    std::optional<FormatStore::Version> m_asRead; // the format as read, to tell another desk's save
    bool m_current = false;
    double m_zoom = 1.0;

    QToolBar *m_toolBar = nullptr;
    FormatHeaderPanel *m_header = nullptr;
    QComboBox *m_name = nullptr;
    QPushButton *m_select = nullptr;
    QPushButton *m_change = nullptr;
    QLineEdit *m_top = nullptr;
    QLineEdit *m_left = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_amount = nullptr;
    ModeLabel *m_mode = nullptr;

    QWidget *m_sheetArea = nullptr;
    QWidget *m_rulerStripH = nullptr;
    QWidget *m_rulerStripV = nullptr;
    Graduon *m_rulerH = nullptr;
    Graduon *m_rulerV = nullptr;
    QGraphicsView *m_view = nullptr;
    DesignerScene *m_scene = nullptr;
    QScrollBar *m_hScroll = nullptr;
    QScrollBar *m_vScroll = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QUndoStack *m_undo = nullptr;
    bool m_headerTyped = false;
    QTimer *m_edgeTimer = nullptr;
    QPoint m_edgeScroll;    // -1, 0 or 1 across and down
    QPoint m_lastDragPoint; // in the viewport

    FormattingBox *m_formatBox = nullptr;
    DesignerElement *m_formatting = nullptr;
    std::optional<FieldRow> m_formattingRow; // the working row as the box opened on it
    FormatSaving *m_saving = nullptr;
    BackdropController *m_backdrop = nullptr;
};
