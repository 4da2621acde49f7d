#pragma once

namespace base {

// Version of the engine and of the application (the project's major.minor.patch),
// shown by --version and the About box.
inline constexpr const char* kVersione = BRELVOX_VERSIONE;

}  // namespace base
