#pragma once

class ScreenRegistry;

namespace ApplicationScreens {

// Registers frmApplication and frmAssignClient.
void registerAll(ScreenRegistry &registry);

} // namespace ApplicationScreens
