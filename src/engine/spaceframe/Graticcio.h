#pragma once

#include <string>

#include "engine/elements/ModelloTelaio.h"
#include "engine/elements/Tabella.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Esecuzione.h"
#include "engine/shell/Report.h"

namespace spaceframe {

// The foundation grid of a space frame and the column feet of its frames. A
// grid node stands under one column line, known by its drawing number
// (NumeroRitto), which is the same in every frame holding that line; a frame's
// foot ties to the grid through that number. Both tables exist only when the
// grid does (fourth count a number other than 0).

// One grid node: its column line and its three degrees of freedom among the
// grid's own (settlement, rotation about x, rotation about y).
struct NodoGraticcio {
  int NumeroRitto = 0;  // 0: record not filled yet
  int GdlAbbassamento = 0;
  int GdlRotazioneX = 0;
  int GdlRotazioneY = 0;
};

// The grid table of one run: up to NumNodiGraticcio records filled in the
// order the columns are first met; record e holds the DOFs 3e - 2, 3e - 1, 3e.
// The table holds only its filled records (the count declared by the data is
// a bound, not a size), so nothing of one run reaches the next.
class TabellaGraticcio {
 public:
  TabellaGraticcio() = default;
  explicit TabellaGraticcio(int NumNodiGraticcio);

  int size() const { return NumNodiGraticcio_; }
  int riempiti() const { return riempiti_; }
  const NodoGraticcio& operator()(int e) const { return nodi_(e); }

  // Fills the next record with `pilastro`; false when every record is taken.
  bool aggiungi(int pilastro);

 private:
  elements::Tabella<NodoGraticcio> nodi_;
  int NumNodiGraticcio_ = 0;
  int riempiti_ = 0;
};

// Which DOF of a frame's foot a condensed DOF is.
enum class ComponentePiede { Abbassamento, Rotazione };

inline constexpr const char* kPilastroNonTrovatoFormaMatSpa =
    "Errore in FormaMatSpa non è stato trovato un pilastro";

// The grid line of the data report: a blank line, then "E' presente un
// graticcio di travi di fondazione che consta di" + the count in print form +
// "nodi", or "Non è presente il graticcio di travi di fondazione" for 0.
void StampaGraticcio(engine::Report& report, int NumNodiGraticcio);

// Makes sure column `pilastro` has a grid record. A column number below 1, or
// a new column when every record is taken, stops the run.
void RegistraNodoGraticcio(int pilastro, TabellaGraticcio& TabellaGraticcio);

// Index of the record of column `pilastro`, 0 when it has none.
int CercaNodoGraticcio(int pilastro, const TabellaGraticcio& TabellaGraticcio);

// Rectangular-mesh frame: registers its column lines 1..NumPilastri in order.
void RegistraTelaioSulGraticcio(int NumPilastri, const numeric::EngineMatrix& NumerazioneRitti,
                                TabellaGraticcio& TabellaGraticcio);

// Rectangular-mesh frame: foot k (1..NumPilastri) is column NumerazioneRitti(k)
// on node k + 1 of the generated mesh; the DOF fields stay 0.
void InizializzaPiediTelaio(int NumPilastri, const numeric::EngineMatrix& NumerazioneRitti,
                            elements::Tabella<elements::Piede>& TabellaPiedi);

// True when `nodo` is an end of some member whose kind is exactly "W".
bool NodoSuWinkler(int nodo, const elements::Tabella<std::string>& TipoAsta,
                   const numeric::IntTable& EstremiAsta, int NumAste);

// Appends a foot record; its rotation DOF starts at -1 when the node ends no
// "W" member.
void AggiungiPiedeTelaio(elements::Tabella<elements::Piede>& TabellaPiedi, int nodo, int pilastro, bool suWinkler);

// Generic frame on the grid: its NumPiedi pairs node, column, each echoed as
// "il nodo " + node + "è il piede del ritto N° " + column, appended to a new
// TabellaPiedi and registered on the grid. A node outside 1..NumNodi, or a
// column below 1, stops the run after the pair's echo.
void LeggiPiediRitti(engine::Esecuzione& run, int NumPiedi, TabellaGraticcio& TabellaGraticcio,
                     const elements::ModelloTelaio& telaio, elements::Tabella<elements::Piede>& TabellaPiedi);

// Column and component of condensed DOF `gdl` among the frame's feet. No foot
// holds it: the numerical failure kPilastroNonTrovatoFormaMatSpa (a guard).
ComponentePiede DescriviGdlPiede(int gdl, const elements::Tabella<elements::Piede>& TabellaPiedi, int& pilastro);

// modo 1: index of the first foot on column `valore`, 0 when none. modo 2: the
// node of the first foot whose settlement (then rotation) DOF is `valore`,
// which becomes the node component 2 (settlement) or 3 (rotation); 0 when
// none, and for any other modo.
int CercaPiedeTelaio(const elements::Tabella<elements::Piede>& TabellaPiedi, int& valore, int modo);

}  // namespace spaceframe
