#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/frames/RifiutoDati.h"
#include "app/job/Records.h"
#include "app/job/Snapshot.h"

namespace frames {

// The section catalogue as the engine numbers it: the rows in ascending Sez,
// row i being the engine's section i; the null section comes after them.
class CatalogoSezioni {
 public:
  struct Sezione {
    std::int64_t sez = 0;
    double base = 0;
    double altezza = 0;
  };

  // Refused ("catalogo delle sezioni vuoto o incompleto.") when the catalogue
  // is empty or a row lacks Base or Altezza. A side outside its range never
  // comes here: the read of the catalogue refuses it by name.
  explicit CatalogoSezioni(const std::vector<job::Sezione>& sezioni);

  const std::vector<Sezione>& sezioni() const { return sezioni_; }
  // The engine's number of the null section "R,0.00,0.00".
  int nulla() const { return int(sezioni_.size()) + 1; }
  // The engine's number (from 1) of the row holding sez.
  std::optional<int> posizione(std::int64_t sez) const;
  // An engine number that is a member for the engine: not the null section,
  // and a section whose area is not 0.
  bool reale(int numero) const {
    return numero >= 1 && numero < int(reali_.size()) && reali_[std::size_t(numero)] != 0;
  }
  // The engine's number of the section `numero` turned by 90 degrees, as a
  // column of a frame along Y takes it: the first row in table order whose
  // sides are its own swapped (job::sectionBySides); none without one.
  std::optional<int> girata(int numero) const { return girate_[std::size_t(numero - 1)]; }

 private:
  std::vector<Sezione> sezioni_;
  std::vector<std::optional<int>> girate_;  // by engine number - 1
  // By engine number, 0 and the null section included: asked of every
  // member of every frame, so worked out once.
  std::vector<char> reali_;
};

// What the frames of one job share while they are composed and checked: the
// job, the elevations of its storeys, the catalogue, and its columns by
// place: every column number a column row names has one, from 0 in ascending
// order, so that what is known of a column on a storey is found by position,
// not looked up. (A frame is written only of columns with a storey-1 row.)
class DatiCantiere {
 public:
  // Of storeys numbered 1..n, each with its height.
  DatiCantiere(const job::Snapshot& dati, const CatalogoSezioni& catalogo);

  const job::Snapshot& dati;
  // quote[s - 1]: the elevation of the top of storey s (storeys 1..n).
  const std::vector<double> quote;
  const CatalogoSezioni& catalogo;

  // How many column numbers have a place; the place of number c (-1 when
  // no column row names it) and the number at place k.
  std::size_t posti() const { return numeri_.size(); }
  int posto(std::int64_t c) const;
  std::int64_t numero(std::size_t k) const { return numeri_[k]; }
  // The first row (by ID) of the column at place k on storey 1..n; none without one.
  const job::Pilastro* pilastro(std::int64_t piano, std::size_t k) const { return righe_[at(piano, k)]; }
  // BarX and BarY of that row on storey 1, where the frames take their
  // positions; none without the row or either value.
  const std::optional<std::pair<double, double>>& posizione(std::size_t k) const { return posizioni_[k]; }
  // The section of the column at place k on storey 1..n, worked out once:
  // the engine's number of its Sez when it is present with one, kSenza when
  // it has no row there, is absent or has none, kFuoriCatalogo when the
  // catalogue has not its Sez (for whoever writes it to refuse).
  static constexpr int kSenza = 0;
  static constexpr int kFuoriCatalogo = -1;
  int sezione(std::int64_t piano, std::size_t k) const { return sezioni_[at(piano, k)]; }
  // pilastroReale of the column at place k on storey 1..n.
  bool reale(std::int64_t piano, std::size_t k) const {
    const int n = sezione(piano, k);
    return n > 0 && catalogo.reale(n);
  }
  // What the frames ask of each beam row of the job, by its index in
  // dati.travi: worked out in the one pass over the rows, so that the
  // frames, which go through the beams by span, never go back to the large
  // rows themselves (a job's rows outgrow the processor's caches).
  struct Trave {
    // As sezione() of a column: the engine's number of its Sez when it is
    // present with one, kSenza or kFuoriCatalogo.
    int sezione = kSenza;
    // Both ends named, on a storey 1..n.
    bool estremi = false;
    std::optional<double> carico;  // CaricoVert
  };
  const std::vector<Trave>& travi() const { return travi_; }
  // The row (in dati.travi) of the beam of storey 1..n between the column at
  // place k and column c, whichever end its row names first
  // (job::Snapshot::traveTra); none without one. Found among the few
  // beams of that column and storey: a frame's spans go along its columns,
  // and so do these lookups.
  std::optional<std::size_t> trave(std::int64_t piano, std::size_t k, std::int64_t c) const;

 private:
  std::size_t at(std::int64_t piano, std::size_t k) const { return std::size_t(piano - 1) * numeri_.size() + k; }

  std::vector<std::int64_t> numeri_;  // ascending
  std::unordered_map<std::int64_t, int> posti_;
  // The place of each number by the number itself, when the numbers are few
  // and small enough (as the windows number columns: 1..n): the look-ups of
  // every beam's ends stay in a short array instead of a hash table.
  std::vector<int> postiDiretti_;
  std::vector<const job::Pilastro*> righe_;  // at(storey, place)
  std::vector<int> sezioni_;                 // at(storey, place)
  std::vector<std::optional<std::pair<double, double>>> posizioni_;  // by place
  std::vector<Trave> travi_;                                          // by row
  // Per storey and place, from primaTrave_[at] to primaTrave_[at + 1]: each
  // beam with an end there, by the place of its other end (-1 for a number
  // no column row names) and its row. Small, as these look-ups are many.
  struct Estremo {
    std::int32_t altro;
    std::uint32_t riga;
  };
  std::vector<std::uint32_t> primaTrave_;
  std::vector<Estremo> estremi_;
};
// DatiCantiere::quote of storeys numbered 1..n, each with its height: the
// running sum of the heights.
std::vector<double> quotePiani(const std::vector<job::Piano>& piani);

// One level of a written frame: a storey at which one of its nodes must be
// a node of the engine's frame. The storeys between it and the level below
// hold nothing of the frame but its columns, passing through with the same
// section and tied to no floor there.
struct LivelloTelaio {
  std::int64_t piano = 0;
  double altezza = 0;  // its elevation less the next lower level's (the lowest: its own)
  // Per span, in column-line order: the beam's engine section number; a span
  // without a beam has the null section, or 0 where its end would tie to the
  // floor a column the floor leaves free (the engine breaks a floor's link
  // at 0). With its CaricoVert (NULL: none).
  std::vector<int> travi;
  std::vector<std::optional<double>> carichi;
  // Per column line: the engine section number of the column from the level
  // below up to this one (the null section: none).
  std::vector<int> pilastri;
  // Per column line: the node moves with the floor of `piano`, a beam of
  // either direction framing the column into it there.
  std::vector<bool> legati;
  // Per column line: a column stands on the node, held up only by beams of
  // the other direction: in this plane it rests there free to turn.
  std::vector<bool> appoggiati;
};

// A frame as the engine input writes it: its column lines along its axis, its
// levels from the top, the span lengths and its position. Written as the
// engine's rectangular-mesh frame ("R") wherever that form carries it
// exactly; a frame with a column resting on beams of the other direction, or
// with a floor tying a column between two it leaves free, as its generic
// frame ("G"), node by node.
struct MeshTelaio {
  job::Whole numTelaio;   // the frame of the job it comes from; none for a column of its own
  std::string direzione;  // "X" or "Y"
  int tratto = 0;         // of a frame a deleted column broke in runs: the run, from 1
  std::int64_t solo = 0;  // of a frame of its own: its column
  double x = 0;           // the plan position of its first column line on storey 1
  double y = 0;
  // Column lines, in order along the frame; 0 for a line with no member,
  // 1 m beyond an end, that only lets the end's column tie to a floor.
  std::vector<std::int64_t> ritti;
  std::vector<double> luci;               // storey-1 spans, rounded to 2 decimals
  std::vector<LivelloTelaio> livelli;     // top level first
  std::set<std::int64_t> senzaRuotata;    // Sez of the Y-frame columns kept unturned
  bool generico = false;                  // written as the generic frame "G"
  // The nodes (level from the top, column line) whose vertical motion the
  // frame shares with other frames, where a member rests with no column
  // under it: written free, each named in the engine's shared-node records.
  std::set<std::pair<std::size_t, std::size_t>> comuni;

  // "R" or "G", as the frame list names it.
  std::string tipo() const { return generico ? "G" : "R"; }
  // The frame's block. "R": counts, column lines, level heights, span
  // lengths, beam sections, column sections, level storeys (one per floor
  // link; none without a link). "G": counts, nodes, floor links, members,
  // their storeys.
  std::vector<std::string> righeGeometria(const CatalogoSezioni& catalogo) const;
  // The frame's vertical beam loads. "R": "1,0,0,0", then per level from the
  // top the loads of its beams that are members for the engine (levels
  // without one give no line). "G": no nodal load, then one load per beam.
  std::vector<std::string> righeCarichi(const CatalogoSezioni& catalogo) const;

  // The generic frame's number of the node of column line j at level i
  // (counted from the top level, 0); 0 for a node it does not have.
  int nodoGenerico(const CatalogoSezioni& catalogo, std::size_t i, std::size_t j) const;
  // The engine's number of that node in the frame as written: a generic
  // frame's, or a rectangular frame's s n + j + 2 (level s from 1 at the
  // bottom, line j from 1).
  int nodoInput(const CatalogoSezioni& catalogo, std::size_t i, std::size_t j) const;

  // Whether a member of the frame reaches the node of column line j at
  // level i (counted from the top level, 0): the column under it or over it,
  // or a beam beside it.
  bool conMembri(const CatalogoSezioni& catalogo, std::size_t i, std::size_t j) const;

  // "telaio <t> in direzione <d>", "tratto <k> del telaio <t> in direzione
  // <d>", "telaio del pilastro <c> in direzione <d>".
  std::string nome() const;
};

// Whether column c stands on storey `piano` as a member of the job: its
// first row there (by ID) present, with a section the catalogue counts as a
// member. Sections not in the catalogue are the writer's to refuse.
bool pilastroReale(const job::Snapshot& dati, const CatalogoSezioni& catalogo, std::int64_t piano, std::int64_t c);

// A beam load in the engine input: downward positive in the database, so
// written negated; an empty or zero load is "0" (a zero has no sign).
std::string testoCarico(const std::optional<double>& carico);

}  // namespace frames
