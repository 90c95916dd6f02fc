#pragma once

class ScreenRegistry;

namespace MasterScreens {

// Registers frmSBMaster, frmSBCodeMaster, frmFamilyMaster and frmMBMaster.
void registerAll(ScreenRegistry &registry);

} // namespace MasterScreens
