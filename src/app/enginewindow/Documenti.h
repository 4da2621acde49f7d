#pragma once

#include <filesystem>

namespace enginewindow {

// The documents' folder (README.md, docs/, the examples): installed, found
// from the programs' folder as the install lays them out, whatever the
// prefix; for the programs of the build tree itself, the source tree's root,
// where the same files lie in the same order.
std::filesystem::path cartellaDocumenti(const std::filesystem::path& cartellaProgrammi);

}  // namespace enginewindow
