#pragma once

#include <cassert>
#include <string>
#include <vector>

#include "engine/numeric/EngineMatrix.h"
#include "engine/spaceframe/Graticcio.h"
#include "engine/spaceframe/TrasformazioneTelaio.h"

namespace spaceframe {

// The stop of counts whose storey or grid blocks cannot be held.
inline constexpr const char* kConteggiSpazialiNonAmmissibili =
    "Esecuzione interrotta: numero di telai, impalcati, tipi di sezione o nodi del graticcio non ammissibile";

// The stop of the m shared nodes whose blocks, every copy the condensation
// makes of them, cannot be held: "Esecuzione interrotta: i" m "nodi comuni a
// piu' telai richiedono" the megabytes "MB di memoria, oltre la memoria
// fisica".
std::string nodiComuniNonAmmissibili(int NumNodiComuni, double byte);

// The storey system of a space frame: n = NumImpalcati, 3n storey DOFs, 3g
// grid DOFs, g the grid records filled (at most NumNodiGraticcio). The frame
// phase assembles it frame by frame (FormaMatSpa), CondensaSpaziale condenses
// and factors it once, and the cases only solve with it. Before
// CondensaSpaziale the blocks are the assembled ones; after it the factors
// (MatriceAccoppiamento and MatriceGraticcio then reduced to the active grid
// DOFs, the latter in band form).
//
// With shared nodes the frames wait, each with its condensed stiffness, until
// CondensaSpaziale: their nodes are known to exist only once every frame has
// been read, and a block of m x m is made only for the m that do.
class SistemaSpaziale {
 public:
  SistemaSpaziale() = default;
  // The storey blocks, 3n x 3n and zero, the m shared nodes' vertical DOFs
  // (positions 3n + 1..3n + m, condensed out with the grid's; no block made
  // for them yet) and no grid DOF yet.
  explicit SistemaSpaziale(int NumImpalcati, int NumNodiComuni = 0);

  // MatriceGraticcio and MatriceAccoppiamento grown to the m shared nodes and
  // the records of `Graticcio` filled so far, keeping what they hold: memory
  // follows the grid nodes the frames use, not the count the data declare.
  // Blocks that cannot be held, every copy CondensaSpaziale makes of them
  // and the system's vector with them, stop the run.
  void dimensionaGraticcio(const TabellaGraticcio& Graticcio);
  // T' KTT T of a condensed frame (its transformation rows T) added into
  // MatriceSpaziale, MatriceAccoppiamento (storey rows, grid columns) and
  // MatriceGraticcio, grown first by dimensionaGraticcio; with shared nodes,
  // kept for CondensaSpaziale.
  void FormaMatSpa(const TrasformazioneTelaio& T, const numeric::EngineMatrix& KTT, const TabellaGraticcio& Graticcio);

  // Once after the frame phase. Grid DOFs whose diagonal is 0 or a rounding
  // residue (not above 1E-10 x the largest diagonal of their kind: settlements,
  // rotations) are inactive and left out; the active grid block is condensed
  // out (a singular one stops the run: "il graticcio di travi di fondazione è
  // labile") into MatriceSpazialeCondensata, then the system is factored
  // (TriangK2; without active grid DOFs, Triang with IPVT).
  // With shared nodes, the frames kept are assembled first, in their order.
  void CondensaSpaziale();
  // Full solution in place: VettoreSpaziale holds the storey loads (1..3n)
  // and grid loads (3n + g) and receives the displacements; inactive grid
  // DOFs come back 0, whatever load reached them.
  void Risolvi(numeric::EngineMatrix& VettoreSpaziale) const;
  // The grid DOFs from the storey DOFs 1..3n alone (no grid load): grid
  // entries set to 0, then the recovery of the factored system; inactive
  // ones stay 0.
  void CompletaGraticcio(numeric::EngineMatrix& VettoreSpaziale) const;

  int NumImpalcati() const { return NumImpalcati_; }
  // 3n + m + 3g: the size of VettoreSpaziale, storey DOFs first, shared node s
  // at 3n + s, grid DOF g at 3n + m + g.
  int NumGdl() const { return 3 * NumImpalcati_ + NumGdlGraticcio_; }
  // The grid DOFs g (1..3g) that take part in the system, in ascending order:
  // DOFs of filled records whose stiffness is not nil.
  const std::vector<int>& GdlGraticcioAttivi() const { return gdlAttivi_; }

  const numeric::EngineMatrix& MatriceSpaziale() const { return MatriceSpaziale_; }  // 3n x 3n
  // Test seam: the grid's blocks are read by the tests alone, which check the
  // assembly and the condensation on them (with GdlGraticcioAttivi above);
  // the run only solves with them.
  const numeric::EngineMatrix& MatriceAccoppiamento() const { return MatriceAccoppiamento_; }  // 3n x 3g
  const numeric::EngineMatrix& MatriceGraticcio() const { return MatriceGraticcio_; }          // 3g square
  // 3n x 3n, full symmetric, unfactored: the stiffness of the modal analysis.
  const numeric::EngineMatrix& MatriceSpazialeCondensata() const {
    assert(stato_ != Stato::Assemblaggio);
    return MatriceSpazialeCondensata_;
  }

 private:
  // What the system holds: frames being assembled, then the storey system
  // condensed (MatriceSpazialeCondensata made), then factored; the cases
  // solve only with the factors.
  enum class Stato { Assemblaggio, Condensato, Fattorizzato };
  // A frame kept for the assembly: its rows and condensed stiffness.
  struct TelaioRinviato {
    TrasformazioneTelaio T;
    numeric::EngineMatrix KTT;
  };

  void assembla(const TrasformazioneTelaio& T, const numeric::EngineMatrix& KTT);
  void dimensiona(int riempiti);
  // The bytes of the grid blocks of ng DOFs, each copy the condensation
  // makes, with the frames kept and the system's vector.
  double memoriaBlocchi(int ng) const;

  Stato stato_ = Stato::Assemblaggio;
  std::vector<TelaioRinviato> rinviati_;
  int NumImpalcati_ = 0;
  int NumNodiComuni_ = 0;
  int NumGdlGraticcio_ = 0;  // the shared nodes' DOFs included, once their block is made
  int riempiti_ = 0;         // the grid records filled when the last frame came
  numeric::EngineMatrix MatriceSpaziale_;
  numeric::EngineMatrix MatriceAccoppiamento_;
  numeric::EngineMatrix MatriceGraticcio_;
  numeric::EngineMatrix MatriceSpazialeCondensata_;
  numeric::IntTable IPVT_;  // 3n
  std::vector<int> gdlAttivi_;
};

}  // namespace spaceframe
