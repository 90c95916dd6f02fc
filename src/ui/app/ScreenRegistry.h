#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class MainWindow;
class QWidget;

// Which screens this build has, by the screen's name (`frmSBMaster`, ...).
// The main window enables a menu item only when its screen is registered,
// so no item ever opens a placeholder.
class ScreenRegistry
{
public:
    using Factory = std::function<QWidget *(MainWindow &)>;

    void add(const QString &screenName, Factory factory);
    bool contains(const QString &screenName) const;
    QStringList names() const; // sorted
    // A new screen widget, or nullptr when the screen is not registered.
    QWidget *create(const QString &screenName, MainWindow &window) const;

private:
    QHash<QString, Factory> m_factories;
};
