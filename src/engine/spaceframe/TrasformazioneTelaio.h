#pragma once

#include <array>
#include <vector>

#include "engine/elements/ModelloTelaio.h"
#include "engine/elements/Tabella.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/spaceframe/Graticcio.h"

namespace spaceframe {

// Storey-and-grid vector of a space frame (VettoreSpaziale) with n storeys:
// storey k has u at k, v at n + k and its rotation about the vertical axis
// through the plan origin at 2n + k; grid DOF g is at 3n + g.

// One term of a row: a position of VettoreSpaziale and its coefficient.
struct TermineTrasformazione {
  int posizione = 0;
  double coefficiente = 0;
};

// The row of one condensed DOF of a frame: at most three terms.
struct RigaTrasformazione {
  std::array<TermineTrasformazione, 3> termini{};
  int numeroTermini = 0;

  const TermineTrasformazione* begin() const { return termini.data(); }
  const TermineTrasformazione* end() const { return termini.data() + numeroTermini; }
  void aggiungi(int posizione, double coefficiente) { termini[numeroTermini++] = {posizione, coefficiente}; }
};

// How the condensed DOFs of one frame follow the storeys and the grid: the
// displacement of condensed DOF d is the sum over riga(d) of coefficient x
// VettoreSpaziale(position). With a = AngoloTelaio in radians, c = cos a,
// s = sin a and r = XTelaio s - YTelaio c:
//   traverse t (DOF t) on storey k = ImpalcatoTraverso(t): (k, c), (n+k, s), (2n+k, r);
//   a foot's settlement on grid record e:                  (3n + GdlAbbassamento(e), 1);
//   a foot's rotation:                                     (3n + GdlRotazioneX(e), s), (3n + GdlRotazioneY(e), -c);
//   a shared node's vertical displacement:                 (its position, 1).
// With m shared nodes, positions 3n + 1..3n + m are theirs and every grid
// position above moves up by m.
// The one definition behind the frame's storey stiffness (T' KTT T), its loads
// on the storeys (T' times its reduced loads) and its motion (T times the
// storey motion), so that the three cannot drift apart.
struct TrasformazioneTelaio {
  double c = 0;
  double s = 0;
  double r = 0;
  elements::Tabella<RigaTrasformazione> righe;  // 1..NumGdlCondensati

  const RigaTrasformazione& riga(int d) const { return righe(d); }
  int NumGdlCondensati() const { return righe.size(); }
};

// A condensed vertical DOF of a frame shared with other frames: it follows
// position `posizione` of VettoreSpaziale (3n + the shared node's number).
struct GdlComune {
  int gdl = 0;
  int nodo = 0;
  int posizione = 0;
};

// The rows of a numbered frame. The traverse DOFs are 1..NumTraversi (every
// traverse owns its DOF); DOFs above NumTraversi are feet, found with
// the shared DOFs of `comuni` or DescriviGdlPiede and placed with CercaNodoGraticcio (a foot whose column has
// no grid record: the numerical failure "Errore in FormaMatSpa non è stato
// trovato un pilastro", a guard). TabellaGraticcio is read only when the frame
// has foot DOFs.
TrasformazioneTelaio trasformazioneTelaio(double AngoloTelaio, double XTelaio, double YTelaio, int NumImpalcati,
                                          int NumTraversi, const numeric::IntTable& ImpalcatoTraverso,
                                          int NumGdlCondensati, const elements::Tabella<elements::Piede>& TabellaPiedi,
                                          const TabellaGraticcio& TabellaGraticcio,
                                          const std::vector<GdlComune>& comuni = {}, int NumNodiComuni = 0);

// VettoreSpaziale += T' VettoreCondensato: a frame's reduced loads carried
// onto the storeys and the grid by its transformation rows.
void CarichiTelaioSpaziali(const TrasformazioneTelaio& T, const numeric::EngineMatrix& VettoreCondensato,
                           numeric::EngineMatrix& VettoreSpaziale);

}  // namespace spaceframe
