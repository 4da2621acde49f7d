#pragma once

#include <vector>

#include "engine/numeric/EngineMatrix.h"
#include "engine/spaceframe/Graticcio.h"
#include "engine/spaceframe/TrasformazioneTelaio.h"

namespace spaceframe {

// The stop of counts whose storey or grid blocks cannot be held.
inline constexpr const char* kConteggiSpazialiNonAmmissibili =
    "Esecuzione interrotta: numero di telai, impalcati, tipi di sezione o nodi del graticcio non ammissibile";

// The storey system of a space frame: n = NumImpalcati, 3n storey DOFs, 3g
// grid DOFs, g the grid records filled (at most NumNodiGraticcio). The frame
// phase assembles it frame by frame (FormaMatSpa), CondensaSpaziale condenses
// and factors it once, and the cases only solve with it. Before
// CondensaSpaziale the blocks are the assembled ones; after it the factors
// (MatriceAccoppiamento and MatriceGraticcio then reduced to the active grid
// DOFs, the latter in band form).
class SistemaSpaziale {
 public:
  SistemaSpaziale() = default;
  // The storey blocks, 3n x 3n and zero, the m shared nodes' vertical DOFs
  // (positions 3n + 1..3n + m, condensed out with the grid's) and no grid DOF
  // yet.
  explicit SistemaSpaziale(int NumImpalcati, int NumNodiComuni = 0);

  // MatriceGraticcio and MatriceAccoppiamento grown to the records of
  // `Graticcio` filled so far, keeping what they hold: memory follows the grid
  // nodes the frames use, not the count the data declare. Blocks that cannot
  // be held, with a vector of the system's size, stop the run.
  void dimensionaGraticcio(const TabellaGraticcio& Graticcio);
  // dimensionaGraticcio, then T' KTT T of a condensed frame (its
  // transformation rows T) added into MatriceSpaziale, MatriceAccoppiamento
  // (storey rows, grid columns) and MatriceGraticcio.
  void FormaMatSpa(const TrasformazioneTelaio& T, const numeric::EngineMatrix& KTT, const TabellaGraticcio& Graticcio);

  // Once after the frame phase. Grid DOFs whose diagonal is 0 or a rounding
  // residue (not above 1E-10 x the largest diagonal of their kind: settlements,
  // rotations) are inactive and left out; the active grid block is condensed
  // out (a singular one stops the run: "il graticcio di travi di fondazione è
  // labile") into MatriceSpazialeCondensata, then the system is factored
  // (TriangK2; without active grid DOFs, Triang with IPVT).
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
  const numeric::EngineMatrix& MatriceSpazialeCondensata() const { return MatriceSpazialeCondensata_; }

 private:
  int NumImpalcati_ = 0;
  int NumNodiComuni_ = 0;
  int NumGdlGraticcio_ = 0;  // the shared nodes' DOFs included
  numeric::EngineMatrix MatriceSpaziale_;
  numeric::EngineMatrix MatriceAccoppiamento_;
  numeric::EngineMatrix MatriceGraticcio_;
  numeric::EngineMatrix MatriceSpazialeCondensata_;
  numeric::IntTable IPVT_;  // 3n
  std::vector<int> gdlAttivi_;
};

}  // namespace spaceframe
