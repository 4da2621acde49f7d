#pragma once

#include <string>
#include <vector>

#include "base/FileMotore.h"

namespace base {

// The message log of one run: the echo of every record read, written into the
// report only when the run stops on bad input.
using ListaMessaggi = std::vector<std::string>;

void AggiungiRiga(ListaMessaggi& lista, std::string riga);

// Writes every log line (LF-ended) to file `numFile`, then closes files 1 to 5;
// a number that is not open is skipped. Per-mode files stay open.
void ScriviRigheEChiudi(FileMotore& file, int numFile, const ListaMessaggi& lista);

}  // namespace base
