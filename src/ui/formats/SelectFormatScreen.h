#pragma once

#include "core/formats/FormatStore.h"

#include <QSqlDatabase>
#include <QWidget>

class MainWindow;
class QListWidget;

// `frmSelFrmt`, "Select Form Format": chooses the format the print run uses.
// The list `lstFormat` holds every format name in the order the database
// keeps them, the current format selected; "&Save" (`cmdSave`, also Enter in
// the list) marks the selected format current, the only one, and closes the
// screen; "E&xit" (`cmdExit`) closes it unchanged.
class SelectFormatScreen : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;
    static const QString SelectFirstText;

    // Throws QuorvaneError when the formats cannot be read.
    explicit SelectFormatScreen(QSqlDatabase db, QWidget *parent = nullptr);

    // The screen factory of the main window, which reports a failure to open.
    static QWidget *create(MainWindow &main);

    QListWidget *list() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void save();

    FormatStore m_store;
    QListWidget *m_list;
};
