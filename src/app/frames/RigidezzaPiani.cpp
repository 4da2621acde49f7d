#include "app/frames/RigidezzaPiani.h"

#include <algorithm>
#include <array>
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

// Sum of k and of k times the line over the frames of one direction.
struct Somme {
  double k = 0, kLinea = 0, linee = 0, linee2 = 0;
  int quante = 0;
  void aggiungi(const RigidezzaTelaio& t) {
    k += t.k;
    kLinea += t.k * t.linea;
    linee += t.linea;
    linee2 += t.linea * t.linea;
    ++quante;
  }
  double centro() const { return k > 0 ? kLinea / k : 0; }
  // The spread of the lines about their mean, times the stiffness shared evenly.
  double ripartita() const { return quante > 0 ? k * std::max(0.0, linee2 / quante - (linee / quante) * (linee / quante)) : 0; }
};

std::array<Somme, 2> somme(const std::vector<RigidezzaTelaio>& telai) {
  std::array<Somme, 2> s;
  for (const RigidezzaTelaio& t : telai) s[t.lungoX ? 0 : 1].aggiungi(t);
  return s;
}

}  // namespace

double RigidezzaPiano::torsione() const {
  const std::array<Somme, 2> s = somme(telai);
  double t = 0;
  for (const RigidezzaTelaio& f : telai) {
    const double d = f.linea - s[f.lungoX ? 0 : 1].centro();
    t += f.k * d * d;
  }
  return t;
}

double RigidezzaPiano::torsioneRipartita() const {
  const std::array<Somme, 2> s = somme(telai);
  return s[0].ripartita() + s[1].ripartita();
}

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
    const bool lungoX = m.direzione == "X";
    for (std::size_t i = n; i-- > 0;) {  // from the lowest level
      const LivelloTelaio& l = m.livelli[i];
      const bool suUnPiano = l.altezza > 0 && l.piano >= 1 && std::size_t(l.piano) <= rigidezze.size();
      RigidezzaPiano* r = suUnPiano ? &rigidezze[std::size_t(l.piano - 1)] : nullptr;
      RigidezzaTelaio telaio{lungoX, lungoX ? m.y : m.x, 0};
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
        if (r != nullptr && l.legati[j]) {
          telaio.k += rigidezzaPilastro(inerzia(catalogo, l.pilastri[j]), l.altezza, sotto, testa);
        }
        libera[j] = testa ? 0 : sotto == kPiedeLibero ? kPiedeLibero : l.altezza + sotto;
      }
      // A frame turning as a whole gives the floor next to nothing along its
      // line, but held at its one column it still resists the floor's turn
      // with the others: the torsion counts it.
      if (r != nullptr && telaio.k > 0) {
        if (!ruota[i]) (lungoX ? r->x : r->y) += telaio.k;
        r->telai.push_back(telaio);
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
    const RigidezzaPiano& r = rigidezze[p];
    const double ripartita = r.torsioneRipartita();
    // Lines that all cross at one point leave nothing to hold the turn.
    if (r.x <= 0 || r.y <= 0 || (ripartita > 0 && r.torsione() >= kQuasiLabile * ripartita)) continue;
    const std::string piano = "Il piano " + std::to_string(p + 1);
    if (ripartita == 0) {
      avvisi.push_back({std::int64_t(p + 1), piano + " è labile a torsione: i suoi pilastri stanno su un solo telaio "
                                                     "per direzione, e i telai si incrociano in un punto (un solo "
                                                     "pilastro a terra, o una sola fila e una sola linea); il "
                                                     "calcolo si fermerà o ne darà rotazioni fuori scala"});
      continue;
    }
    const double percento = std::round(r.torsione() / ripartita * 1e4) / 100;
    avvisi.push_back({std::int64_t(p + 1), piano +
                                               " è quasi labile a torsione: la rigidezza dei suoi pilastri attorno al "
                                               "centro delle rigidezze è lo " +
                                               db::boxText(db::Value(percento)) +
                                               " % di quella che darebbero ripartiti ugualmente tra i loro telai, e "
                                               "il calcolo può darne rotazioni fuori scala"});
  }
  return avvisi;
}

std::vector<Avviso> quasiLabili(const TelaiComposti& telai) {
  std::vector<Avviso> avvisi = membriPendenti(telai);
  for (Avviso& a : pianiQuasiLabili(telai)) avvisi.push_back(std::move(a));
  return avvisi;
}

}  // namespace frames
