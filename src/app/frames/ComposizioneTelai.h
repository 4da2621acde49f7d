#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/frames/MeshTelaio.h"

// How the engine input holds the job's frames: each frame of the job's list
// read from its spans, members and floors, every column of the job in one
// frame of each direction, and the check that the frames say that.
namespace frames {

// The job's frames as the input writes them, in the order of its frame list
// (direction, then number). A frame a deleted column broke in runs is written
// as those runs, each a frame; a frame with nothing left to hold (its spans
// deleted, or every member absent) is not written. Each column that no frame
// of a direction holds is written as a frame of its own in that direction:
// where the direction's first frame left out stands, else after its frames.
// A column is tied to a storey's floor where a present beam of either
// direction frames it into that floor. Refused when a frame is no straight
// mesh of spans (spans that do not chain, turn back or differ from storey to
// storey), a column has no storey-1 position, or a present member's section
// is not in the catalogue. Linear in the job's members and storeys.
std::vector<MeshTelaio> telaiDaScrivere(const DatiCantiere& dati);

// The frames checked against the job, column by column and storey by storey,
// in each direction, and beam by beam: refused by name, a member held by
// two frames (of one direction, for a column), one held where the job has
// none or with another section, and one the job has that no frame holds.
// Of several faults, the first frame held twice as the frames come, else the
// first member held wrong by direction, storey and number, else the first of
// the job's rows that no frame holds.
void verificaComposizione(const DatiCantiere& dati, const std::vector<MeshTelaio>& telai);

// A column on a storey: (storey, column number).
using PostoPilastro = std::pair<std::int64_t, std::int64_t>;

// The columns of the job with nothing under them: standing on a storey above
// the first with no column under them and no beam of the frames, of either
// direction, framing them into the floor they stand on.
std::set<PostoPilastro> pilastriSulVuoto(const DatiCantiere& dati, const std::vector<MeshTelaio>& telai);
// "pilastro <c> al piano <s> poggia sul vuoto: ...", what is said of one.
std::string testoSulVuoto(std::int64_t piano, std::int64_t c);

// A node where a member rests with no column under it (a column standing on
// beams, a beam end at a removed column or on a beam of the other
// direction), held by more than one written frame: they share its vertical
// motion. Its storey and column line, whether a column stands on it, and
// each frame's node: the frame's index in the written list, its level
// (from the top) and column line.
struct NodoComuneTelai {
  std::int64_t piano = 0;
  std::int64_t pilastro = 0;
  bool pilastroSopra = false;
  struct Nodo {
    std::size_t telaio = 0;
    std::size_t livello = 0;
    std::size_t ritto = 0;
  };
  std::vector<Nodo> nodi;
};

// The shared nodes of the written frames, by storey then column line; each
// frame holding one is marked (MeshTelaio::comuni) and written as a generic
// frame, whose nodes can be named one by one.
std::vector<NodoComuneTelai> condividiNodi(const CatalogoSezioni& catalogo, std::vector<MeshTelaio>& telai);

// The job's frames composed once for all that F6 does with them: the
// pre-check, the writer with its check, the inextensible stop and the
// engine window's list of the report's frames. It keeps a reference to the
// job as read, which must outlive it.
class TelaiComposti {
 public:
  // Composed when the storeys are numbered 1..n with heights above 0, the
  // catalogue is whole and telaiDaScrivere takes the frames; else it keeps
  // why not. Every other node common to two frames is the engine's to tie
  // (its /NC), never the input's.
  explicit TelaiComposti(const job::Snapshot& dati);
  TelaiComposti(const TelaiComposti&) = delete;
  TelaiComposti& operator=(const TelaiComposti&) = delete;

  const job::Snapshot& dati() const { return dati_; }
  bool composti() const { return !rifiuto_; }
  // Each throws why the frames could not be composed (RifiutoDati); the
  // catalogue only when it is what could not be read.
  const CatalogoSezioni& catalogo() const;
  const DatiCantiere& cantiere() const;
  const std::vector<MeshTelaio>& telai() const;
  // pilastriSulVuoto of the frames.
  const std::set<PostoPilastro>& sulVuoto() const;
  // condividiNodi of the frames.
  const std::vector<NodoComuneTelai>& nodiComuni() const;

 private:
  const job::Snapshot& dati_;
  std::optional<CatalogoSezioni> catalogo_;
  std::optional<DatiCantiere> cantiere_;
  std::vector<MeshTelaio> telai_;
  std::set<PostoPilastro> sulVuoto_;
  std::vector<NodoComuneTelai> nodiComuni_;
  std::optional<RifiutoDati> rifiuto_;
};

}  // namespace frames
