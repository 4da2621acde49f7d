#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/db/Database.h"
#include "app/wizard/Generazione.h"

// Buildings made as a user makes them: the new-structure wizard's generator
// and save, then the editors' writes.
namespace testsupport {

// How the wizard's numbering table was typed.
enum class Numerazione { Crescente, DallAlto, Mescolata };

// A building through the wizard: nX by nY column lines at the given
// coordinates, storeys of the given heights, columns 0.40 x 0.40 (Sez 8) on
// every storey unless `sezioniPilastri` gives each storey's own, beams
// 0.30 x 0.50 (Sez 2). salva() then types the floor editor's data (area 100,
// the centre of the grid, weight `peso`), the modulus 30000 and the beams'
// loads (10 + (ID % 4) * 5).
struct Progetto {
  int nX = 2;
  int nY = 2;
  std::vector<double> x{0, 5};
  std::vector<double> y{0, 4};
  std::vector<double> altezze{3};
  Numerazione numerazione = Numerazione::Crescente;
  unsigned semeNumeri = 0;
  std::vector<std::int64_t> sezioniPilastri;  // Sez of storey 1, 2 ... (empty: 8 everywhere)
  double peso = 400;

  wizard::GrigliaPilastri griglia() const;
  std::int64_t salva(db::Database& d) const;

  // The column at grid row r (1 the top) and line c (0 the left), as saved.
  std::int64_t pilastro(int r, int c) const { return griglia().numero(r, c); }
};

// The editors' presence writes: column `pilastro` on storeys dal..al, and
// every beam ending on it there.
void assente(db::Database& d, std::int64_t job, std::int64_t pilastro, std::int64_t dal, std::int64_t al);
void traviAssenti(db::Database& d, std::int64_t job, std::int64_t pilastro, std::int64_t dal, std::int64_t al);
// The beam between columns a and b of storey `piano`, whichever end it names first.
void traveAssente(db::Database& d, std::int64_t job, std::int64_t piano, std::int64_t a, std::int64_t b);

// The column editor's section of one column on one storey: Sezione and the
// catalogue's sides, as its boxes store them.
void sezionePilastro(db::Database& d, std::int64_t job, std::int64_t piano, std::int64_t pilastro, std::int64_t sez);

// The number of the column standing nearest (x, y) on storey 1, less than
// 1 m off: a column's number after deletions have renumbered the others, or
// after the coordinates editor has moved it.
std::int64_t pilastroIn(db::Database& d, std::int64_t job, double x, double y);

}  // namespace testsupport
