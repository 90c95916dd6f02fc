/*
 * Fills the screen registry for this build: each module's registerAll adds its own screens, and
 * the brokerage and firm screens are added here directly by form name with their create functions.
 */
#include "ScreenCatalog.h"

#include "ui/app/FirmDetailsScreen.h"
#include "ui/app/ScreenRegistry.h"
#include "ui/brokerage/BrokerageScreen.h"
#include "ui/brokerage/ApplicationScreens.h"
#include "ui/brokerage/BrokerageReportScreens.h"
#include "ui/clients/ClientScreens.h"
#include "ui/designer/DesignerScreens.h"
#include "ui/formats/FormatScreens.h"
#include "ui/masters/MasterScreens.h"
#include "ui/printing/PrintingScreens.h"

void registerScreens(ScreenRegistry &registry)
{
    MasterScreens::registerAll(registry);
    ClientScreens::registerAll(registry);
    FormatScreens::registerAll(registry);
    DesignerScreens::registerAll(registry);
    PrintingScreens::registerAll(registry);
    // Only the factory is handed over, so no screen is built while registering; each is keyed by
    // its form name.
    registry.add(QStringLiteral("frmBrokerage"), BrokerageScreen::create);
    ApplicationScreens::registerAll(registry);
    BrokerageReportScreens::registerAll(registry);
    registry.add(QStringLiteral("frmFirm"), FirmDetailsScreen::create);
}
