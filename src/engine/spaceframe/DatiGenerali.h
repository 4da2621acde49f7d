#pragma once

#include <string>
#include <vector>

#include "engine/elements/ModelloTelaio.h"
#include "engine/elements/Tabella.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Esecuzione.h"
#include "engine/shell/RecordComuni.h"

namespace spaceframe {

// A node of one frame: the frame's number in the list and the node's number in
// its generic model (an "R" frame's node of column line j on level s is
// s n + j + 2, n its column lines).
struct NodoDiTelaio {
  int telaio = 0;
  int nodo = 0;
};

// Nodes of different frames that move vertically as one: where a member rests
// with no column under it, the frames meeting there carry it together.
using NodoComune = std::vector<NodoDiTelaio>;

// A section of the run's table taken by members that `telai` frames hold side
// by side: each frame's copy of such a member takes 1/telai of its area, so
// that together they shorten as the one member of the building does.
struct SezioneDivisa {
  int sezione = 0;
  int telai = 0;
  auto operator<=>(const SezioneDivisa&) const = default;
};

// The general data of a space-frame run, read once before the frames: the
// title, the counts, the frame list, the moduli and the section table. Only
// LeggiDatiGenerali writes them; every later phase reads them.
class DatiGenerali {
 public:
  // Header, counts, frame list, units, elastic modulus, section types. Counts
  // that are not admissible, or storeys whose matrices cannot be held, stop
  // the run before any table of theirs is made.
  void LeggiDatiGenerali(engine::Esecuzione& run);
  // Report header, frame placement table, grid line, section table, moduli.
  void StampaDatiGenerali(engine::Esecuzione& run) const;

  const std::string& Titolo() const { return Titolo_; }
  int NumTelai() const { return NumTelai_; }
  int NumImpalcati() const { return NumImpalcati_; }
  int NumTipiSezione() const { return NumTipiSezione_; }
  int NumNodiGraticcio() const { return NumNodiGraticcio_; }  // 0 when the fourth count was a frame kind
  bool ConPiedi() const { return ConPiedi_; }                // the fourth count was a number
  // The grid exists: ConPiedi and NumNodiGraticcio not 0.
  bool ConGraticcio() const { return ConPiedi_ && NumNodiGraticcio_ != 0; }
  // The shared nodes, 0 when the fifth count is left out; node s of the list
  // (1..NumNodiComuni) is position 3n + s of the storey system.
  int NumNodiComuni() const { return static_cast<int>(NodiComuni_.size()); }
  const NodoComune& NodoComuneN(int s) const { return NodiComuni_[static_cast<std::size_t>(s) - 1]; }
  // Whether frame i (1..NumTelai) holds a node of some shared-node record.
  bool ConNodiComuni(int i) const;
  // Every node common to two frames shared (the run's NodiComuni, found once
  // every frame is read): the shared nodes become `nodi`, and `sezioni` are
  // appended to every frame's section table after the run's, in this order.
  // A generic section of theirs whose shear area is above its area stops the
  // run: the input has divided it among the frames already.
  void condividiNodiTelai(std::vector<NodoComune> nodi, std::vector<SezioneDivisa> sezioni);
  const std::vector<SezioneDivisa>& SezioniDivise() const { return SezioniDivise_; }
  // The number in a frame's section table of `sezione` divided among
  // `telai` frames; 0 when it is not divided.
  int numeroSezioneDivisa(int sezione, int telai) const;
  // "NODI COMUNI A PIU' TELAI" with the shared nodes' list.
  void stampaNodiComuni(engine::Report& report) const;

  // Frame i of the list, 1..NumTelai: kind "G" or "R", position (m) and
  // direction (degrees).
  const std::string& TipoTelaio(int i) const { return TipoTelaio_(i); }
  double XTelaio(int i) const { return XTelaio_(i); }
  double YTelaio(int i) const { return YTelaio_(i); }
  double AngoloTelaio(int i) const { return AngoloTelaio_(i); }

  const engine::ModuliElastici& Moduli() const { return Moduli_; }  // E, G as read and in internal units
  // The section table of the whole run (only its section tables are used);
  // every frame's model starts with a copy.
  const elements::ModelloTelaio& Sezioni() const { return Sezioni_; }

 private:
  void leggiElencoTelai(engine::Esecuzione& run, bool primoTipoLetto, const std::string& primoTipo);
  void stampaElencoTelai(engine::Report& report) const;
  // One record per shared node: the count of its frame nodes, then the pairs
  // frame, node.
  void leggiNodiComuni(engine::Esecuzione& run, int NumNodiComuni);

  std::string Titolo_;
  int NumTelai_ = 0;
  int NumImpalcati_ = 0;
  int NumTipiSezione_ = 0;
  int NumNodiGraticcio_ = 0;
  bool ConPiedi_ = false;
  elements::Tabella<std::string> TipoTelaio_;
  numeric::EngineMatrix XTelaio_, YTelaio_, AngoloTelaio_;
  engine::ModuliElastici Moduli_;
  elements::ModelloTelaio Sezioni_;
  std::vector<NodoComune> NodiComuni_;
  std::vector<SezioneDivisa> SezioniDivise_;
};

}  // namespace spaceframe
