#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "engine/numeric/EngineMatrix.h"
#include "engine/spaceframe/Graticcio.h"
#include "engine/spaceframe/TrasformazioneTelaio.h"

namespace spaceframe {

// The stop of counts whose storey or grid blocks cannot be held.
inline constexpr const char* kConteggiSpazialiNonAmmissibili =
    "Esecuzione interrotta: numero di telai, impalcati, tipi di sezione o nodi del graticcio non ammissibile";

// The stop of the m shared nodes whose sparse system (its factor, its
// workspace, the storeys' columns solved with it, beside what the run holds)
// cannot be held: "Esecuzione interrotta: i" m "nodi comuni a piu' telai
// richiedono" the megabytes "MB di memoria, oltre la memoria fisica"; or,
// `oltreIlLimite`, the megabytes the solve adds to the run, "MB di memoria,
// oltre il limite di memoria posto al programma" (its address-space limit).
std::string nodiComuniNonAmmissibili(int NumNodiComuni, double byte, bool oltreIlLimite = false);

// A frame's stiffness as assembled, before its own condensation: the blocks
// of its condensed DOFs (KTT, its upper triangle), of those with its internal ones (KTA)
// and of its internal ones (KAA, in band form of half bandwidth SemiBanda),
// with the names of its DOFs for a refusal: its number, the node of each
// internal DOF, and the node of each condensed DOF a shared node is.
struct RigidezzaAssemblata {
  int telaio = 0;
  numeric::EngineMatrix KTT, KTA, KAA;
  int SemiBanda = 0;
  std::vector<int> nodiInterni;  // of DOFs NumGdlCondensati + 1..NumGdl
  std::vector<GdlComune> comuni;
};

// The storey system of a space frame: n = NumImpalcati, 3n storey DOFs, 3g
// grid DOFs, g the grid records filled (at most NumNodiGraticcio). The frame
// phase assembles it frame by frame (FormaMatSpa), CondensaSpaziale condenses
// and factors it once, and the cases only solve with it. Before
// CondensaSpaziale the blocks are the assembled ones; after it the factors
// (MatriceAccoppiamento and MatriceGraticcio then reduced to the active grid
// DOFs, the latter in band form).
//
// With shared nodes the building is not condensed frame by frame into one
// dense block of every shared node, each coupled to every node of its frames:
// the frames' stiffness as assembled (RigidezzaAssemblata: per point of the
// plan the shared vertical motion, the frames' rotations, and the floors) is
// one sparse system, ordered to keep its factor sparse (AMD or METIS) and
// factored by CHOLMOD's supernodal LL', its storeys condensed last; its
// figures are those of the frames condensed first, to rounding. A pivot that
// is 0, negative or a rounding residue there stops the run as the dense
// block's does ("... o i telai nei nodi comuni sono labili"), naming the
// node, its frame and, for a shared node, its number.
class SistemaSpaziale {
 public:
  SistemaSpaziale();
  ~SistemaSpaziale();
  SistemaSpaziale(SistemaSpaziale&&) noexcept;
  SistemaSpaziale& operator=(SistemaSpaziale&&) noexcept;
  // The storey blocks, 3n x 3n and zero, the m shared nodes' vertical DOFs
  // (positions 3n + 1..3n + m, in the sparse system with the grid's) and no
  // grid DOF yet.
  explicit SistemaSpaziale(int NumImpalcati, int NumNodiComuni = 0);

  // Without shared nodes: MatriceGraticcio and MatriceAccoppiamento grown to
  // the records of `Graticcio` filled so far, keeping what they hold: memory
  // follows the grid nodes the frames use, not the count the data declare.
  // Blocks that cannot be held, every copy CondensaSpaziale makes of them
  // and the system's vector with them, stop the run.
  void dimensionaGraticcio(const TabellaGraticcio& Graticcio);
  // Without shared nodes: T' KTT T of a condensed frame (its transformation
  // rows T) added into MatriceSpaziale, MatriceAccoppiamento (storey rows,
  // grid columns) and MatriceGraticcio, grown first by dimensionaGraticcio.
  void FormaMatSpa(const TrasformazioneTelaio& T, const numeric::EngineMatrix& KTT, const TabellaGraticcio& Graticcio);
  // With shared nodes: the frame as assembled, before its condensation, into
  // the sparse system; its condensed KTT gives the diagonal that tells the
  // active grid and shared DOFs, as the dense block's would. Nothing of m x m
  // is made: a shared node the frames do not have stops the run before any
  // large block.
  void FormaMatSpa(const TrasformazioneTelaio& T, const numeric::EngineMatrix& KTT, const TabellaGraticcio& Graticcio,
                   const RigidezzaAssemblata& assemblata);

  // Once after the frame phase. Grid DOFs whose diagonal is 0 or a rounding
  // residue (not above 1E-10 x the largest diagonal of their kind: settlements,
  // rotations) are inactive and left out; the active grid block is condensed
  // out (a singular one stops the run: "il graticcio di travi di fondazione è
  // labile") into MatriceSpazialeCondensata, then the system is factored
  // (TriangK2; without active grid DOFs, Triang with IPVT).
  // With shared nodes, the sparse system is ordered, its factor's memory
  // checked (the refusal nodiComuniNonAmmissibili), factored, and the
  // storeys condensed from it into MatriceSpazialeCondensata and factored by
  // TriangK2 as the dense path does.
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
  void assembla(const TrasformazioneTelaio& T, const numeric::EngineMatrix& KTT);
  // The condensation and the factors of the sparse system.
  void condensaSparso();
  // Risolvi (completa false) or CompletaGraticcio (true) on its factors.
  void risolviSparso(numeric::EngineMatrix& V, bool completa) const;

  struct Sparso;
  std::unique_ptr<Sparso> sparso_;
  void dimensiona(int riempiti);
  // The bytes of the grid blocks of ng DOFs, each copy the condensation
  // makes, with the system's vector.
  double memoriaBlocchi(int ng) const;

  Stato stato_ = Stato::Assemblaggio;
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
