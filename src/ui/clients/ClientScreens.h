#pragma once

class ScreenRegistry;

namespace ClientScreens {

// Registers frmEntry.
void registerAll(ScreenRegistry &registry);

} // namespace ClientScreens
