// The reference model (support/db/ModelloEdificio.h) where a member rests
// with no column under it, checked on its own: its statics on the hand jobs
// (support/db/LavoriAMano.h), a case worked by hand, the figures of a
// separate computation in space.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/MotoImpalcati.h"
#include "support/db/LavoriAMano.h"
#include "support/db/ModelloEdificio.h"
#include "support/db/ProgettoEdificio.h"
#include "support/db/TempDatabase.h"

namespace {

using testsupport::AstaModello;
using testsupport::ModelloEdificio;
using testsupport::OpzioniModello;

const OpzioniModello kEstensibili{true, false, false};
const OpzioniModello kInestensibili{false, false, false};
const OpzioniModello kTaglio{true, true, false};
const OpzioniModello kNelloSpazio{true, false, true};

class ModelloNelloSpazio : public ::testing::Test {
 protected:
  db::Database& db() { return tdb.db(); }

  testsupport::TempDatabase tdb;
};

// Whatever the setting, the ground gives back every load: the floors'
// forces along X and Y, the beams' loads upward; nothing is held above it.
TEST_F(ModelloNelloSpazio, TheModelsGroundReactionsBalanceEveryLoadScheme) {
  for (const testsupport::LavoroAMano& l : testsupport::lavoriAMano()) {
    SCOPED_TRACE(l.nome);
    const std::int64_t job = l.crea(db());
    for (const OpzioniModello& o : {kEstensibili, kInestensibili, kTaglio, kNelloSpazio}) {
      SCOPED_TRACE(std::string(o.deformabilitaEstensionale ? "estensibili" : "inestensibili") +
                   (o.deformabilitaTaglio ? ", taglio" : "") + (o.spaziale ? ", nello spazio" : ""));
      const ModelloEdificio m = testsupport::modelloEdificio(db(), job, o);
      ASSERT_TRUE(m.sta) << m.labile;
      // Held by nothing but its members, each such node sags under the beams' loads.
      EXPECT_FALSE(m.nodiSenzaPilastro.empty());
      for (const testsupport::NodoSenzaPilastro& n : m.nodiSenzaPilastro) {
        EXPECT_LT(n.spostamentoVerticale[2], -0.1) << "nodo " << n.nodo.pilastro << " al livello " << n.nodo.livello;
      }
      double forze = 0;
      for (const double f : m.forzePiani) forze += f;
      ASSERT_GT(forze, 0);
      const double attesi[3][3] = {{-forze, 0, 0}, {0, -forze, 0}, {0, 0, m.caricoTravi}};
      for (std::size_t s = 0; s < 3; ++s) {
        double somma[3] = {0, 0, 0};
        for (const testsupport::ReazioneModello& r : m.reazioni[s]) {
          somma[0] += r.fx;
          somma[1] += r.fy;
          somma[2] += r.fz;
        }
        for (std::size_t i = 0; i < 3; ++i) {
          const double ammesso = 1e-6 * (forze + m.caricoTravi);
          EXPECT_NEAR(attesi[s][i], somma[i], ammesso) << "schema " << s + 1 << ", " << "xyz"[i];
        }
      }
    }
  }
}

// One storey on a 3 x 3 grid of 4 m bays with the middle column absent,
// inextensible columns, the X beams loaded and the Y beams not: the floor
// stays still (the building is symmetric about both middle lines), so each
// middle line's beam is one of 8 m between the columns' springs 4 E I / h,
// and the two beams cross at the middle node, sharing its deflection: the
// X beam hands the Y beam half its own deflection's worth of load.
TEST_F(ModelloNelloSpazio, TheModelGivesAHandWorkedCrossOfBeams) {
  const std::int64_t job = testsupport::grigliaAMano(db(), 3, 3, 1);
  testsupport::assente(db(), job, 5, 1, 1);
  db().exec("UPDATE Trave SET CaricoVert = 0 WHERE NumCantiere = ?1 AND Dir LIKE 'Y%'", {job});
  const ModelloEdificio m = testsupport::modelloEdificio(db(), job, kInestensibili);
  ASSERT_TRUE(m.sta) << m.labile;

  const double E = 3e7, h = 3, L = 8, q = 20;
  const double EIp = E * 0.4 * 0.4 * 0.4 * 0.4 / 12;
  const double EIt = E * 0.3 * 0.5 * 0.5 * 0.5 / 12;
  const double molla = 4 * EIp / h;
  // The part of a fixed end's moment the springs keep, under a load symmetric about the mid-span.
  const double r = molla / (molla + 2 * EIt / L);
  const double freccia = 5 * q * L * L * L * L / (384 * EIt) - r * q * L * L / 12 * L * L / (8 * EIt);
  // The mid-span's deflection under a unit load there, and what the Y beam takes.
  const double flessibilita = L * L * L / (48 * EIt) - r * L / 8 * L * L / (8 * EIt);
  const double F = freccia / (2 * flessibilita);
  const double incastro = r * (q * L * L / 12 - F * L / 8);  // the X beam's end moment, hogging
  const double reazione = (q * L - F) / 2;

  for (const testsupport::MotoPiano& moto : m.moti[2]) {
    EXPECT_NEAR(0, moto.vx, 1e-9);
    EXPECT_NEAR(0, moto.vy, 1e-9);
    EXPECT_NEAR(0, moto.rot, 1e-9);
  }
  ASSERT_EQ(1u, m.nodiSenzaPilastro.size());
  EXPECT_EQ((testsupport::NodoModello{5, 1}), m.nodiSenzaPilastro[0].nodo);
  EXPECT_NEAR(-1000 * freccia / 2, m.nodiSenzaPilastro[0].spostamentoVerticale[2], 1e-6);
  const AstaModello* x = m.trave(1, 4, 5);
  const AstaModello* y = m.trave(1, 2, 5);
  ASSERT_TRUE(x && y);
  EXPECT_EQ(4, x->pil1);
  EXPECT_EQ('X', x->verso);
  EXPECT_EQ('Y', y->verso);
  EXPECT_NEAR(-incastro, x->schemi[2].momento1, 1e-6);
  EXPECT_NEAR(-incastro + reazione * L / 2 - q * L * L / 8, x->schemi[2].momento2, 1e-6);
  EXPECT_NEAR(reazione, x->schemi[2].taglio1, 1e-6);
  EXPECT_NEAR(-F / 2, x->schemi[2].taglio2, 1e-6);
  EXPECT_NEAR(-r * F * L / 8, y->schemi[2].momento1, 1e-6);
  EXPECT_NEAR(F / 2, y->schemi[2].taglio1, 1e-6);
  EXPECT_NEAR(F / 2, y->schemi[2].taglio2, 1e-6);
  EXPECT_FALSE(x->schemi[2].assiale);
  // Column 4 carries the X beam's end and the Y beams' 1-4 and 4-7, unloaded.
  const AstaModello* p = m.pilastro(4, 1, 'X');
  ASSERT_TRUE(p && p->schemi[2].assiale);
  EXPECT_NEAR(-reazione, *p->schemi[2].assiale, 1e-6);
  EXPECT_NEAR(*p->schemi[2].assiale, *m.pilastro(4, 1, 'Y')->schemi[2].assiale, 1e-12);
  EXPECT_GT(F, 10);  // not a tie that carries nothing
}

// The column on the Y beams of the 3 x 3 job in space: the figures of a
// separate space-frame computation of the same job (one vertical motion per
// node, each column shortening once). The plane frames of each direction,
// each holding its columns, give the column less.
TEST_F(ModelloNelloSpazio, TheModelInSpaceGivesTheSeparateComputationsFigures) {
  const std::int64_t job = testsupport::lavoriAMano()[2].crea(db());
  const ModelloEdificio spazio = testsupport::modelloEdificio(db(), job, kNelloSpazio);
  ASSERT_TRUE(spazio.sta) << spazio.labile;
  const AstaModello* trave = spazio.trave(2, 4, 5);
  const AstaModello* pilastro = spazio.pilastro(5, 2, 'X');
  ASSERT_TRUE(trave && pilastro);
  EXPECT_NEAR(-102.68, trave->schemi[2].momento1, 0.005);
  EXPECT_NEAR(83.38, trave->schemi[2].taglio1, 0.005);
  EXPECT_NEAR(-7.90, pilastro->schemi[2].assiale.value_or(0), 0.005);
  const ModelloEdificio telai = testsupport::modelloEdificio(db(), job, kEstensibili);
  EXPECT_NEAR(-5.52, telai.pilastro(5, 2, 'X')->schemi[2].assiale.value_or(0), 0.005);
}

}  // namespace
