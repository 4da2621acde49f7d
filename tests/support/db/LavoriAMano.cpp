#include "support/db/LavoriAMano.h"

#include "support/db/ProgettoEdificio.h"

namespace testsupport {

std::int64_t grigliaAMano(db::Database& d, int nX, int nY, int piani) {
  Progetto p;
  p.nX = nX;
  p.nY = nY;
  p.x.clear();
  p.y.clear();
  for (int i = 0; i < nX; ++i) p.x.push_back(4.0 * i);
  for (int i = 0; i < nY; ++i) p.y.push_back(4.0 * i);
  p.altezze = std::vector<double>(std::size_t(piani), 3);
  const std::int64_t job = p.salva(d);
  d.exec("UPDATE Trave SET CaricoVert = 20 WHERE NumCantiere = ?1", {job});
  return job;
}

namespace {

// Column 4 of a 2 x 2 grid of 3 storeys absent on storeys 1 to `fino`, the
// floors' masses at the centre or 10 % of the sides off it.
std::int64_t angolo(db::Database& d, bool fuoriCentro, std::int64_t fino = 1) {
  const std::int64_t job = grigliaAMano(d, 2, 2, 3);
  assente(d, job, 4, 1, fino);
  if (fuoriCentro) d.exec("UPDATE Piano SET Xm = 2.4, Ym = 2.4 WHERE NumCantiere = ?1", {job});
  return job;
}

// Column 5 of a 3 x 3 grid of 3 storeys absent on storey 1 and the X beams
// 4-5, 5-6 of floor 1 absent: column 5 of storey 2 stands on the Y beams
// 2-5-8, or on the Y beam 2-5 alone, a cantilever.
std::int64_t suTraviY(db::Database& d, bool mensola) {
  const std::int64_t job = grigliaAMano(d, 3, 3, 3);
  assente(d, job, 5, 1, 1);
  traveAssente(d, job, 1, 4, 5);
  traveAssente(d, job, 1, 5, 6);
  if (mensola) traveAssente(d, job, 1, 5, 8);
  return job;
}

// Column 4 of a 2 x 2 grid absent on every storey: its X and Y beams meet on nothing.
std::int64_t traviDAngolo(db::Database& d) {
  const std::int64_t job = grigliaAMano(d, 2, 2, 3);
  assente(d, job, 4, 1, 3);
  return job;
}

// Column 5 of a 3 x 3 grid absent on every storey and the Y beams 2-5 too:
// the Y beam 5-8 rests on the X beam 4-5-6 at its mid-span.
std::int64_t traveSuTrave(db::Database& d) {
  const std::int64_t job = grigliaAMano(d, 3, 3, 2);
  assente(d, job, 5, 1, 2);
  for (const std::int64_t piano : {1, 2}) traveAssente(d, job, piano, 2, 5);
  return job;
}

// Column 5 of a 3 x 3 grid of 3 storeys absent on the storeys dal..al,
// every beam kept: the X and Y beams meet at node 5, a column standing on
// them unless it is the top floor.
std::int64_t senzaPilastro5(db::Database& d, std::int64_t dal, std::int64_t al) {
  const std::int64_t job = grigliaAMano(d, 3, 3, 3);
  assente(d, job, 5, dal, al);
  return job;
}

// Columns 4 and 5 of a 3 x 3 grid absent on storey 1: the X beam 4-5 of
// floor 1 rests on the Y beams at both its ends.
std::int64_t dueAdiacenti(db::Database& d) {
  const std::int64_t job = grigliaAMano(d, 3, 3, 3);
  for (const std::int64_t p : {4, 5}) assente(d, job, p, 1, 1);
  return job;
}

// Columns 5 and 6 of a 3 x 3 grid absent on storey 1 and the Y beams 3-6,
// 6-9 of floor 1 absent: column 6 of storey 2 stands on the tip of the X
// beam 5-6, which rests on the Y beams 2-5-8.
std::int64_t catena(db::Database& d) {
  const std::int64_t job = grigliaAMano(d, 3, 3, 3);
  for (const std::int64_t p : {5, 6}) assente(d, job, p, 1, 1);
  traveAssente(d, job, 1, 3, 6);
  traveAssente(d, job, 1, 6, 9);
  return job;
}

// The back row 7-8-9 of a 3 x 3 grid of 3 storeys absent on storey 3, and
// column 5 absent on storey 2: column 5 of the set-back storey stands on the
// beams of floor 2.
std::int64_t rientro(db::Database& d) {
  const std::int64_t job = grigliaAMano(d, 3, 3, 3);
  for (const std::int64_t p : {7, 8, 9}) {
    assente(d, job, p, 3, 3);
    traviAssenti(d, job, p, 3, 3);
  }
  assente(d, job, 5, 2, 2);
  return job;
}

// A 4 x 2 grid of 3 storeys with the X beams 2-3 deleted on every storey, so
// that the front frame is written in two runs, and column 2 absent on
// storey 1: the tip of the first run's beam 1-2 rests on the Y beam 2-6.
std::int64_t suUnTratto(db::Database& d) {
  const std::int64_t job = grigliaAMano(d, 4, 2, 3);
  d.exec("DELETE FROM Trave WHERE NumCantiere = ?1 AND NumPil1 + NumPil2 = 5 AND NumPil1 * NumPil2 = 6", {job});
  d.exec("DELETE FROM Campata_Telaio WHERE NumCantiere = ?1 AND Pil1 + Pil2 = 5 AND Pil1 * Pil2 = 6", {job});
  assente(d, job, 2, 1, 1);
  return job;
}

}  // namespace

const std::vector<LavoroAMano>& lavoriAMano() {
  static const std::vector<LavoroAMano> lavori = {
      {"pilastro d'angolo assente al piano 1", [](db::Database& d) { return angolo(d, false); }},
      {"pilastro d'angolo assente al piano 1, masse fuori centro del 10 %",
       [](db::Database& d) { return angolo(d, true); }},
      {"pilastro sulle travi di una direzione", [](db::Database& d) { return suTraviY(d, false); }},
      {"pilastro sulla punta di una mensola", [](db::Database& d) { return suTraviY(d, true); }},
      {"travi d'angolo senza pilastro", traviDAngolo},
      {"trave portata da una trave in mezzeria", traveSuTrave},
      {"pilastro d'angolo assente ai piani 1 e 2", [](db::Database& d) { return angolo(d, false, 2); }},
      {"pilastro sulle travi delle due direzioni", [](db::Database& d) { return senzaPilastro5(d, 1, 1); }},
      {"nodo senza pilastro all'ultimo solaio", [](db::Database& d) { return senzaPilastro5(d, 3, 3); }},
      {"due pilastri adiacenti assenti", dueAdiacenti},
      {"pilastro sulla punta di una trave portata da travi", catena},
      {"pilastro del piano arretrato sulle travi", rientro},
      {"pilastro assente sotto un tratto di telaio", suUnTratto},
  };
  return lavori;
}

}  // namespace testsupport
