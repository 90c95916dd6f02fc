/*
 * Registers the designer view's factory under the screen name "frmDesigner" so the registry can
 * open it.
 */
#include "ui/designer/DesignerScreens.h"

#include "ui/app/ScreenRegistry.h"
#include "ui/designer/DesignerScreen.h"

namespace DesignerScreens {

void registerAll(ScreenRegistry &registry)
{
    registry.add(QStringLiteral("frmDesigner"), &DesignerScreen::create);
}

} // namespace DesignerScreens
