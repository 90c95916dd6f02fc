/*
 * Registers the factories of the three format screens with the screen registry under the names
 * frmPosition, frmSelFrmt and frmImport.
 */
#include "ui/formats/FormatScreens.h"

#include "ui/app/ScreenRegistry.h"
#include "ui/formats/ImportFormScreen.h"
#include "ui/formats/PositionScreen.h"
#include "ui/formats/SelectFormatScreen.h"

namespace FormatScreens {

void registerAll(ScreenRegistry &registry)
{
    registry.add(QStringLiteral("frmPosition"), &PositionScreen::create);
    registry.add(QStringLiteral("frmSelFrmt"), &SelectFormatScreen::create);
    registry.add(QStringLiteral("frmImport"), &ImportFormScreen::create);
}

} // namespace FormatScreens
