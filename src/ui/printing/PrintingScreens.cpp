/*
 * Registers the create functions of the five form-printing screens with the screen registry, each
 * under its own key; for the record and remark screens that key is also the object name the screen
 * sets on itself.
 */
#include "ui/printing/PrintingScreens.h"

#include "ui/app/ScreenRegistry.h"
#include "ui/printing/CalibrationScreen.h"
#include "ui/printing/PrintFormScreen.h"
#include "ui/printing/PrintOptionScreen.h"
#include "ui/printing/PrintRecordScreen.h"
#include "ui/printing/RemarkScreen.h"

namespace PrintingScreens {

void registerAll(ScreenRegistry &registry)
{
    registry.add(QStringLiteral("frmReport"), &PrintFormScreen::create);
    registry.add(QStringLiteral("frmPrintOption"), &PrintOptionScreen::create);
    registry.add(QStringLiteral("frmRemark"), &RemarkScreen::create);
    registry.add(QStringLiteral("frmRptPrintRecord"), &PrintRecordScreen::create);
    registry.add(QStringLiteral("frmCalibration"), &CalibrationScreen::create);
}

} // namespace PrintingScreens
