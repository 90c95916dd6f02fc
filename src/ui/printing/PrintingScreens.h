#pragma once

class ScreenRegistry;

// The screens of form printing.
namespace PrintingScreens {

void registerAll(ScreenRegistry &registry);

} // namespace PrintingScreens
