/*
 * Appends one line to a message log, moving the string in.
 */
#include "base/ListaMessaggi.h"

#include <utility>

namespace base {

void AggiungiRiga(ListaMessaggi& lista, std::string riga) { lista.push_back(std::move(riga)); }

}  // namespace base
