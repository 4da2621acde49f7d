#include "engine/shell/MemoriaFisica.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <limits>

namespace engine {

bool entraInMemoriaFisica(double byte) {
  const long pagine = sysconf(_SC_PHYS_PAGES);
  const long pagina = sysconf(_SC_PAGESIZE);
  if (pagine <= 0 || pagina <= 0) return true;
  return byte < static_cast<double>(pagine) * static_cast<double>(pagina);
}

double spazioIndirizziRimasto() {
  constexpr double kIllimitato = std::numeric_limits<double>::infinity();
  rlimit limite{};
  if (getrlimit(RLIMIT_AS, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY) return kIllimitato;
  // The first field of statm: the pages the process maps, all of them
  // (none counted when it cannot be read: the limit is still a bound).
  double pagine = 0;
  if (!(std::ifstream("/proc/self/statm") >> pagine)) pagine = 0;
  return static_cast<double>(limite.rlim_cur) - pagine * static_cast<double>(sysconf(_SC_PAGESIZE));
}

}  // namespace engine
