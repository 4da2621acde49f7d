#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workbench/ModelloBanco.h"
#include "app/workbench/SolutoreTelaio.h"

// The lines of the workbench analysis listing: fixed-pitch text, decimal comma.
namespace workbench {

// Where a listing goes: emptied once, then lines appended in order.
class Listato {
 public:
  virtual ~Listato() = default;
  virtual void pulisci() = 0;
  virtual void aggiungi(const std::string& riga) = 0;
};

// The header of each member end's table in the member checks, also what a
// click on the listing leaves in it.
inline constexpr const char* kIntestazioneVerifica =
    "COND.     M(kgm)     N(kg)     Xc(cm)     Af(cmq)     Sol.cls     Sol.A'f     Sol.Af";

// The text preceded by blanks up to `larghezza` characters; a longer text is kept whole.
std::string allineaDestra(const std::string& testo, std::size_t larghezza);

// The title block, appended once before the conditions.
std::vector<std::string> righeTitolo();

// The block of condition k: displacements, end forces, reactions.
std::vector<std::string> righeCondizione(std::int64_t k, const DatiTelaio& dati, const RisultatoCondizione& ris);

// A table line: the row number in 3 columns (a longer one widens it), then
// the value fields, each right-aligned after at least one blank; a value too
// wide for that is a blank and '+' in each other place of its field.
std::string rigaSpostamenti(std::int64_t nodo, double rotazione, double verticale, double orizzontale);
std::string rigaForze(std::int64_t asta, const ForzeAsta& f);
std::string rigaReazioni(std::int64_t nodo, const ReazioneVincolo& r);

}  // namespace workbench
