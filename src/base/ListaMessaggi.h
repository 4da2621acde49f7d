#pragma once

#include <string>
#include <vector>

namespace base {

// The message log of one run: the echo of every record read, written into the
// report only when the run stops on bad input.
using ListaMessaggi = std::vector<std::string>;

void AggiungiRiga(ListaMessaggi& lista, std::string riga);

}  // namespace base
