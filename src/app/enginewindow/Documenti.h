#pragma once

#include <filesystem>

namespace enginewindow {

// The installed documents' folder (README.md, docs/, the examples), found
// from the programs' folder as the install lays them out, whatever the prefix.
std::filesystem::path cartellaDocumenti(const std::filesystem::path& cartellaProgrammi);

}  // namespace enginewindow
