#pragma once

#include <QSqlDatabase>
#include <QWidget>

class MainWindow;
class QListWidget;

// `frmImport`, "Import Form Format": the format names of the first library,
// sorted, each with a tick box (`lstImport`); "&Import" (`cmdImport`, the
// default button) takes the ticked formats into the main database and
// closes the screen once the library has been emptied; "E&xit" (`cmdExit`)
// closes it. The import itself is FormatImport's.
class ImportFormScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;

    // Throws QuorvaneError when the library cannot be read.
    ImportFormScreen(QSqlDatabase main, QSqlDatabase library, QWidget *parent = nullptr);

    // The screen factory of the main window, which reports a failure to open.
    static QWidget *create(MainWindow &main);

    QListWidget *list() const { return m_list; }

private:
    void import();

    QSqlDatabase m_main;
    QSqlDatabase m_library;
    QListWidget *m_list;
};
