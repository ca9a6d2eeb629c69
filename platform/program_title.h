#pragma once
// The program's name as every message box, caption and settings folder
// shows it.

namespace platform {

inline constexpr char kProgramTitle[] = "Velqor Glyphsmith";

} // namespace platform
