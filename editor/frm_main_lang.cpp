// The main window's language step and language menu.

#include "editor/frm_main.h"

namespace editor {

void frmMain::languageStep() {}

void frmMain::LoadLanguageMenu() {}

} // namespace editor
