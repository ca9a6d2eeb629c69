#pragma once
// The program's icon, which every window of it shows in its title bar: the
// main window, its dialogs and the message boxes that stand on their own.

#include <QIcon>

namespace platform {

// A small framed canvas with a pencil stroke, 32 x 32.
QIcon programIcon();

} // namespace platform
