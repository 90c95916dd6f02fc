#pragma once

#include <QDialog>

// "Please wait" while the database is brought up to date. No behaviour of
// its own: the main window shows and closes it around each upgrade step.
class UpdateWindow : public QDialog
{
    Q_OBJECT
public:
    static const QString Text;

    explicit UpdateWindow(const QString &title, QWidget *parent = nullptr);
};
