#pragma once

class ScreenRegistry;

// Every screen this build of the program has. A menu item whose screen is
// not registered here stays disabled.
void registerScreens(ScreenRegistry &registry);
