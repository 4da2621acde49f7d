#include "engine/shell/MemoriaFisica.h"

#include <unistd.h>

namespace engine {

bool entraInMemoriaFisica(double byte) {
  const long pagine = sysconf(_SC_PHYS_PAGES);
  const long pagina = sysconf(_SC_PAGESIZE);
  if (pagine <= 0 || pagina <= 0) return true;
  return byte < static_cast<double>(pagine) * static_cast<double>(pagina);
}

}  // namespace engine
