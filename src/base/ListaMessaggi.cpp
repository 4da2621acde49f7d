#include "base/ListaMessaggi.h"

#include <utility>

namespace base {

void AggiungiRiga(ListaMessaggi& lista, std::string riga) { lista.push_back(std::move(riga)); }

void ScriviRigheEChiudi(FileMotore& file, int numFile, const ListaMessaggi& lista) {
  if (file.aperto(numFile)) {
    std::ostream& out = file.out(numFile);
    for (const std::string& riga : lista) {
      out << riga << '\n';
    }
    out.flush();
  }
  for (int n = 1; n <= 5; ++n) file.chiudi(n);
}

}  // namespace base
