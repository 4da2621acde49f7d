// The hand jobs where a member rests with no column under it
// (support/db/LavoriAMano.h), written as the frames window writes them,
// run by the engine and read against the building in space
// (support/db/ModelloEdificio.h): the floors' motions, the members around
// each such node, the ground's reactions, and no support above the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <Eigen/Dense>

#include "app/frames/ComposizioneTelai.h"
#include "app/frames/ControlloDati.h"
#include "app/frames/InputTelai.h"
#include "app/frames/RifiutoDati.h"
#include "app/job/Snapshot.h"
#include "support/CartellaProva.h"
#include "support/ConfigurazioneProva.h"
#include "support/EsempiGolden.h"
#include "support/MotoImpalcati.h"
#include "support/SforziPilastri.h"
#include "support/db/ConfrontoModello.h"
#include "support/db/LavoriAMano.h"
#include "support/db/ModelloEdificio.h"
#include "support/db/TempDatabase.h"

namespace {

using testsupport::AstaModello;
using testsupport::ModelloEdificio;
using testsupport::OpzioniModello;
using Righe = std::vector<std::string>;
using testsupport::testoFisso;

struct SenzaAvanzamento : frames::Avanzamento {
  void inizia(int) override {}
  void passo() override {}
  void chiudi() override {}
};

// A member as the report prints it: its moments at end 1 and end 2 (a
// beam sagging positive), its shears and, for a column, its axial force.
struct ValoriAsta {
  double momento1 = 0, momento2 = 0, taglio1 = 0, taglio2 = 0, assiale = 0;
};
// A beam (true) or a column, its plane, its storey, its ends' columns (a
// column's twice), as AstaModello names it.
using ChiaveAsta = std::tuple<bool, char, std::int64_t, std::int64_t, std::int64_t>;

// One run of the engine on a hand job, with the frames as written, in the
// report's order, for reading the report.
struct Corsa {
  std::string rifiuto;  // of the writer, or the engine's exit code and words
  Righe righe;
  std::vector<frames::MeshTelaio> telai;
  std::vector<double> quote;            // the levels' heights, from level 0
  std::vector<std::string> fuoriTerra;  // supports written above the ground
};

// A generic frame's block: its nodes (x along the frame, height, restraint)
// and its members' nodes, from 1.
struct FormaLetta {
  std::vector<std::tuple<double, double, std::string>> nodi;
  std::vector<std::pair<std::size_t, std::size_t>> aste;
};
FormaLetta formaGenerica(const frames::MeshTelaio& m, const frames::CatalogoSezioni& catalogo) {
  const Righe g = m.righeGeometria(catalogo);
  FormaLetta f;
  std::size_t nodi = 0, aste = 0, traversi = 0;
  std::sscanf(g.at(0).c_str(), "%zu,%zu,%zu", &nodi, &aste, &traversi);
  for (std::size_t i = 1; i <= nodi; ++i) {
    double x = 0, y = 0;
    char vincolo[8] = {};
    std::sscanf(g.at(i).c_str(), "%lf,%lf,%7s", &x, &y, vincolo);
    f.nodi.emplace_back(x, y, vincolo);
  }
  for (std::size_t i = 1 + nodi + traversi; i < 1 + nodi + traversi + aste; ++i) {
    std::size_t a = 0, b = 0;
    std::sscanf(g.at(i).c_str(), "T,%zu,%zu", &a, &b);
    f.aste.emplace_back(a, b);
  }
  return f;
}

// The column line of a frame at x along it, and the level at height y: none (0, -1) when none is there.
std::int64_t rittoIn(const frames::MeshTelaio& m, double x) {
  double ascissa = 0;
  for (std::size_t j = 0; j < m.ritti.size(); ++j) {
    if (std::abs(ascissa - x) < 0.005) return m.ritti[j];
    if (j < m.luci.size()) ascissa += m.luci[j];
  }
  return 0;
}
std::int64_t livelloA(const std::vector<double>& quote, double y) {
  for (std::size_t k = 0; k < quote.size(); ++k) {
    if (std::abs(quote[k] - y) < 0.005) return std::int64_t(k);
  }
  return -1;
}

// The rows of the table titled `titolo` in lines [inizio, fine): after its
// title, its blank line and heading lines, up to the line that is neither
// blank nor read by `leggi`.
template <typename Leggi>
void righeTabella(const Righe& r, const std::string& titolo, std::size_t inizio, std::size_t fine, Leggi leggi) {
  std::size_t i = testsupport::cercaRiga(r, titolo, inizio);
  if (i >= fine) return;
  for (i += 2; i < fine && !r[i].empty(); ++i) {
  }  // the heading
  for (; i < fine; ++i) {
    if (r[i].empty() || r[i].find("---") != std::string::npos) continue;
    if (!leggi(r[i])) return;
  }
}

const std::string kTrascurabili = "I valori delle caratteristiche della sollecitazione sono trascurabili";

// Member `a` (from 0) of a generic frame: a beam where its nodes stand level.
ChiaveAsta chiaveGenerica(const frames::MeshTelaio& m, const FormaLetta& forma, std::size_t a, char verso,
                          const std::vector<double>& quote) {
  const double x1 = std::get<0>(forma.nodi.at(forma.aste.at(a).first - 1));
  const double y1 = std::get<1>(forma.nodi.at(forma.aste[a].first - 1));
  const double x2 = std::get<0>(forma.nodi.at(forma.aste[a].second - 1));
  const double y2 = std::get<1>(forma.nodi.at(forma.aste[a].second - 1));
  return {y1 == y2, verso, livelloA(quote, std::max(y1, y2)), rittoIn(m, std::min(x1, x2)),
          rittoIn(m, std::max(x1, x2))};
}

// The members of a frame as written: a rectangular frame's spans with a
// beam and column lines with a column, level by level; a generic frame's members.
std::vector<ChiaveAsta> membri(const frames::MeshTelaio& m, const frames::CatalogoSezioni& catalogo, char verso,
                               const std::vector<double>& quote) {
  std::vector<ChiaveAsta> chiavi;
  if (m.generico) {
    const FormaLetta forma = formaGenerica(m, catalogo);
    for (std::size_t a = 0; a < forma.aste.size(); ++a) chiavi.push_back(chiaveGenerica(m, forma, a, verso, quote));
    return chiavi;
  }
  for (std::size_t i = 0; i < m.livelli.size(); ++i) {
    const frames::LivelloTelaio& l = m.livelli[i];
    const auto piano = std::int64_t(m.livelli.size() - i);
    for (std::size_t j = 0; j + 1 < m.ritti.size() && j < l.travi.size(); ++j) {
      if (catalogo.reale(l.travi[j])) chiavi.emplace_back(true, verso, piano, m.ritti[j], m.ritti[j + 1]);
    }
    for (std::size_t j = 0; j < m.ritti.size() && j < l.pilastri.size(); ++j) {
      if (catalogo.reale(l.pilastri[j])) chiavi.emplace_back(false, verso, piano, m.ritti[j], m.ritti[j]);
    }
  }
  return chiavi;
}

// Every member of the report under load scheme `schema`: a rectangular
// frame names its columns and spans by the job's column numbers; a
// generic frame numbers its members in the order it was written.
std::map<ChiaveAsta, ValoriAsta> asteRelazione(const Corsa& c, const frames::CatalogoSezioni& catalogo, int schema) {
  std::map<ChiaveAsta, ValoriAsta> aste;
  for (std::size_t k = 0; k < c.telai.size(); ++k) {
    const frames::MeshTelaio& m = c.telai[k];
    const char verso = m.direzione.at(0);
    const auto [inizio, fine] = testsupport::parteTelaio(c.righe, schema, k);
    // A frame whose every force rounds to nothing prints none.
    if (testsupport::cercaRiga(c.righe, kTrascurabili, inizio) < fine) {
      for (const ChiaveAsta& chiave : membri(m, catalogo, verso, c.quote)) aste[chiave] = {};
      continue;
    }
    if (!m.generico) {
      righeTabella(c.righe, "CARATTERISTICHE DI SOLLECITAZIONE NELLE TRAVI", inizio, fine,
                   [&](const std::string& riga) {
                     long long a = 0, b = 0, piano = 0;
                     ValoriAsta v;
                     if (std::sscanf(riga.c_str(), "%lld - %lld %lld %lf %lf %lf %lf", &a, &b, &piano, &v.momento1,
                                     &v.momento2, &v.taglio1, &v.taglio2) != 7) {
                       return false;
                     }
                     aste[{true, verso, piano, a, b}] = v;
                     return true;
                   });
      righeTabella(c.righe, testsupport::kTabellaPilastri, inizio, fine, [&](const std::string& riga) {
        long long p = 0, piano = 0;
        ValoriAsta v;
        if (std::sscanf(riga.c_str(), "%lld %lld %lf %lf %lf %lf", &p, &piano, &v.momento2, &v.momento1, &v.taglio1,
                        &v.assiale) != 6) {
          return false;
        }
        v.taglio2 = v.taglio1;
        aste[{false, verso, piano, p, p}] = v;
        return true;
      });
      continue;
    }
    const FormaLetta forma = formaGenerica(m, catalogo);
    const auto valori =
        testsupport::tabellaNumeri(c.righe, "CARATTERISTICHE DI SOLLECITAZIONE NELLE ASTE", inizio, fine);
    for (std::size_t a = 0; a < valori.size() && a < forma.aste.size(); ++a) {
      const std::vector<double>& riga = valori[a];  // asta, M1, M2, V1, V2, N1, N2
      ValoriAsta v{riga.at(1), riga.at(2), riga.at(3), riga.at(4), riga.at(5)};
      // A beam written from its right end, read from its left.
      if (std::get<0>(forma.nodi.at(forma.aste[a].first - 1)) > std::get<0>(forma.nodi.at(forma.aste[a].second - 1))) {
        v = {riga[2], riga[1], -riga[4], -riga[3], 0};
      }
      aste[chiaveGenerica(m, forma, a, verso, c.quote)] = v;
    }
  }
  return aste;
}

// The members `tocca` picks under every load scheme: their moments and
// shears at both ends, a column's axial force summed over its frames, as
// the building in space's within 2 % beyond the report's rounding (values
// under 0.2 % of the largest compared weigh as that).
template <typename Filtro>
void confrontaAste(const ModelloEdificio& m, const Corsa& c, const frames::CatalogoSezioni& catalogo, Filtro tocca) {
  for (int s = 1; s <= 3; ++s) {
    const std::map<ChiaveAsta, ValoriAsta> aste = asteRelazione(c, catalogo, s);
    const auto schema = std::size_t(s - 1);
    struct Voce {
      std::string nome;
      double modello, relazione;
    };
    std::vector<Voce> voci;
    for (const AstaModello& a : m.aste) {
      if (!tocca(a)) continue;
      const std::string nome = std::string(a.trave ? "trave " : "pilastro ") + a.verso + " del piano " +
                               std::to_string(a.piano) + " " + std::to_string(a.pil1) +
                               (a.trave ? "-" + std::to_string(a.pil2) : "");
      const auto it = aste.find({a.trave, a.verso, a.piano, a.pil1, a.pil2});
      if (it == aste.end()) {
        ADD_FAILURE() << "schema " << s << ": " << nome << " non è nella relazione";
        continue;
      }
      const testsupport::ForzeAsta& f = a.schemi[schema];
      voci.push_back({nome + ", momento 1", f.momento1, it->second.momento1});
      voci.push_back({nome + ", momento 2", f.momento2, it->second.momento2});
      voci.push_back({nome + ", taglio 1", f.taglio1, it->second.taglio1});
      voci.push_back({nome + ", taglio 2", f.taglio2, it->second.taglio2});
      const auto altro = aste.find({false, 'Y', a.piano, a.pil1, a.pil2});
      if (!a.trave && a.verso == 'X' && altro != aste.end()) {
        voci.push_back(
            {nome + ", sforzo normale", f.assiale.value_or(0), it->second.assiale + altro->second.assiale});
      }
    }
    double scala = 0;
    for (const Voce& v : voci) scala = std::max(scala, std::abs(v.modello));
    for (const Voce& v : voci) {
      EXPECT_LE(std::abs(v.relazione - v.modello), 0.02 * std::max(std::abs(v.modello), 0.1 * scala) + 0.005)
          << "schema " << s << ", " << v.nome << ": " << testoFisso(v.relazione, 2) << " nella relazione, "
          << testoFisso(v.modello, 3) << " nel modello";
    }
  }
}

class EdificiNelloSpazio : public ::testing::Test {
 protected:
  db::Database& db() { return tdb.db(); }

  // The job's input as the frames window writes it, run with /DE or /NDE;
  // with `nodiComuni` and /NC, as the window runs it with "Nodi comuni ai
  // telai" ticked; with `modale`, a modal case of every mode follows its
  // load cases (30 t on each floor, the earthquake along X); `altri`,
  // switches more.
  Corsa esegui(std::int64_t job, bool estensibili, bool nodiComuni = false, bool modale = false,
               const std::vector<std::string>& altri = {}) {
    Corsa c;
    const job::Snapshot dati = job::Snapshot::read(db(), job);
    const frames::TelaiComposti composti(dati);
    SenzaAvanzamento avanzamento;
    frames::InputTelai input;
    try {
      input = frames::componiInputTelai(composti, avanzamento);
    } catch (const frames::RifiutoDati& e) {
      c.rifiuto = std::string("rifiutato: ") + e.what();
      return c;
    }
    for (const std::string& nome : input.telai) {
      for (const frames::MeshTelaio& m : composti.telai()) {
        if (m.nome() == nome) c.telai.push_back(m);
      }
    }
    double z = 0;
    c.quote.push_back(0);
    for (const job::Piano& p : dati.piani) c.quote.push_back(z += p.Alt.value_or(0));
    for (const frames::MeshTelaio& m : c.telai) {
      if (!m.generico) continue;
      for (const auto& [x, y, vincolo] : formaGenerica(m, composti.catalogo()).nodi) {
        if (y > 0 && vincolo != "000")
          c.fuoriTerra.push_back(m.nome() + ": (" + testoFisso(x, 2) + ", " + testoFisso(y, 2) + ") " + vincolo);
      }
    }
    if (modale) {  // before the end-of-data line
      Righe caso = {std::to_string(3 * dati.piani.size()) + ",0"};
      for (std::size_t p = 0; p < dati.piani.size(); ++p) caso.push_back("4,4,30,3");
      caso.insert(caso.end(), {"X", "3,0.35,2,B"});
      input.righe.insert(input.righe.end() - 1, caso.begin(), caso.end());
    }
    { std::ofstream(cartella / "edif.inp", std::ios::binary) << frames::testoRighe(input.righe); }
    std::vector<std::string> argomenti = {estensibili ? "/DE" : "/NDE"};
    if (nodiComuni) argomenti.push_back("/NC");
    argomenti.insert(argomenti.end(), altri.begin(), altri.end());
    const Corsa q = quenzar(argomenti);
    c.rifiuto = q.rifiuto;
    c.righe = q.righe;
    return c;
  }

  // quenzar on edif.inp as it stands, with `argomenti` and /PROG=SPA, and
  // the settings file `ini` (none when empty): its report, or its exit code
  // and words.
  Corsa quenzar(const std::vector<std::string>& argomenti, const std::string& ini = {}) {
    Corsa c;
    std::filesystem::remove(cartella / "edif.out");
    std::vector<std::string> tutti = {QUENZAR_BIN, "/PROG=SPA", "/OUT=" + (cartella / "edif.out").string()};
    tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
    tutti.push_back((cartella / "edif.inp").string());
    const testsupport::ConfigurazioneProva configurazione;
    if (!ini.empty()) {
      std::filesystem::create_directory(configurazione.utente() / "brelvox");
      std::ofstream(configurazione.utente() / "brelvox" / "quenzar.ini") << ini;
    }
    testsupport::OpzioniProcesso opzioni;
    opzioni.cartella = cartella.percorso();
    const testsupport::EsitoProcesso u = testsupport::eseguiProcesso(tutti, opzioni);
    if (u.codice != 0) c.rifiuto = "il calcolo si ferma (" + std::to_string(u.codice) + "): " + u.err;
    if (std::filesystem::exists(cartella / "edif.out"))
      c.righe = testsupport::righeReport(enginetest::leggiFile(cartella / "edif.out"));
    return c;
  }

  // Each hand job under each setting asked (/DE, /NDE): its run and its model;
  // with `nodiComuni`, run with /NC against the model whose columns shorten
  // once.
  template <typename Giudica>
  void perOgniLavoro(Giudica giudica, const std::vector<bool>& impostazioni = {true, false}, bool nodiComuni = false) {
    for (const testsupport::LavoroAMano& l : testsupport::lavoriAMano()) {
      const std::int64_t job = l.crea(db());
      for (const bool estensibili : impostazioni) {
        SCOPED_TRACE(std::string(l.nome) + (estensibili ? ", /DE" : ", /NDE") + (nodiComuni ? " /NC" : ""));
        const ModelloEdificio m = testsupport::modelloEdificio(db(), job, {estensibili, false, nodiComuni});
        const Corsa c = esegui(job, estensibili, nodiComuni);
        if (!m.sta || !c.rifiuto.empty()) {
          ADD_FAILURE() << m.labile << c.rifiuto;
          continue;
        }
        const job::Snapshot dati = job::Snapshot::read(db(), job);
        giudica(m, c, frames::CatalogoSezioni(dati.sezioni));
      }
    }
  }

  testsupport::TempDatabase tdb;
  testsupport::CartellaProva cartella;
};

// The reading of the report against the model where they must agree: a
// full mesh, every member of every frame under every load scheme.
TEST_F(EdificiNelloSpazio, TheReportsMembersReadAsTheModelsOnAFullMesh) {
  const std::int64_t job = testsupport::grigliaAMano(db(), 3, 2, 2);
  db().exec("UPDATE Piano SET Xm = 4.6, Ym = 2.3 WHERE NumCantiere = ?1", {job});
  for (const bool estensibili : {true, false}) {
    SCOPED_TRACE(estensibili ? "/DE" : "/NDE");
    const ModelloEdificio m = testsupport::modelloEdificio(db(), job, {estensibili, false, false});
    ASSERT_TRUE(m.sta) << m.labile;
    const Corsa c = esegui(job, estensibili);
    ASSERT_EQ("", c.rifiuto);
    const frames::CatalogoSezioni catalogo(job::Snapshot::read(db(), job).sezioni);
    for (int s = 1; s <= 3; ++s) {
      const std::map<ChiaveAsta, ValoriAsta> aste = asteRelazione(c, catalogo, s);
      EXPECT_EQ(m.aste.size(), aste.size()) << "schema " << s;
      for (const AstaModello& a : m.aste) {
        const auto it = aste.find({a.trave, a.verso, a.piano, a.pil1, a.pil2});
        ASSERT_NE(aste.end(), it) << a.verso << " " << a.piano << " " << a.pil1 << "-" << a.pil2;
        const testsupport::ForzeAsta& f = a.schemi[std::size_t(s - 1)];
        for (const auto& [relazione, modello] :
             {std::pair{it->second.momento1, f.momento1}, std::pair{it->second.momento2, f.momento2},
              std::pair{it->second.taglio1, f.taglio1}, std::pair{it->second.taglio2, f.taglio2}}) {
          EXPECT_NEAR(modello, relazione, 0.0051)
              << "schema " << s << ", " << a.verso << " " << a.piano << " " << a.pil1 << "-" << a.pil2;
        }
        // A column's axial force summed over its frames, as the report's note asks.
        if (!a.trave && a.verso == 'X') {
          const double assiale = it->second.assiale + aste.at({false, 'Y', a.piano, a.pil1, a.pil2}).assiale;
          EXPECT_NEAR(f.assiale.value_or(0), assiale, 0.011) << "schema " << s << ", pilastro " << a.pil1;
        }
      }
    }
    EXPECT_NEAR(m.caricoTravi, -testsupport::caricoATerra(c.righe, 3).somma, 0.05);
    EXPECT_TRUE(c.fuoriTerra.empty());
  }
}

// ---- The frames share the vertical motion of a node with no column under it ----
// The floors and the members around such a node agree within 2 % with
// extensible columns and with inextensible ones, the generic frames that
// hold such a node keeping their members rigid along their axes then.

// No node above the ground is held: a column standing on beams puts its
// force into them.
TEST_F(EdificiNelloSpazio, EveryHandJobIsWrittenWithNoSupportAboveTheGround) {
  perOgniLavoro([](const ModelloEdificio&, const Corsa& c, const frames::CatalogoSezioni&) {
    for (const std::string& vincolo : c.fuoriTerra) ADD_FAILURE() << "vincolo sopra il suolo: " << vincolo;
  });
}

// Every floor's motion under every load scheme as the building in space's,
// within 2 % beyond the report's rounding.
TEST_F(EdificiNelloSpazio, EveryHandJobsFloorsMoveAsTheBuildingInSpace) {
  perOgniLavoro([](const ModelloEdificio& m, const Corsa& c, const frames::CatalogoSezioni&) {
    testsupport::Moti moti;
    for (int s = 1; s <= 3; ++s) moti[std::size_t(s - 1)] = testsupport::motoImpalcati(c.righe, s);
    for (const std::string& scarto : testsupport::confronta(m, moti).scarti) ADD_FAILURE() << scarto;
  });
}

// With "Nodi comuni ai telai" ticked as well (/DE /NC), every floor's motion
// and every member under every load scheme as the building in space whose
// columns shorten once, both directions sharing each one's vertical motion.
TEST_F(EdificiNelloSpazio, EveryHandJobTiedAtEveryCommonNodeIsTheBuildingInSpace) {
  perOgniLavoro(
      [](const ModelloEdificio& m, const Corsa& c, const frames::CatalogoSezioni& catalogo) {
        testsupport::Moti moti;
        for (int s = 1; s <= 3; ++s) moti[std::size_t(s - 1)] = testsupport::motoImpalcati(c.righe, s);
        for (const std::string& scarto : testsupport::confronta(m, moti).scarti) ADD_FAILURE() << scarto;
        confrontaAste(m, c, catalogo, [](const AstaModello&) { return true; });
      },
      {true}, true);
}

// Under load scheme 3 the ground gives back the beams' loads, all of them.
TEST_F(EdificiNelloSpazio, LoadScheme3sGroundReactionsAreTheBeamsLoads) {
  perOgniLavoro([](const ModelloEdificio& m, const Corsa& c, const frames::CatalogoSezioni&) {
    const testsupport::SforziPiano aTerra = testsupport::caricoATerra(c.righe, 3);
    EXPECT_NEAR(m.caricoTravi, -aTerra.somma, 0.005 * aTerra.pilastri + 0.01);
  });
}

// The pre-check names each node the building in space finds with no column
// under it, once, before the run.
TEST_F(EdificiNelloSpazio, ThePreCheckNamesEveryNodeWithNoColumn) {
  for (const testsupport::LavoroAMano& l : testsupport::lavoriAMano()) {
    SCOPED_TRACE(l.nome);
    const std::int64_t job = l.crea(db());
    const frames::TelaiComposti composti(job::Snapshot::read(db(), job));
    const ModelloEdificio m = testsupport::modelloEdificio(db(), job, {true, false, false});
    EXPECT_EQ(m.nodiSenzaPilastro.size(), frames::nodiCondivisi(composti).size());
  }
}

// The modal analysis holds with the shared nodes condensed out, massless:
// every mode of the building has a positive, finite period.
TEST_F(EdificiNelloSpazio, EveryHandJobsModesHavePositivePeriods) {
  for (const testsupport::LavoroAMano& l : testsupport::lavoriAMano()) {
    SCOPED_TRACE(l.nome);
    const std::int64_t job = l.crea(db());
    const Corsa c = esegui(job, true, false, true);
    ASSERT_EQ("", c.rifiuto);
    std::size_t modi = 0;
    for (const std::string& riga : c.righe) {
      double periodo = 0, omega2 = 0;
      if (std::sscanf(riga.c_str(), "T = %lf s omega2 = %lf", &periodo, &omega2) != 2) continue;
      ++modi;
      EXPECT_TRUE(std::isfinite(periodo) && periodo > 0 && omega2 > 0) << riga;
    }
    EXPECT_EQ(3 * c.quote.size() - 3, modi);
  }
}

namespace {

// The building's periods by the model (s), longest first: its floors'
// stiffness with every other unknown condensed out, and the floors' masses of
// the modal case EdificiNelloSpazio::esegui adds (30 t at (4, 4) with a
// radius of gyration of 3 m on every floor), each floor's motion taken at the
// plan's origin as the model's unknowns are.
std::vector<double> periodiModello(const ModelloEdificio& m) {
  const auto n = static_cast<Eigen::Index>(std::lround(std::sqrt(double(m.flessibilita.size()))));
  const Eigen::MatrixXd F =
      Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>(m.flessibilita.data(),
                                                                                               n, n);
  Eigen::MatrixXd K = F.inverse();
  K = (K + K.transpose()) / 2;
  const Eigen::Index piani = n / 3;
  const double massa = 30, x = 4, y = 4, rho = 3;
  Eigen::MatrixXd M = Eigen::MatrixXd::Zero(n, n);
  for (Eigen::Index k = 0; k < piani; ++k) {
    const Eigen::Index u = k, v = piani + k, r = 2 * piani + k;
    M(u, u) = M(v, v) = massa;
    M(r, r) = massa * (rho * rho + x * x + y * y);
    M(u, r) = M(r, u) = -massa * y;  // u at the mass is u - y rot
    M(v, r) = M(r, v) = massa * x;   // v at the mass is v + x rot
  }
  const Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> modi(K, M);
  std::vector<double> periodi;
  for (const double omega2 : modi.eigenvalues()) periodi.push_back(2 * M_PI / std::sqrt(omega2));
  std::ranges::sort(periodi, std::greater<>());
  return periodi;
}

// The report's periods (s), longest first, from each mode's omega2, which it
// prints to more digits than the period.
std::vector<double> periodiRelazione(const Righe& righe) {
  std::vector<double> periodi;
  for (const std::string& riga : righe) {
    double periodo = 0, omega2 = 0;
    if (std::sscanf(riga.c_str(), "T = %lf s omega2 = %lf", &periodo, &omega2) == 2)
      periodi.push_back(2 * M_PI / std::sqrt(omega2));
  }
  std::ranges::sort(periodi, std::greater<>());
  return periodi;
}

}  // namespace

// The modes with shared nodes, condensed out massless, are the building in
// space's: every period within 0.1 % of the model's, on a tower of 3 x 3
// columns and 12 storeys run with /NC, whose frames share every column node,
// and on a job whose column stands on beams, its input sharing that node.
// Held fixed instead, a shared node stiffens the building by percents.
TEST_F(EdificiNelloSpazio, TheModesWithSharedNodesAreTheBuildingInSpaces) {
  const std::int64_t torre = testsupport::grigliaAMano(db(), 3, 3, 12);
  std::int64_t suTravi = 0;
  for (const testsupport::LavoroAMano& l : testsupport::lavoriAMano())
    if (std::string(l.nome) == "pilastro sulle travi di una direzione") suTravi = l.crea(db());
  ASSERT_NE(0, suTravi);
  const struct {
    const char* nome;
    std::int64_t job;
    bool spaziale;  // run with /NC, against the model with every node moving vertically once
  } casi[] = {{"torre 3 x 3 di 12 piani con /NC", torre, true}, {"pilastro sulle travi", suTravi, false}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const ModelloEdificio m = testsupport::modelloEdificio(db(), c.job, {true, false, c.spaziale});
    ASSERT_TRUE(m.sta) << m.labile;
    const Corsa corsa =
        esegui(c.job, true, false, true, c.spaziale ? std::vector<std::string>{"/NC"} : std::vector<std::string>{});
    ASSERT_EQ("", corsa.rifiuto);
    const std::vector<double> attesi = periodiModello(m);
    const std::vector<double> letti = periodiRelazione(corsa.righe);
    ASSERT_EQ(attesi.size(), letti.size());
    for (std::size_t k = 0; k < attesi.size(); ++k)
      EXPECT_NEAR(letti[k], attesi[k], 0.001 * attesi[k]) << "modo " << k + 1;
  }
}

// The members through each node with no column under it and through the
// nodes of the columns standing on it (the beams ending there, the
// columns) under every load scheme: their moments and shears at both ends,
// a column's axial force summed over its frames, as the building in
// space's within 2 % beyond the report's rounding (values under 0.2 % of
// the largest compared weigh as that).
TEST_F(EdificiNelloSpazio, TheMembersAtEachNodeWithNoColumnAreTheBuildingInSpaces) {
  perOgniLavoro([](const ModelloEdificio& m, const Corsa& c, const frames::CatalogoSezioni& catalogo) {
    // Each such node, and the nodes of the columns standing on it: every hand job holds one.
    EXPECT_FALSE(m.nodiSenzaPilastro.empty());
    std::set<std::pair<std::int64_t, std::int64_t>> nodi;
    for (const testsupport::NodoSenzaPilastro& n : m.nodiSenzaPilastro) {
      std::int64_t livello = n.nodo.livello;
      nodi.insert({n.nodo.pilastro, livello});
      while (m.pilastro(n.nodo.pilastro, livello + 1, 'X')) nodi.insert({n.nodo.pilastro, ++livello});
    }
    auto tocca = [&](const AstaModello& a) {
      return a.trave ? nodi.count({a.pil1, a.piano}) || nodi.count({a.pil2, a.piano})
                     : nodi.count({a.pil1, a.piano - 1}) || nodi.count({a.pil1, a.piano});
    };
    confrontaAste(m, c, catalogo, tocca);
  });
}

}  // namespace

// ---- Every node common to two frames shares its vertical motion ----

namespace {

// Where the floors' sways and rotations under the seismic schemes leave the
// model's by more than `quota` of the scheme's largest value of that kind,
// beyond the report's last digit.
std::vector<std::string> fuoriDa(const ModelloEdificio& m, const Righe& r, double quota) {
  std::vector<std::string> scarti;
  for (int s = 1; s <= 2; ++s) {
    const std::vector<testsupport::MotoPiano> letti = testsupport::motoImpalcati(r, s);
    const std::vector<testsupport::MotoPiano>& attesi = m.moti[std::size_t(s - 1)];
    if (letti.size() != attesi.size()) {
      scarti.push_back("schema " + std::to_string(s) + ": " + std::to_string(letti.size()) + " piani letti");
      continue;
    }
    double vMax = 0, rMax = 0;
    for (const testsupport::MotoPiano& a : attesi) {
      vMax = std::max({vMax, std::abs(a.vx), std::abs(a.vy)});
      rMax = std::max(rMax, std::abs(a.rot));
    }
    for (std::size_t k = 0; k < attesi.size(); ++k) {
      const auto fuori = [&](const char* cosa, double letto, double atteso, double massimo) {
        if (std::abs(letto - atteso) > quota * massimo + 0.0005)
          scarti.push_back("schema " + std::to_string(s) + ", piano " + std::to_string(k + 1) + ", " + cosa + ": " +
                           testoFisso(letto) + " invece di " + testoFisso(atteso));
      };
      fuori("Vx", letti[k].vx, attesi[k].vx, vMax);
      fuori("Vy", letti[k].vy, attesi[k].vy, vMax);
      fuori("rotazione", letti[k].rot, attesi[k].rot, rMax);
    }
  }
  return scarti;
}

}  // namespace

// A regular tower whose floors turn (their masses off centre): with every
// common node shared, each column shortens once and the floors move as the
// building in space's within 0.5 %; without, they do not.
TEST_F(EdificiNelloSpazio, WithEveryCommonNodeSharedATurningTowerIsTheBuildingInSpace) {
  const std::int64_t job = testsupport::grigliaAMano(db(), 2, 2, 7);
  db().exec("UPDATE Piano SET Xm = 2.8, Ym = 1.4 WHERE NumCantiere = ?1", {job});
  const ModelloEdificio m = testsupport::modelloEdificio(db(), job, {true, false, true});
  ASSERT_TRUE(m.sta) << m.labile;
  const Corsa c = esegui(job, true, true);
  ASSERT_EQ("", c.rifiuto);
  for (const std::string& scarto : fuoriDa(m, c.righe, 0.005)) ADD_FAILURE() << scarto;
  EXPECT_NEAR(m.caricoTravi, -testsupport::caricoATerra(c.righe, 3).somma, 0.05);
  // The frames' own method leaves it: the test sees the difference.
  EXPECT_FALSE(fuoriDa(m, esegui(job, true).righe, 0.005).empty());
}

namespace {

// The notes' lines of "quenzar /NC", with /DE and with /NDE.
const std::string kNotaNodiComuni = "- con un solo spostamento verticale per nodo comune a piu' telai";
const Righe kNotaIgnorata = {"- ignorando l'opzione dei nodi comuni a piu' telai, che richiede",
                             "  la deformazione estensionale delle aste"};

// The report from its first results on, without the lines `senza`: its
// figures, whatever the input's section records, the place of its list of
// shared nodes and their numbers. Each row of a table of the shared nodes'
// forces is its frame, node and force, the rows in order.
Righe figure(const Righe& r, const Righe& senza) {
  Righe f;
  auto riga = std::ranges::find(r, std::string("RISULTATI"));
  while (riga != r.end()) {
    if (std::ranges::find(senza, *riga) == senza.end()) f.push_back(*riga);
    if (*riga++ != "FORZE VERTICALI NEI NODI COMUNI") continue;
    for (int intestazione = 0; intestazione < 3 && riga != r.end(); ++intestazione) f.push_back(*riga++);
    Righe forze;
    for (; riga != r.end() && riga->find_first_not_of(' ') != std::string::npos; ++riga) {
      std::istringstream campi(*riga);
      Righe parole{std::istream_iterator<std::string>(campi), std::istream_iterator<std::string>()};
      forze.push_back(parole.size() < 3 ? *riga : parole.end()[-3] + " " + parole.end()[-2] + " " + parole.back());
    }
    std::ranges::sort(forze);
    f.insert(f.end(), forze.begin(), forze.end());
  }
  return f;
}

}  // namespace

// The input written with "Nodi comuni ai telai" ticked, which is the input
// written with it clear, run every way: with /NC or NODICOMUNI=TRUE in
// quenzar.ini the figures of the tie, every floor, member and shared
// node's force, its notes saying so; with neither, those of the frames
// untied. The same input with its sections divided among the frames, as it
// carried the tie itself before, runs as it is without the switch and is
// refused with it, never tied twice. A tower whose floors turn, and hand
// jobs whose input already shares the nodes where a member rests with no
// column (merged with those found, none named twice).
TEST_F(EdificiNelloSpazio, TheInputWithTheBoxTickedRunsTiedOnceWhateverTheSettingsSay) {
  const std::int64_t torre = testsupport::grigliaAMano(db(), 2, 2, 7);
  db().exec("UPDATE Piano SET Xm = 2.8, Ym = 1.4 WHERE NumCantiere = ?1", {torre});
  std::vector<std::pair<std::string, std::int64_t>> lavori = {{"torre 2 x 2 di 7 piani", torre}};
  for (const testsupport::LavoroAMano& l : testsupport::lavoriAMano()) lavori.emplace_back(l.nome, l.crea(db()));
  for (const auto& [nome, job] : lavori) {
    SCOPED_TRACE(nome);
    const Corsa legato = esegui(job, true, true);
    ASSERT_EQ("", legato.rifiuto);
    const std::string scritto = enginetest::leggiFile(cartella / "edif.inp");
    const Corsa sciolto = esegui(job, true);
    ASSERT_EQ(scritto, enginetest::leggiFile(cartella / "edif.inp"));
    const Righe figureLegate = figure(legato.righe, {kNotaNodiComuni});
    ASSERT_FALSE(figureLegate.empty());
    EXPECT_EQ(3, std::ranges::count(legato.righe, kNotaNodiComuni));
    EXPECT_EQ(0, std::ranges::count(sciolto.righe, kNotaNodiComuni));
    if (nome == lavori.front().first) {
      EXPECT_NE(figureLegate, figure(sciolto.righe, {}));
    }

    // The same input with its column sections written divided, as it
    // carried the tie: the rectangle B x H as G, B H / 2, B H / 1.2, B H^3 / 12.
    std::string diviso;
    for (const std::string& riga : enginetest::righeTesto(scritto)) {
      double b = 0, h = 0;
      char resto = 0;
      if (std::sscanf(riga.c_str(), "R,%lf,%lf%c", &b, &h, &resto) == 2 && b * h > 0) {
        char g[96];
        std::snprintf(g, sizeof g, "G,%.9g,%.9g,%.9g", b * h / 2, b * h / 1.2, b * h * h * h / 12);
        diviso += std::string(g) + "\n";
      } else {
        diviso += riga + "\n";
      }
    }
    const struct {
      const char* come;
      std::string input;
      std::vector<std::string> argomenti;
      std::string ini;
      const Righe* attese;  // nullptr: refused
    } casi[] = {
        {"/NC", scritto, {"/DE", "/NC"}, "", &figureLegate},
        {"NODICOMUNI=TRUE", scritto, {"/DE"}, "NODICOMUNI=TRUE\n", &figureLegate},
        {"né l'uno né l'altro", scritto, {"/DE"}, "", nullptr},
        {"diviso, con /NC", diviso, {"/DE", "/NC"}, "", nullptr},
        {"diviso, con NODICOMUNI=TRUE", diviso, {"/DE"}, "NODICOMUNI=TRUE\n", nullptr},
    };
    for (const auto& caso : casi) {
      SCOPED_TRACE(caso.come);
      { std::ofstream(cartella / "edif.inp", std::ios::binary) << caso.input; }
      const Corsa c = quenzar(caso.argomenti, caso.ini);
      if (caso.input == scritto && caso.attese == nullptr) {
        ASSERT_EQ("", c.rifiuto);
        EXPECT_EQ(figure(sciolto.righe, {}), figure(c.righe, {}));
      } else if (caso.attese == nullptr) {
        EXPECT_NE(std::string::npos, c.rifiuto.find("ha l'area a taglio maggiore dell'area, come una sezione già "
                                                    "divisa tra i telai dei nodi comuni"))
            << c.rifiuto;
      } else {
        ASSERT_EQ("", c.rifiuto);
        EXPECT_EQ(*caso.attese, figure(c.righe, {kNotaNodiComuni}));
      }
    }
    // Divided, without the switch, it runs as it is.
    { std::ofstream(cartella / "edif.inp", std::ios::binary) << diviso; }
    const Corsa comeE = quenzar({"/DE"});
    EXPECT_EQ("", comeE.rifiuto);
    EXPECT_EQ(0, std::ranges::count(comeE.righe, kNotaNodiComuni));
  }
}

// A 7 x 7 building of 21 storeys tied at every common node: 1,029 shared
// nodes, numbered past 999, and no '+' in either table of them.
TEST_F(EdificiNelloSpazio, SharedNodesOfAnyNumberArePrintedWhole) {
  const std::int64_t job = testsupport::grigliaAMano(db(), 7, 7, 21);
  const Corsa c = esegui(job, true, true);
  ASSERT_EQ("", c.rifiuto);
  for (const char* titolo :
       {"NODI COMUNI A PIU' TELAI (spostamento verticale condiviso)", "FORZE VERTICALI NEI NODI COMUNI"}) {
    SCOPED_TRACE(titolo);
    auto riga = std::ranges::find(c.righe, std::string(titolo));
    ASSERT_NE(c.righe.end(), riga);
    riga += 4;
    std::size_t righe = 0;
    bool visto1029 = false;
    for (; riga != c.righe.end() && !riga->empty(); ++riga, ++righe) {
      EXPECT_EQ(std::string::npos, riga->find('+')) << *riga;
      visto1029 = visto1029 || riga->starts_with("  1029      ");
    }
    EXPECT_EQ(2u * 1029u, righe);
    EXPECT_TRUE(visto1029);
  }
}

// Columns that do not shorten leave no vertical motion to share: with /NDE
// the switch is ignored, and the notes say so.
TEST_F(EdificiNelloSpazio, TheSwitchOfEveryCommonNodeIsIgnoredWithInextensibleColumns) {
  const std::int64_t torre = testsupport::grigliaAMano(db(), 2, 2, 3);
  db().exec("UPDATE Piano SET Xm = 2.8, Ym = 1.4 WHERE NumCantiere = ?1", {torre});
  const Corsa senza = esegui(torre, false);
  const Corsa con = esegui(torre, false, false, false, {"/NC"});
  ASSERT_EQ("", con.rifiuto);
  EXPECT_EQ(3, std::ranges::count(con.righe, kNotaIgnorata[0]));
  EXPECT_EQ(figure(senza.righe, {}), figure(con.righe, kNotaIgnorata));
}
