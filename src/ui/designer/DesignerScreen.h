#pragma once

#include "core/formats/FormatEditing.h"
#include "core/formats/FormatStore.h"

#include <QSqlDatabase>
#include <QWidget>

class DesignerElement;
class DesignerScene;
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
class QToolBar;
class SaveAsBox;

// `frmDesigner`, "Designer View": lays a format out with the mouse on a
// full-size sheet between two rulers. The header (`txtSrNo`, `cmbFName`,
// `cmdSelect`, `cmdChange`, `txtTop`, `txtLeft`, `txtQty`, `txtAmt`,
// `lblMode`) chooses the format; the sheet (`gvSheet`, scrolled by `HScroll1`
// and `VScroll1`, measured by `rulerH` and `rulerV`) holds one element per
// field; the tool bar saves, copies and deletes it. The positions are kept
// in the working rows while the user works; every rule and write is core's.
class DesignerScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;       // "Designer View"
    static const QString Heading;       // "DESIGNER VIEW- FORM POSITION SETTINGS"
    static const QString NewRecordText; // "You Are Entering Already New Record!"
    static const QString FontForAllText;

    // Throws QuorvaneError when the formats cannot be read.
    explicit DesignerScreen(QSqlDatabase db, QWidget *parent = nullptr);
    ~DesignerScreen() override;

    // The screen factory of the main window; a failure to open is shown as
    // "Form_load" and no screen opens.
    static QWidget *create(MainWindow &main);

    enum class State { NothingSelected, AddNew, Edit };
    State state() const { return m_state; }
    int serialNumber() const { return m_srNo; }

    DesignerScene *scene() const { return m_scene; }
    QGraphicsView *view() const { return m_view; }
    Graduon *horizontalRuler() const { return m_rulerH; }
    Graduon *verticalRuler() const { return m_rulerV; }
    FormattingBox *formattingBox() const { return m_formatBox; }
    SaveAsBox *saveAsBox() const { return m_saveAsBox; }

    // Zoom of the sheet: 1 is life size.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // Shows the format named in the name box ("Se&lect").
    void selectFormat();
    // Gives the name box back ("&Change").
    void change();
    void save();
    void saveAs();
    void saveAsOk();
    void deleteFormat();

    // Opens the formatting box for `element`.
    void openFormatting(DesignerElement *element);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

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
    HeaderInput headerInput() const;
    QList<ElementPlacement> placements() const;
    void focusInput(FormatInput input);
    void showRefusal(const EditOutcome &outcome);
    // Brings `element` into sight, focused, with its place on the status line.
    void showElement(DesignerElement *element);

    void applyRows(const QList<FieldRow> &rows);
    void formattingOk();
    void closeFormatting();
    void fontForAll(const QString &family);
    void closeSaveAs();

    // Keeps the view, the rulers and the scroll bars in step.
    void updateViewport();
    void sizeRulers();
    void showFocusedOnRulers();
    void showBareSheetOnRulers(const QPointF &at);
    void showStatus(const DesignerElement *element);

    FormatStore m_store;
    FormatEditing m_rules;
    State m_state = State::NothingSelected;
    int m_srNo = 0;
    bool m_current = false;
    double m_zoom = 1.0;

    QToolBar *m_toolBar = nullptr;
    QFrame *m_header = nullptr;
    QLineEdit *m_srNoBox = nullptr;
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

    FormattingBox *m_formatBox = nullptr;
    DesignerElement *m_formatting = nullptr;
    SaveAsBox *m_saveAsBox = nullptr;
};
