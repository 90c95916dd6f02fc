#pragma once

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class MainWindow;
class QLineEdit;
class QListWidget;

// `frmImport`, "Import Form Format": the format names of a library, sorted,
// each with a tick box (`lstImport`); "&Import" (`cmdImport`, the default
// button) takes the ticked formats into the main database and closes the
// screen once the library has been emptied; "E&xit" (`cmdExit`) closes it.
// The library is the first one (Config.ini's Location) unless another file
// is chosen (`cmdBrowse`; its path shows in `txtLibrary`). The import itself
// is FormatImport's.
class ImportFormScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;

    using FileChooser = std::function<QString(QWidget *parent, const QString &current)>;

    // Throws QuorvaneError when the library cannot be read.
    ImportFormScreen(QSqlDatabase main, QSqlDatabase library, QWidget *parent = nullptr);
    ~ImportFormScreen() override;

    // The screen factory of the main window, which reports a failure to open.
    static QWidget *create(MainWindow &main);

    // Stands in for the file-open chooser (tests); an empty function
    // restores it.
    static void setFileChooser(FileChooser chooser);

    QListWidget *list() const { return m_list; }

    // Takes the library at `path` in place of the one shown. Throws
    // QuorvaneError, keeping the one shown, when the file is no format
    // library (the office's own database, say) or cannot be opened.
    void chooseLibrary(const QString &path);

private:
    void import();
    void browse();
    void fill();
    void dropOwnLibrary();

    QSqlDatabase m_main;
    QSqlDatabase m_firstLibrary; // the session's, from Config.ini
    QSqlDatabase m_library;      // the one shown
    QString m_ownConnection;     // a chosen file's connection, when open
    QListWidget *m_list;
    QLineEdit *m_path;
};
