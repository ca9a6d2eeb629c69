#pragma once
// Texts that come from outside the program, a language file's captions or a
// file's name, as a caption or a menu item shows them.

#include <QString>

namespace platform {

// Control characters would show as boxes or break a caption across lines,
// and the direction embeddings, overrides and isolates (U+202A to U+202E,
// U+2066 to U+2069) would show it reversed or reorder the text around it, so
// they are all dropped; a tab is kept.
QString withoutControls(QString text);

// A file's name or path as a caption, a menu item or a message shows it: without
// controls, and a tab as a blank, since in a menu it would start the
// shortcut's text. Only for showing: the file keeps its real name.
QString shownName(const QString &name);

} // namespace platform
