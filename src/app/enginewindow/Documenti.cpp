#include "app/enginewindow/Documenti.h"

#include <optional>

#include "base/Cammino.h"
#include "base/Descrittore.h"

namespace enginewindow {

namespace {

// Whether two paths lead to one folder (device and inode, each walked).
bool stessaCartella(const std::filesystem::path& a, const std::filesystem::path& b) {
  base::Cammino primo, secondo;
  if (base::cammina(a, primo) || base::cammina(b, secondo)) return false;
  return primo.esiste() && secondo.esiste() && base::stessoFile(primo.info, secondo.info);
}

}  // namespace

std::filesystem::path cartellaDocumenti(const std::filesystem::path& cartellaProgrammi) {
  if (stessaCartella(cartellaProgrammi, BRELVOX_PROGRAMMI_COMPILATI)) return BRELVOX_SORGENTI;
  return (cartellaProgrammi / BRELVOX_DOCUMENTI).lexically_normal();
}

}  // namespace enginewindow
