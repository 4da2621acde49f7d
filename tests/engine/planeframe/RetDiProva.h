#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/elements/ModelloTelaio.h"
#include "engine/planeframe/GenerazioneTelaioRet.h"
#include "engine/planeframe/TelaioRet.h"
#include "engine/shell/RecordComuni.h"
#include "support/EsecuzioneDiProva.h"

namespace enginetest {

// Small rectangular meshes for the tests of the mesh generator, mapping and
// printers, written as section tables.
using Sezioni = std::vector<std::vector<int>>;  // per storey 1..p, spans or column lines from 1

inline const engine::ModuliElastici kModuliRet{30000, 13500, 3e7, 1.35e7};

// Section types: 1 beam "R" 0.3 x 0.5, 2 column "R" 0.3 x 0.3, 3 null
// ("R,0,0"), 4 generic "G" A = 0.2, A/chi = 0.15, I = 0.0004.
inline elements::ModelloTelaio tipiSezioneRet() {
  EsecuzioneDiProva p("R,0.3,0.5,R,0.3,0.3,R,0,0,G,0.2,0.15,0.0004");
  elements::ModelloTelaio m;
  engine::LeggiSezioni(p.run, 4, m);
  return m;
}

// A mesh with the given sections and frame code: spans 5, 4, 4, ..., the
// cantilevers 1.5 and 1, storey 1 3.5 m high and the others 3.2 m, drawing
// numbers 11, 12, ...; rigid lengths 0.15 / 0.1 on the beams, 0.2 / 0.25 on
// the columns and 0.3 / 0.35 on the foundation segments (B 1.2, K 5).
inline engine::TelaioRet reticolo(int codice, const Sezioni& travi, const Sezioni& pilastri,
                                  const std::vector<int>& fondazione = {}) {
  const int p = static_cast<int>(pilastri.size());
  const int n = static_cast<int>(pilastri[0].size());
  engine::TelaioRet t = engine::dimensionaTelaioRet(n, p);
  const engine::CodiceTelaioRet c = engine::DecodificaCodiceTelaio(codice);
  t.ConTrattiRigidi = c.ConTrattiRigidi;
  t.TraveFondazione = c.TraveFondazione;
  for (int j = 1; j <= n; ++j) t.NumerazioneRitti(j) = 10 + j;
  for (int j = 1; j <= n - 1; ++j) t.Luci(j) = j == 1 ? 5 : 4;
  if (t.TraveFondazione == 1) {
    t.Luci(0) = 1.5;
    t.Luci(n) = 1;
  }
  for (int s = 1; s <= p; ++s) {
    t.AltezzePiani(s) = s == 1 ? 3.5 : 3.2;
    for (int j = 1; j <= n; ++j) {
      t.AltezzePilastri(j, s) = t.AltezzePiani(s);
      t.SezioniPilastri(j, s) = pilastri[static_cast<std::size_t>(s) - 1][static_cast<std::size_t>(j) - 1];
      t.TrattiRigidiPilastri(j, s, 1) = 0.2;
      t.TrattiRigidiPilastri(j, s, 2) = 0.25;
    }
    for (int j = 1; j <= n - 1; ++j) {
      t.SezioniTravi(j, s) = travi[static_cast<std::size_t>(s) - 1][static_cast<std::size_t>(j) - 1];
      t.TrattiRigidiTravi(j, s, 1) = 0.15;
      t.TrattiRigidiTravi(j, s, 2) = 0.1;
    }
  }
  for (std::size_t k = 0; k < fondazione.size(); ++k) {
    const int i = static_cast<int>(k);
    t.SezioniFondazione(i) = fondazione[k];
    t.BFondazione(i) = 1.2;
    t.KFondazione(i) = 5;
    t.TrattiRigidiFondazione(i, 1) = 0.3;
    t.TrattiRigidiFondazione(i, 2) = 0.35;
  }
  return t;
}

// A mesh with its generated model.
struct GeneratoRet {
  GeneratoRet(engine::TelaioRet telaio, bool DefEst) : t(std::move(telaio)) {
    engine::GeneraTelaioRet(t, DefEst, kModuliRet, m, piani);
  }

  engine::TelaioRet t;
  elements::ModelloTelaio m = tipiSezioneRet();
  numeric::IntTable piani;
};

}  // namespace enginetest
