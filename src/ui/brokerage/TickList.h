#pragma once

#include <QWidget>

class QCheckBox;
class QTreeWidget;

// A list of names with a tick box per row, headed by its caption, with a
// "Select &All" box above it that ticks or unticks every row.
class TickList : public QWidget
{
    Q_OBJECT
public:
    // `caption` stands above the list, `heading` is the list's column
    // heading; the list and the box are named `listName` and `allName`.
    TickList(const QString &caption, const QString &heading, const QString &listName, const QString &allName,
             QWidget *parent = nullptr);

    void setNames(const QStringList &names);
    QStringList names() const;
    QStringList tickedNames() const;
    void setTicked(const QString &name, bool ticked);

    QTreeWidget *list() const { return m_list; }
    QCheckBox *allBox() const { return m_all; }

private:
    void tickAll(bool ticked);

    QCheckBox *m_all = nullptr;
    QTreeWidget *m_list = nullptr;
};
