#pragma once

#include "core/formats/BackdropPlacement.h"

#include <QObject>
#include <QPointF>
#include <QSqlDatabase>
#include <QString>

#include <optional>

class BackdropLayer;
class DesignerScene;
class QCheckBox;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QPushButton;
class QUndoStack;
class QWidget;

// The designer's scanned form and proof: a row of controls ("Backdrop…",
// `chkBackdrop` to show or hide it, four nudge arrows, "Two Points…" and
// "Print Proof") over the format open in the designer, and the layer that
// shows the scan on the sheet. Everything is stored at once; the fields
// never move with the scan.
class BackdropController : public QObject
{
    Q_OBJECT
public:
    // A nudge moves the scan a hundredth of an inch, a tenth with Shift.
    static constexpr double Nudge = 0.01;
    static constexpr double BigNudge = 0.1;

    inline static const QString NoResolution = QStringLiteral(
        "The scan does not say its resolution; it is laid as a page 8.5 inches wide. Place it with Two Points.");
    inline static const QString ClickFirst = QStringLiteral("Click a point near the top left of the scan.");
    inline static const QString ClickSecond = QStringLiteral("Click a point near the bottom right of the scan.");
    inline static const QString TypeWhere =
        QStringLiteral("Type where that point is on the paper, in inches across, down (e.g. 1, 1.5), and press Enter.");

    BackdropController(QSqlDatabase db, DesignerScene *scene, QGraphicsView *view, QWidget *parent);
    ~BackdropController() override;

    QWidget *controls() const { return m_controls; }
    BackdropLayer *layer() const { return m_layer; }

    // The format open in the designer, stored under `srNo`; nothing while
    // none is (a new format not yet saved): the controls wait.
    void showFormat(std::optional<int> srNo);
    // The designer's undo: each nudge becomes one step of it. Without one,
    // nudges cannot be taken back.
    void setUndoStack(QUndoStack *undo);
    // The print mode a proof uses (Printing.ini, as the session read it).
    void setPrintMode(int mode) { m_printMode = mode; }

    // "Backdrop…" with the file chosen; of a PDF, the page `pdfPage` (from 0).
    void load(const QString &path, int pdfPage = 0);
    void nudge(double acrossInches, double downInches);
    void setShown(bool shown);
    // "Two Points…": two clicks on the scan, each followed by its place on
    // the paper typed into `txtBackdropPoint`.
    void startTwoPoints();
    void pointClicked(const QPointF &pixel);
    void pointTyped(const QString &text);
    bool picking() const { return m_step != Step::None; }
    // "Print Proof": the first client's form on plain paper.
    void printProof();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Step { None, FirstClick, FirstTyped, SecondClick, SecondTyped };

    void chooseFile();
    void showStored();
    void store(const BackdropPlacement &placement);
    void updateControls();
    void say(const QString &text);
    void stopPicking();
    // Moves the scan by so much, stores and shows it; false when there is no
    // scan to move.
    bool move(double acrossInches, double downInches);

    QSqlDatabase m_db;
    QString m_office;
    DesignerScene *m_scene;
    QGraphicsView *m_view;
    BackdropLayer *m_layer;
    std::optional<int> m_srNo;
    bool m_shown = true;
    int m_printMode = 0;
    QUndoStack *m_undo = nullptr;

    Step m_step = Step::None;
    BackdropFit::TwoPoints m_points;

    QWidget *m_controls = nullptr;
    QPushButton *m_load = nullptr;
    QCheckBox *m_show = nullptr;
    QList<QPushButton *> m_nudges;
    QPushButton *m_twoPoints = nullptr;
    QLineEdit *m_point = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_proof = nullptr;
};
