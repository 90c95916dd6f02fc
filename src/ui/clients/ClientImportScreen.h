#pragma once

#include "core/clients/ClientCsvImport.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class MainWindow;
class QLabel;
class QProgressBar;
class QPushButton;

// `frmExport`, "Importing Data...": adds clients from a comma-separated file.
// It asks for the file as soon as it shows, imports it (ClientCsvImport)
// with the lines done of the total on its progress bar (`prgImport`) and a
// Cancel (`cmdCancel`) that stores nothing, and closes itself when done,
// having said what was imported, skipped and not found in the masters. A
// refusal is shown and the screen stays open with the refusal on it,
// offering another file (`cmdAnother`) or to close (`cmdClose`); Escape
// closes it (or cancels the import under way).
class ClientImportScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;
    static const QString DoneText; // "File Imported Successfully."
    static const QString CancelledText;
    // What the box says after an import: DoneText, then what was imported,
    // every skipped line with its reason and the codes not in the masters.
    static QString doneText(const ClientCsvImport::Summary &summary);

    using FileChooser = std::function<QString(QWidget *parent)>;

    explicit ClientImportScreen(QSqlDatabase db, QWidget *parent = nullptr);

    static QWidget *create(MainWindow &main);

    // Stands in for the file-open chooser (tests); an empty function
    // restores it.
    static void setFileChooser(FileChooser chooser);

    // Chooses the file and imports it; runs once, as soon as the screen has
    // been drawn.
    void runImport();

protected:
    void showEvent(QShowEvent *event) override;
    // Closing while a file is read cancels the import first.
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool showProgress(qsizetype done, qsizetype total);
    void offerAnotherFile(const QString &refusal);

    QSqlDatabase m_db;
    QLabel *m_status;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
    QPushButton *m_another;
    QPushButton *m_close;
    bool m_queued = false;
    bool m_ran = false;
    bool m_cancelRequested = false;
    bool m_importing = false;
};
