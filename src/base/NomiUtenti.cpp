/*
 * Turns user and group ids into names from the system databases, falling back to the number.
 */
#include "base/NomiUtenti.h"

#include <grp.h>
#include <pwd.h>

namespace base {

std::string nomeUtente(uid_t utente) {
  const passwd* voce = ::getpwuid(utente);
  // An id with no entry, say 1001, gives "1001".
  return voce != nullptr && voce->pw_name != nullptr ? voce->pw_name : std::to_string(utente);
}

std::string nomeGruppo(gid_t gruppo) {
  const group* voce = ::getgrgid(gruppo);
  return voce != nullptr && voce->gr_name != nullptr ? voce->gr_name : std::to_string(gruppo);
}

}  // namespace base
