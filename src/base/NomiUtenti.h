#pragma once

#include <sys/types.h>

#include <string>

namespace base {

// A user's name, as a message names the owner of a file: from the user
// database, or the number where it holds none.
std::string nomeUtente(uid_t utente);

// The same of a group.
std::string nomeGruppo(gid_t gruppo);

}  // namespace base
