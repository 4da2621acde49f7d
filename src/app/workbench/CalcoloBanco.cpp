/*
 * Runs the workbench frame analysis from the grids to the listing and the `Momento` file.
 * `calcolaDatiTelaio` writes the files, reads and checks them back, and builds one solver that
 * solves each load condition in turn; it appends listing lines as it goes and keeps the `Momento`
 * lines in memory until the end. A `RifiutoBanco` thrown anywhere in that path becomes a refused
 * `EsitoAnalisi`; other exceptions pass through.
 */
#include "app/workbench/CalcoloBanco.h"

#include <cmath>
#include <optional>
#include <vector>

#include "app/db/NumberText.h"
#include "app/workbench/FileBanco.h"
#include "app/workbench/SolutoreTelaio.h"

namespace workbench {

namespace {

// Two decimals, half away from zero; -0 becomes 0.
double dueDecimali(double x) {
  const double r = std::round(x * 100) / 100;
  // A non-finite result (x is NaN or infinite, or x*100 overflowed) hands x back unrounded. A zero
  // of either sign comes back as +0, e.g. -0.004 → round(-0.4) = -0 → 0.
  if (!std::isfinite(r)) return x;
  return r == 0 ? 0.0 : r;
}

void aggiungi(Listato& lista, const std::vector<std::string>& righe) {
  for (const std::string& riga : righe) lista.aggiungi(riga);
}

}  // namespace

std::string rigaMomento(const ForzeAsta& f) {
  std::vector<std::string> campi;
  for (double x : {f.m1, f.m2, f.t1, f.t2, f.n1, f.n2}) campi.push_back(db::strForm(dueDecimali(x)));
  return rigaZone(campi);
}

EsitoAnalisi calcolaDatiTelaio(const GriglieTelaio& griglie, const std::filesystem::path& cartella, Listato& lista) {
  try {
    creaFileTelaio(griglie, cartella);
    lista.pulisci();
    const std::optional<double> e = db::parseTyped(griglie.moduloElastico);
    // This refusal comes after the listing was emptied, so the caller is left with an empty
    // listing.
    if (!e || *e <= 0) throw RifiutoBanco("modulo elastico non ammissibile");
    aggiungi(lista, righeTitolo());

    const DatiTelaio dati = leggiData(cartella);
    verificaTelaio(dati);
    std::vector<std::string> momento;
    if (dati.numCondizioni() > 0) {
      // Built only when there is a condition and reused for every condition, so the stiffness is
      // factorised once.
      const SolutoreTelaio solutore(dati, *e);
      for (std::int64_t k = 1; k <= dati.numCondizioni(); ++k) {
        const RisultatoCondizione ris = solutore.risolvi(leggiCarico(cartella, k, dati));
        aggiungi(lista, righeCondizione(k, dati, ris));
        for (const ForzeAsta& f : ris.forze) momento.push_back(rigaMomento(f));
      }
    }
    // Written only here, so a refusal in any condition leaves the previous `Momento` file in
    // place.
    scriviFile(file::momento(cartella), momento);
    return {};
  } catch (const RifiutoBanco& rifiuto) {
    return {false, rifiuto.what()};
  }
}

}  // namespace workbench
