#include "ScreenCatalog.h"

#include "ui/app/ScreenRegistry.h"
#include "ui/brokerage/BrokerageReportScreens.h"
#include "ui/clients/ClientScreens.h"
#include "ui/formats/FormatScreens.h"
#include "ui/masters/MasterScreens.h"
#include "ui/printing/PrintingScreens.h"

void registerScreens(ScreenRegistry &registry)
{
    MasterScreens::registerAll(registry);
    ClientScreens::registerAll(registry);
    FormatScreens::registerAll(registry);
    PrintingScreens::registerAll(registry);
    BrokerageReportScreens::registerAll(registry);
}
