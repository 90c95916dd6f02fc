#pragma once

#include "ui/formats/OverlayBox.h"

#include <QSqlDatabase>

class QListWidget;
class QPushButton;

// "Export Form Format :" (`fraExport`) over the grid editor: every format
// name of the main database, sorted, each with a tick box (`lstExport`),
// and "Export V 2" (`cmdExportV2`, the second library in the plain layout),
// "Cancel" (`cmdExportCancel`) and "Export" (`cmdExportOK`, the first
// library). The export itself is FormatExport's.
class ExportBox : public OverlayBox
{
    Q_OBJECT
public:
    ExportBox(QSqlDatabase main, QSqlDatabase library, QSqlDatabase secondLibrary, QWidget *screen);

    // Reads the names afresh and shows the box.
    void openWithNames();

    QListWidget *list() const { return m_list; }

signals:
    // The box is to close: after an export (`exported`), Cancel or Escape.
    void finished(bool exported);

private:
    void exportTo(bool secondLibrary);

    QSqlDatabase m_main;
    QSqlDatabase m_library;
    QSqlDatabase m_secondLibrary;
    QListWidget *m_list;
};
