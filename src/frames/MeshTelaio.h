#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "db/Database.h"
#include "db/Value.h"

namespace frames {

// Why the engine input cannot be written: the rest of the text after
// "Impossibile scrivere il file dati: ".
class RifiutoDati : public std::runtime_error {
 public:
  explicit RifiutoDati(const std::string& motivo) : std::runtime_error(motivo) {}
};

// The section catalogue as the engine numbers it: the rows in ascending Sez,
// row i being the engine's section i; the null section comes after them.
class CatalogoSezioni {
 public:
  struct Sezione {
    std::int64_t sez = 0;
    double base = 0;
    double altezza = 0;
  };

  // Throws RifiutoDati when the catalogue is empty or a row lacks Base or
  // Altezza; db::Error when the query fails.
  static CatalogoSezioni leggi(db::Database& database);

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

// The rows of one job that its frames are read from, read once for all of
// them (a query per table, not one per member).
class RigheTelai {
 public:
  struct Campata {
    std::int64_t piano = 0;
    std::optional<std::int64_t> pil1, pil2;
  };
  struct Trave {
    db::Value presente, sezione, carico;
  };
  struct Pilastro {
    db::Value presente, sezione, barX, barY;
  };

  // Throws db::Error when a query fails.
  static RigheTelai leggi(db::Database& database, std::int64_t job);

  // The spans of a frame that have a storey, in (NumPiano, Pil1, Pil2, rowid)
  // order; `direzione` is Direzione trimmed and upper-cased.
  const std::vector<Campata>& campate(const db::Value& numTelaio, const std::string& direzione) const;
  // The first row (rowid order) of a place; nullptr without one.
  const Trave* trave(std::int64_t piano, std::int64_t pil1, std::int64_t pil2) const;
  const Pilastro* pilastro(std::int64_t piano, std::int64_t numero) const;

 private:
  std::map<std::pair<db::Value, std::string>, std::vector<Campata>> campate_;  // by NumTelaio, direction
  std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, Trave> travi_;
  std::map<std::pair<std::int64_t, std::int64_t>, Pilastro> pilastri_;
};

// What the frames of one job share while their meshes are read.
struct DatiCantiere {
  db::Database& database;
  std::int64_t job = 0;
  // quote[s - 1]: the elevation of the top of storey s (storeys 1..n).
  std::vector<double> quote;
  const CatalogoSezioni& catalogo;
  const RigheTelai& righe;
};

// One level of a frame: a storey at which the frame has a row of beams (or
// the highest storey above them that still holds one of its columns).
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
// Presence of a member: the first Trave / Pilastro row (by rowid) whose
// Presente, trimmed and upper-cased, is "SI". A present member gets its
// section's engine number (for a column of a frame along Y the turned
// section, the first catalogue row by rowid with its sides swapped, when the
// catalogue has one); absent members, missing rows and
// empty sections get the null section.
struct MeshTelaio {
  db::Value numTelaio;
  std::string direzione;  // "X" or "Y"
  double x = 0;           // the plan position of its first column on storey 1
  double y = 0;
  std::vector<std::int64_t> ritti;        // column lines, ascending
  std::vector<double> luci;               // storey-1 spans, rounded to 2 decimals
  std::vector<LivelloTelaio> livelli;     // top level first
  std::set<std::int64_t> senzaRuotata;    // Sez of the Y-frame columns kept unturned

  // Reads frame (numTelaio, direzione) of the job; direzione is "X" or "Y".
  // Throws RifiutoDati when the frame is not a full rectangular mesh, a
  // storey-1 end column has no position, or a present member's section is
  // not in the catalogue; db::Error when a query fails.
  static MeshTelaio leggi(const DatiCantiere& dati, const db::Value& numTelaio, const std::string& direzione);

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

// A text without the blanks around it, ASCII letters upper-cased: how the
// writer reads Presente, Tipo and Direzione (" si " is "SI"); of a stored
// value that is not a text, "".
std::string maiuscoloRifilato(std::string_view testo);
std::string valoreMaiuscolo(const db::Value& v);

// A beam load in the engine input: downward positive in the database, so
// written negated; an empty or zero load is "-0".
std::string testoCarico(const std::optional<double>& carico);

}  // namespace frames
