#pragma once
// The system's own words for a failed call, as the user's messages quote
// them after the file's name.

#include <QString>

namespace platform {

// The system's text for an errno value, in the user's language.
QString systemErrorText(int error);

} // namespace platform
