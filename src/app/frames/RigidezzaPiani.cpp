#include "app/frames/RigidezzaPiani.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/db/NumberText.h"

namespace frames {

namespace {

// I of a column of engine section `numero` in the frame's plane: of the
// section's depth (its Altezza), as the engine bends it (a frame along Y
// already has it turned).
double inerzia(const CatalogoSezioni& catalogo, int numero) {
  const CatalogoSezioni::Sezione& s = catalogo.sezioni()[std::size_t(numero - 1)];
  return s.base * s.altezza * s.altezza * s.altezza / 12;
}

// Below a column's foot: nothing of its frame holds it from turning there
// (it rests on beams of the other direction only, or on no column).
constexpr double kPiedeLibero = -1;

// The lateral stiffness of a column of inertia I and height h, in units of
// E: 12 I / h^3 with both ends held from turning (by a beam of its frame,
// the foot by the ground too); else, as a cantilever, 3 I / L^3 over the
// length L it bends over, from the last node below that holds it (`sotto`
// its foot) up to its top; with a foot free to turn, 3 I / h^3 under a top
// held, and nothing under a top free.
double rigidezzaPilastro(double I, double h, double sotto, bool testa) {
  if (sotto == kPiedeLibero) return testa ? 3 * I / (h * h * h) : 0;
  if (sotto == 0 && testa) return 12 * I / (h * h * h);
  return 3 * I / std::pow(h + sotto, 3);
}

// Whether a beam of the frame frames into the node of column line j at
// level l, holding the columns' ends there from turning in its plane.
bool trattenuto(const CatalogoSezioni& catalogo, const LivelloTelaio& l, std::size_t j) {
  return (j > 0 && catalogo.reale(l.travi[j - 1])) || (j < l.travi.size() && catalogo.reale(l.travi[j]));
}

// Per level of the frame, from the top: whether the frame there, with two
// columns or more, stands at that level or lower on fewer than two columns
// that reach the ground through its own columns (the others resting on
// beams of the other direction). It then turns as a whole about that
// column: the floors' forces overturn it with next to nothing to hold it,
// and its columns above do not hold the floor sideways.
std::vector<bool> ruotaSuUnPilastro(const CatalogoSezioni& catalogo, const MeshTelaio& m) {
  const std::size_t n = m.livelli.size();
  std::vector<bool> ruota(n, false);
  std::vector<bool> aTerra(m.ritti.size(), true);  // the line's column reaches the ground
  std::size_t minimo = m.ritti.size();
  for (std::size_t i = n; i-- > 0;) {  // from the lowest level
    const LivelloTelaio& l = m.livelli[i];
    std::size_t radicati = 0;
    std::size_t pilastri = 0;
    for (std::size_t j = 0; j < aTerra.size(); ++j) {
      const bool reale = catalogo.reale(l.pilastri[j]);
      aTerra[j] = aTerra[j] && reale;
      radicati += aTerra[j];
      pilastri += reale;
    }
    minimo = std::min(minimo, radicati);
    ruota[i] = pilastri >= 2 && minimo < 2;
  }
  return ruota;
}

}  // namespace

std::vector<RigidezzaPiano> rigidezzePiani(const TelaiComposti& telai) {
  if (!telai.composti()) return {};
  const CatalogoSezioni& catalogo = telai.catalogo();
  std::vector<RigidezzaPiano> rigidezze(telai.dati().piani.size());
  for (const MeshTelaio& m : telai.telai()) {
    const std::vector<bool> ruota = ruotaSuUnPilastro(catalogo, m);
    const std::size_t n = m.livelli.size();
    // Per column line, at the node below the level: the length its column
    // bends over down to the last node holding it (0: held there).
    std::vector<double> libera(m.ritti.size(), 0);
    for (std::size_t i = n; i-- > 0;) {  // from the lowest level
      const LivelloTelaio& l = m.livelli[i];
      const bool suUnPiano = l.altezza > 0 && l.piano >= 1 && std::size_t(l.piano) <= rigidezze.size();
      RigidezzaPiano* r = suUnPiano ? &rigidezze[std::size_t(l.piano - 1)] : nullptr;
      if (r != nullptr && ruota[i]) {
        std::string& nome = m.direzione == "X" ? r->ruotaX : r->ruotaY;
        if (nome.empty()) nome = m.nome();
      }
      for (std::size_t j = 0; j < l.pilastri.size(); ++j) {
        if (!catalogo.reale(l.pilastri[j])) {
          libera[j] = kPiedeLibero;
          continue;
        }
        // Its foot: on the ground, on beams of the other direction only,
        // held by a beam of the frame, or on the column below as far down
        // as that bends.
        const double sotto = i + 1 == n                                    ? 0
                             : m.livelli[i + 1].appoggiati[j]              ? kPiedeLibero
                             : trattenuto(catalogo, m.livelli[i + 1], j) ? 0
                                                                           : libera[j];
        const bool testa = trattenuto(catalogo, l, j);
        // A column whose top no floor holds gives the floor nothing.
        if (r != nullptr && !ruota[i] && l.legati[j]) {
          (m.direzione == "X" ? r->x : r->y) +=
              rigidezzaPilastro(inerzia(catalogo, l.pilastri[j]), l.altezza, sotto, testa);
        }
        libera[j] = testa ? 0 : sotto == kPiedeLibero ? kPiedeLibero : l.altezza + sotto;
      }
    }
  }
  return rigidezze;
}

std::vector<Avviso> pianiQuasiLabili(const TelaiComposti& telai) {
  const std::vector<RigidezzaPiano> rigidezze = rigidezzePiani(telai);
  std::vector<Avviso> avvisi;
  for (std::size_t p = rigidezze.size(); p-- > 0;) {
    for (const bool lungoX : {true, false}) {
      const auto di = [lungoX](const RigidezzaPiano& r) { return lungoX ? r.x : r.y; };
      std::size_t rigido = 0;
      for (std::size_t q = 1; q < rigidezze.size(); ++q) {
        if (di(rigidezze[q]) > di(rigidezze[rigido])) rigido = q;
      }
      const double k = di(rigidezze[p]);
      const double massima = di(rigidezze[rigido]);
      if (k >= kQuasiLabile * massima) continue;
      const double percento = std::round(k / massima * 1e4) / 100;
      const std::string& ruota = lungoX ? rigidezze[p].ruotaX : rigidezze[p].ruotaY;
      const std::string perche =
          ruota.empty() ? "la rigidezza laterale dei suoi pilastri"
                        : "il " + ruota + " arriva a terra con meno di due pilastri e può ruotare tutto intero; la " +
                              "rigidezza laterale degli altri pilastri del piano";
      avvisi.push_back({std::int64_t(p + 1), "Il piano " + std::to_string(p + 1) + " è quasi labile in direzione " +
                                                 (lungoX ? "X" : "Y") + ": " + perche + " è lo " +
                                                 db::boxText(db::Value(percento)) + " % di quella del piano " +
                                                 std::to_string(rigido + 1) +
                                                 ", e il calcolo può darne spostamenti fuori scala"});
    }
  }
  return avvisi;
}

}  // namespace frames
