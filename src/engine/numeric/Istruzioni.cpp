/*
 * Detects which vector instruction sets the running processor supports, using GCC's CPU builtins,
 * and picks the widest one.
 */
#include "engine/numeric/Istruzioni.h"

namespace numeric {

bool Disponibili(Istruzioni istruzioni) {
  switch (istruzioni) {
    case Istruzioni::Avx512:
      return __builtin_cpu_supports("avx512f");
    case Istruzioni::Avx2:
      return __builtin_cpu_supports("avx2");
    case Istruzioni::Base:
      break;
  }
  return true;
}

Istruzioni IstruzioniMigliori() {
  // The static is initialised on the first call only, so detection runs once and later calls
  // return the stored set.
  static const Istruzioni migliori = Disponibili(Istruzioni::Avx512) ? Istruzioni::Avx512
                                     : Disponibili(Istruzioni::Avx2) ? Istruzioni::Avx2
                                                                     : Istruzioni::Base;
  return migliori;
}

}  // namespace numeric
