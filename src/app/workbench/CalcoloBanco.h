#pragma once

#include <filesystem>
#include <string>

#include "app/workbench/ListatoTelaio.h"
#include "app/workbench/ScritturaBanco.h"

namespace workbench {

// How an analysis ended; a refusal carries the description shown after
// "Dati strutturali sbagliati" and a tab.
struct EsitoAnalisi {
  bool ok = true;
  std::string descrizione;

  explicit operator bool() const { return ok; }
};

// The workbench analysis: the files rewritten from the grids (a refusal stops
// here, the listing untouched), the listing emptied, the elastic modulus, the
// title block, `Data` read and checked, the stiffness factorised once; then per
// condition `Carico`k read, solved and listed. `Momento` is replaced at the
// end only: after a refusal it stays as it was, and the listing keeps what was
// appended. With no load condition only the title block is listed and
// `Momento` is emptied.
EsitoAnalisi calcolaDatiTelaio(const GriglieTelaio& griglie, const std::filesystem::path& cartella, Listato& lista);

// A `Momento` line: M1, M2, T1, T2, N1, N2, each rounded to two decimals.
std::string rigaMomento(const ForzeAsta& f);

}  // namespace workbench
