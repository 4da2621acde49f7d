#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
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
  // is empty or a row lacks Base or Altezza.
  explicit CatalogoSezioni(const std::vector<job::Sezione>& sezioni);

  const std::vector<Sezione>& sezioni() const { return sezioni_; }
  // The engine's number of the null section "R,0.00,0.00".
  int nulla() const { return int(sezioni_.size()) + 1; }
  // The engine's number (from 1) of the row holding sez.
  std::optional<int> posizione(std::int64_t sez) const;
  // An engine number that is a member for the engine: not the null section,
  // and a section whose area is not 0.
  bool reale(int numero) const;

 private:
  std::vector<Sezione> sezioni_;
};

// What the frames of one job share while their meshes are read.
struct DatiCantiere {
  const job::Snapshot& dati;
  // quote[s - 1]: the elevation of the top of storey s (storeys 1..n).
  std::vector<double> quote;
  const CatalogoSezioni& catalogo;
};
// DatiCantiere::quote of storeys numbered 1..n, each with its height: the
// running sum of the heights.
std::vector<double> quotePiani(const std::vector<job::Piano>& piani);

// One level of a frame: a storey at which the frame has a row of beams, a
// storey where its columns meet a floor at a setback, or the highest storey
// above its beams that still holds one of its columns.
struct LivelloTelaio {
  std::int64_t piano = 0;
  double altezza = 0;  // its elevation less the next lower level's (the lowest: its own)
  // Per span, in column-line order: the beam's engine section number and its
  // CaricoVert (NULL: none).
  std::vector<int> travi;
  std::vector<std::optional<double>> carichi;
  // Per column line: the column's engine section number.
  std::vector<int> pilastri;
};

// A frame of the job as the engine's rectangular-mesh frame: its column
// lines, its levels from the top, the storey-1 span lengths and its position.
// Presence of a member: the first Trave / Pilastro row (by ID) whose
// Presente, trimmed and upper-cased, is "SI". A present member gets its
// section's engine number (for a column of a frame along Y the turned
// section, the first catalogue row in table order with its sides swapped,
// when the catalogue has one); absent members, missing rows and empty
// sections get the null section, and so does a level's column missing on a
// storey that the level reaches down over.
struct MeshTelaio {
  job::Whole numTelaio;
  std::string direzione;  // "X" or "Y"
  double x = 0;           // the plan position of its first column on storey 1
  double y = 0;
  std::vector<std::int64_t> ritti;        // column lines, in order along the frame
  std::vector<double> luci;               // storey-1 spans, rounded to 2 decimals
  std::vector<LivelloTelaio> livelli;     // top level first
  std::set<std::int64_t> senzaRuotata;    // Sez of the Y-frame columns kept unturned

  // Frame (numTelaio, direzione) of the job; direzione is "X" or "Y". Its
  // column lines follow its spans from one end to the other, whatever their
  // numbers; nullopt when it has no span left (a deletion took its columns)
  // or no member on any storey (each made absent).
  // Refused when the frame is not a full rectangular mesh (a run of spans
  // broken by a missing column is named with the columns on either side),
  // a column has no storey-1 position, or a present member's section is not
  // in the catalogue.
  static std::optional<MeshTelaio> leggi(const DatiCantiere& dati, const job::Whole& numTelaio,
                                         const std::string& direzione);

  // A column that a deletion left in no frame of direzione, as a frame of its
  // own named numTelaio: the column and a second line 1 m on, with no member,
  // joined by a null beam at each storey where the column is present, so that
  // each floor holds the column in that direction (the engine ties a column
  // to a floor only through a beam of its frame). Nullopt when the column is
  // present on no storey.
  static std::optional<MeshTelaio> pilastroSolo(const DatiCantiere& dati, const job::Whole& numTelaio,
                                                const std::string& direzione, std::int64_t pilastro);

  // The seven lines of the frame's block: counts, column lines, level
  // heights, span lengths, beam sections, column sections, level storeys.
  std::vector<std::string> righeGeometria() const;
  // The frame's vertical beam loads: "1,0,0,0", then per level from the top
  // the loads of its beams that are members for the engine (levels without
  // one give no line).
  std::vector<std::string> righeCarichi(const CatalogoSezioni& catalogo) const;

  // "telaio <t> in direzione <d>".
  std::string nome() const;
};

// The job's frames as the input writes them, in the order of its frame list
// (direction, then number): each frame read; those a deletion left without
// spans, or with every member absent, are not written, and in their place,
// in their direction, each column then standing in no frame of that
// direction is written as a frame of its own. `passo` runs after each frame of the list is read.
std::vector<MeshTelaio> telaiDaScrivere(const DatiCantiere& dati, const std::function<void()>& passo = {});

// Whether column c stands on storey `piano` as a member of the job: its
// first row there (by ID) present, with a section the catalogue counts as a
// member. Sections not in the catalogue are the writer's to refuse.
bool pilastroReale(const job::Snapshot& dati, const CatalogoSezioni& catalogo, std::int64_t piano, std::int64_t c);

// A beam load in the engine input: downward positive in the database, so
// written negated; an empty or zero load is "-0".
std::string testoCarico(const std::optional<double>& carico);

}  // namespace frames
