#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The regular structure of the new-structure wizard, as tables of texts: the
// rows its page-2 grids show and its save stores. Plain C++: the window
// reads its grids into these inputs and shows the results.
namespace wizard {

// One row of a grid, its cells' texts from column 0.
using Riga = std::vector<std::string>;
using Righe = std::vector<Riga>;

// A floor row of the floors table (Grid(0)): its texts of columns 0..7 (floor
// number, height, column section number, base and height, beam section
// number, base and height).
using RigaPiano = std::array<std::string, 8>;
extern const std::array<const char*, 8> kIntestazioniPiani;

// The most rows (header excluded) a generated table may have.
constexpr std::int64_t kMaxRigheTabella = 32766;

// The column grid of page 1: nX column lines along X, nY along Y; grid row r
// = 1..nY counts from the top (the bottom row nY is the first line along Y).
struct GrigliaPilastri {
  int nX = 0;
  int nY = 0;
  std::vector<std::int64_t> numeri;  // the numbering table's cells, row 1 first, left to right
  std::vector<std::string> x;        // X of line c (Grid(2) row 1), c = 0..nX-1
  std::vector<std::string> y;        // Y of grid row r (Grid(3) column 1) at index r - 1

  std::int64_t numero(int r, int c) const { return numeri[std::size_t(r - 1) * std::size_t(nX) + std::size_t(c)]; }
};

// A cell of the floors table, the numbering table or a coordinate table,
// read as the field it ends in reads a typed number (job::readTyped: the
// user's format, the field's range), with the wizard's own bounds on top
// (a storey height above 0, a section number from 1; a section's sides are
// above 0 as every section's are). The text the cell then shows, as it will
// be stored ("12.5" -> "12,5"; a height with the two decimals the floors
// keep, "3,125" -> "3,13", so that the columns' storey height is the
// floor's), or why it is refused (an empty cell too).
struct CellaLetta {
  std::optional<std::string> testo;
  std::string perche;
};
CellaLetta leggiCellaPiano(int colonna, const std::string& s);  // columns 1..7
CellaLetta leggiNumeroPilastro(const std::string& s);
CellaLetta leggiCoordinata(const std::string& s, bool lungoX);

// "Crea Pilastri": number(r, c) = (nY - r)·nX + c + 1, the bottom row 1..nX.
std::vector<std::int64_t> numeraPilastri(int nX, int nY);

// " Crea Fili Pilastri": X of line c = x0 + c·dX, Y of grid row r = y0 + (nY - r)·dY, written "0.00".
void creaFiliPilastri(GrigliaPilastri& griglia, double x0, double y0, double dX, double dY);

// Grid(4): per floor, the grid from its bottom row up, each row left to right:
// floor, number, BarX, BarY, section, base, height, storey height (written
// "0.00", as Grid(8) writes the floor's).
Righe creaStrutturaPilastri(const std::vector<RigaPiano>& piani, const GrigliaPilastri& griglia);

// Grid(5) (frames along X, frame 1 the bottom row) and Grid(6) (along Y,
// frame 1 the left line): frame, floor, "p1-p2", p1, p2.
struct SchemaTelai {
  Righe x;
  Righe y;
};
SchemaTelai creaSchemaTelai(int nPiani, const GrigliaPilastri& griglia);

// Grid(7): every span along X, then along Y: "X-X"/"Y-Y", frame, floor, name,
// p1, p2 and the floor's beam section, base and height.
Righe creaStrutturaTravi(const SchemaTelai& telai, const std::vector<RigaPiano>& piani);

// Grid(8): floor number and height written "0.00".
Righe creaPianiGenerati(const std::vector<RigaPiano>& piani);

// Everything "Crea Struttura " generates, every floor row included.
struct StrutturaGenerata {
  Righe pilastri;  // Grid(4)
  SchemaTelai telai;  // Grid(5), Grid(6)
  Righe travi;     // Grid(7)
  Righe piani;     // Grid(8)
};
StrutturaGenerata creaStruttura(const std::vector<RigaPiano>& piani, const GrigliaPilastri& griglia);

// Rows of the generated tables for N floors on an nX × nY grid.
struct DimensioniTabelle {
  std::int64_t pilastri;  // N·nX·nY
  std::int64_t telaiX;    // N·nY·(nX - 1)
  std::int64_t telaiY;    // N·nX·(nY - 1)
  std::int64_t travi;     // N·(nY·(nX - 1) + nX·(nY - 1))

  bool entroIlLimite() const;
};
DimensioniTabelle tableSizes(std::int64_t nPiani, std::int64_t nX, std::int64_t nY);

// The typed cells "Crea Struttura " reads, before they become numbers.
struct CelleDigitate {
  std::vector<RigaPiano> piani;
  int nX = 0;
  int nY = 0;
  std::vector<std::string> numeri;  // numbering table, row 1 first, left to right
  std::vector<std::string> x;       // Grid(2) row 1
  std::vector<std::string> y;       // Grid(3) column 1, row 1 first
};

// Why a line is refused that lands on an earlier one.
extern const char* const kFiliCoincidenti;

// The index of the first line whose coordinate, written with the two decimals
// the tables keep, is that of an earlier line (its columns would stand on one
// point); nullopt when the lines stay apart. Texts that are not numbers are passed over.
std::optional<std::size_t> filoCoincidente(const std::vector<std::string>& fili);

// The message for the first refused cell in reading order (floors table row
// by row, the numbering table, the X line, the Y lines), naming it and
// saying why ("Valore non valido: piano 2, H Piano (m): \"abc\" non è un
// numero."), or for a column number typed twice; nullopt when every cell is
// good. A line that lands on an earlier one (filoCoincidente) is refused as its cell.
std::optional<std::string> verificaCelle(const CelleDigitate& celle);

// The column grid of checked cells (numbers as whole numbers).
GrigliaPilastri grigliaDaCelle(const CelleDigitate& celle);

}  // namespace wizard
