/*
 * Maps the object names of the two brokerage screens to their create functions in the screen
 * registry.
 */
#include "ui/brokerage/ApplicationScreens.h"

#include "ui/app/ScreenRegistry.h"
#include "ui/brokerage/ApplicationScreen.h"
#include "ui/brokerage/AssignClientScreen.h"

namespace ApplicationScreens {

void registerAll(ScreenRegistry &registry)
{
    registry.add(QStringLiteral("frmApplication"), &ApplicationScreen::create);
    registry.add(QStringLiteral("frmAssignClient"), &AssignClientScreen::create);
}

} // namespace ApplicationScreens
