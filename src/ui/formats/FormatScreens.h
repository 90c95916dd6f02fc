#pragma once

class ScreenRegistry;

namespace FormatScreens {

// Registers frmPosition (the grid editor) and frmSelFrmt.
void registerAll(ScreenRegistry &registry);

} // namespace FormatScreens
