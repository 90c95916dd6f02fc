#include "ScreenCatalog.h"

#include "ui/app/ScreenRegistry.h"

void registerScreens(ScreenRegistry &registry)
{
    Q_UNUSED(registry);
}
