#pragma once
// The start of the program, from the moment its application object exists
// to the moment its event loop runs: main() calls it, and the tests of the
// start run it as it is.

#include <QStringList>

#include <memory>

namespace editor {
class frmMain;
}

namespace app {

// Points the settings (ours, and Qt's own when the run writes its settings
// and they read without waiting) at the program's folder of the user's
// configuration and says once, in a message box, when the settings file is
// there but cannot be read: the run then starts from the defaults and never
// writes that file, nor Qt's. Then makes the main window with the file that
// `arguments` (the command line without the program's name) names, and
// loads the splash, which loads the main window hidden and shows it later.
std::unique_ptr<editor::frmMain> startProgram(const QStringList &arguments);

} // namespace app
