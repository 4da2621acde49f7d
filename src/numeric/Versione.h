#pragma once

namespace numeric {

// Version of the engine and of the application, shown by --version and the About box.
inline constexpr const char* kVersione = "1.0.0";

}  // namespace numeric
