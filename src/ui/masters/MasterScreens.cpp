/*
 * Adds one screen factory per master kind to the registry, keyed by that kind's description
 * screenName; each factory calls MasterScreen::create with its kind.
 */
#include "ui/masters/MasterScreens.h"

#include "ui/app/ScreenRegistry.h"
#include "ui/masters/MasterScreen.h"

namespace MasterScreens {

void registerAll(ScreenRegistry &registry)
{
    for (MasterKind kind :
         {MasterKind::SubBroker, MasterKind::SubBrokerCode, MasterKind::Family, MasterKind::Broker})
        registry.add(MasterDescription::of(kind).screenName,
                     [kind](MainWindow &main) { return MasterScreen::create(kind, main); });
}

} // namespace MasterScreens
