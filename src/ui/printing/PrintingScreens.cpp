#include "ui/printing/PrintingScreens.h"

#include "ui/app/ScreenRegistry.h"
#include "ui/printing/PrintFormScreen.h"

namespace PrintingScreens {

void registerAll(ScreenRegistry &registry)
{
    registry.add(QStringLiteral("frmReport"), &PrintFormScreen::create);
}

} // namespace PrintingScreens
