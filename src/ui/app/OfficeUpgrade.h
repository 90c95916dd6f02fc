#pragma once

#include <QString>

#include <functional>

class MainWindow;
class Session;

// Bringing an older office forward from the program: its Access files at
// start, its schema while the main window loads.
namespace OfficeUpgrade {

// Before the databases are opened: offers to convert the office's Access
// (Jet) files. False when a conversion failed (the failure has been shown)
// and the start must end; on No the start goes on and refuses the file.
bool offerJetConversion(const QString &programDir);

// The upgrade chain for MainWindow::load: each batch of steps under the
// upgrade window, every message in a box, field rows in the palette's
// button-text colour. Throws QuorvaneError when a step fails.
std::function<void(MainWindow &)> chain(Session &session);

} // namespace OfficeUpgrade
