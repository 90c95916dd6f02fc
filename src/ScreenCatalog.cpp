#include "ScreenCatalog.h"

#include "ui/app/ScreenRegistry.h"
#include "ui/masters/MasterScreens.h"

void registerScreens(ScreenRegistry &registry)
{
    MasterScreens::registerAll(registry);
}
