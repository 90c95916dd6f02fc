/*
 * Registers the client screens with the main window's screen registry: the record form under
 * "frmEntry" and the import screen under "frmExport".
 */
#include "ui/clients/ClientScreens.h"

#include "ui/app/ScreenRegistry.h"
#include "ui/clients/ClientImportScreen.h"
#include "ui/clients/ClientScreen.h"

namespace ClientScreens {

void registerAll(ScreenRegistry &registry)
{
    registry.add(QStringLiteral("frmEntry"), [](MainWindow &main) { return ClientScreen::create(main); });
    registry.add(QStringLiteral("frmExport"), &ClientImportScreen::create);
}

} // namespace ClientScreens
