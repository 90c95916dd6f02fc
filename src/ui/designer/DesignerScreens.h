#pragma once

class ScreenRegistry;

namespace DesignerScreens {

// Registers the designer view.
void registerAll(ScreenRegistry &registry);

} // namespace DesignerScreens
