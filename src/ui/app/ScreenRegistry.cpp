/*
 * Maps screen names to the factories that build them for a main window. Adding a name again
 * replaces its factory, and names() returns them sorted.
 */
#include "ui/app/ScreenRegistry.h"

void ScreenRegistry::add(const QString &screenName, Factory factory)
{
    m_factories.insert(screenName, std::move(factory));
}

bool ScreenRegistry::contains(const QString &screenName) const
{
    return m_factories.contains(screenName);
}

QStringList ScreenRegistry::names() const
{
    QStringList out = m_factories.keys();
    out.sort();
    return out;
}

QWidget *ScreenRegistry::create(const QString &screenName, MainWindow &window) const
{
    const auto it = m_factories.constFind(screenName);
    // The factory runs again on every call; an unknown name gives nullptr.
    return it == m_factories.cend() ? nullptr : (*it)(window);
}
