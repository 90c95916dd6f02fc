/*
 * Registers one screen factory per brokerage report description, each keyed by the description's
 * screen name.
 */
#include "ui/brokerage/BrokerageReportScreens.h"

#include "ui/app/ScreenRegistry.h"
#include "ui/brokerage/BrokerageReportScreen.h"

namespace BrokerageReportScreens {

void registerAll(ScreenRegistry &registry)
{
    for (const BrokerageReportDescription &d : BrokerageReportDescription::all()) {
        // The kind is copied into the lambda, so the factory does not depend on the loop's
        // reference.
        const BrokerageReportDescription::Kind kind = d.kind;
        registry.add(d.screenName,
                     [kind](MainWindow &main) { return BrokerageReportScreen::create(main, kind); });
    }
}

} // namespace BrokerageReportScreens
