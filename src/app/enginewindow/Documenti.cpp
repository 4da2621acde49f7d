#include "app/enginewindow/Documenti.h"

namespace enginewindow {

std::filesystem::path cartellaDocumenti(const std::filesystem::path& cartellaProgrammi) {
  return (cartellaProgrammi / BRELVOX_DOCUMENTI).lexically_normal();
}

}  // namespace enginewindow
