#include "app/frames/RigidezzaPiani.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/db/NumberText.h"

namespace frames {

namespace {

// 12 I / h^3 of a column of engine section `numero` and height h, fixed at
// both ends: I of the section's depth (its Altezza) in the frame's plane,
// as the engine bends it (a frame along Y already has it turned).
double rigidezzaPilastro(const CatalogoSezioni& catalogo, int numero, double h) {
  const CatalogoSezioni::Sezione& s = catalogo.sezioni()[std::size_t(numero - 1)];
  const double inerzia = s.base * s.altezza * s.altezza * s.altezza / 12;
  return 12 * inerzia / (h * h * h);
}

}  // namespace

std::vector<RigidezzaPiano> rigidezzePiani(const TelaiComposti& telai) {
  if (!telai.composti()) return {};
  const CatalogoSezioni& catalogo = telai.catalogo();
  std::vector<RigidezzaPiano> rigidezze(telai.dati().piani.size());
  for (const MeshTelaio& m : telai.telai()) {
    const std::size_t n = m.livelli.size();
    for (std::size_t i = 0; i < n; ++i) {  // from the top
      const LivelloTelaio& l = m.livelli[i];
      if (l.altezza <= 0 || l.piano < 1 || std::size_t(l.piano) > rigidezze.size()) continue;
      double& k = m.direzione == "X" ? rigidezze[std::size_t(l.piano - 1)].x : rigidezze[std::size_t(l.piano - 1)].y;
      for (std::size_t j = 0; j < l.pilastri.size(); ++j) {
        // A column resting on beams of the other direction turns with them
        // at its foot: in a floor's sway it gives next to nothing, and it
        // is not counted; nor one whose top no floor holds.
        const bool appoggiato = i + 1 < n && m.livelli[i + 1].appoggiati[j];
        if (!catalogo.reale(l.pilastri[j]) || appoggiato || !l.legati[j]) continue;
        k += rigidezzaPilastro(catalogo, l.pilastri[j], l.altezza);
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
      avvisi.push_back({std::int64_t(p + 1),
                        "Il piano " + std::to_string(p + 1) + " è quasi labile in direzione " +
                            (lungoX ? "X" : "Y") + ": la rigidezza laterale dei suoi pilastri è lo " +
                            db::boxText(db::Value(percento)) + " % di quella del piano " +
                            std::to_string(rigido + 1) + ", e il calcolo può darne spostamenti fuori scala"});
    }
  }
  return avvisi;
}

}  // namespace frames
