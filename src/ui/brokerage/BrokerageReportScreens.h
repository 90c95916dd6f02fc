#pragma once

class ScreenRegistry;

// The six brokerage report screens.
namespace BrokerageReportScreens {

void registerAll(ScreenRegistry &registry);

} // namespace BrokerageReportScreens
