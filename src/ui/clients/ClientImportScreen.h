#pragma once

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
// Cancel (`cmdCancel`) that stores nothing, and closes itself when done. A
// refusal is shown and the screen stays open.
class ClientImportScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;
    static const QString DoneText; // "File Imported Successfully."
    static const QString CancelledText;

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

private:
    bool showProgress(qsizetype done, qsizetype total);

    QSqlDatabase m_db;
    QLabel *m_status;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
    bool m_queued = false;
    bool m_ran = false;
    bool m_cancelRequested = false;
    bool m_importing = false;
};
