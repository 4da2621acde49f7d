// Buildings made as a user makes them: the wizard's generator and save, then
// the editors' writes (floor data, loads, members made absent, a column line
// deleted). Every one is either refused before the run, by the pre-check or
// the writer, in words that name what to change, or analysed by the engine:
// then the columns of each frame carry its beam loads storey by storey. No
// run fails on a singular system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/db/NumberText.h"
#include "app/frames/ControlloDati.h"
#include "app/frames/InputTelai.h"
#include "app/frames/ComposizioneTelai.h"
#include "app/job/Reads.h"
#include "app/job/Snapshot.h"
#include "app/job/Writes.h"
#include "app/wizard/DatiStrutt.h"
#include "app/wizard/Generazione.h"
#include "support/CartellaProva.h"
#include "support/EsempiGolden.h"
#include "support/SforziPilastri.h"
#include "support/db/ProgettoEdificio.h"
#include "support/db/TempDatabase.h"

namespace {

namespace fs = std::filesystem;
using Righe = std::vector<std::string>;

struct SenzaAvanzamento : frames::Avanzamento {
  void inizia(int) override {}
  void passo() override {}
  void chiudi() override {}
};

// The wizard's buildings and the editors' presence writes.
using testsupport::assente;
using testsupport::Numerazione;
using testsupport::Progetto;
using testsupport::traviAssenti;

// One frame alone as a rectangular-mesh plane frame: its block and its beam
// loads, the sections of the job's catalogue.
std::string filePlovet(const frames::MeshTelaio& m, const frames::CatalogoSezioni& catalogo, double modulo) {
  const Righe g = m.righeGeometria(catalogo);
  std::string t = "PLOVET," + m.nome() + "\n";
  t += std::to_string(m.ritti.size()) + "," + std::to_string(m.livelli.size()) + "," +
       std::to_string(catalogo.nulla()) + ",0\n";
  for (std::size_t i = 1; i <= 3; ++i) t += g[i] + "\n";
  t += "SISTINT\n" + db::pointForm(modulo) + "\n";
  for (const auto& s : catalogo.sezioni()) t += "R," + db::pointForm(s.base) + "," + db::pointForm(s.altezza) + "\n";
  t += "R,0,0\n" + g[4] + "\n" + g[5] + "\n";
  for (const std::string& riga : m.righeCarichi(catalogo)) t += riga + "\n";
  return t;
}

// The frame (numero, direzione) of the job as the input writes it; none when not written.
std::optional<frames::MeshTelaio> scritto(const job::Snapshot& dati, int numero, const std::string& direzione) {
  const frames::TelaiComposti composti(dati);
  for (const frames::MeshTelaio& m : composti.telai()) {
    if (m.numTelaio == std::int64_t(numero) && m.direzione == direzione) return m;
  }
  return std::nullopt;
}

// The vertical load on each level of a frame, from the bottom: its present
// beams' loads times their spans, downward negative.
std::vector<double> carichiLivelli(const frames::MeshTelaio& m, const frames::CatalogoSezioni& catalogo) {
  std::vector<double> carichi;
  for (auto l = m.livelli.rbegin(); l != m.livelli.rend(); ++l) {
    double somma = 0;
    for (std::size_t j = 0; j < l->travi.size(); ++j) {
      if (catalogo.reale(l->travi[j])) somma -= l->carichi[j].value_or(0) * m.luci[j];
    }
    carichi.push_back(somma);
  }
  return carichi;
}

// A frame's columns in a scheme, per level from the bottom: their shears
// (`taglio`) or axial forces summed. A rectangular frame prints them in its
// column table; a generic one in its member table, the columns after the
// beams, level by level.
testsupport::SforziPerPiano pilastriTelaio(const frames::MeshTelaio& m, const frames::CatalogoSezioni& catalogo,
                                           const Righe& r, std::pair<std::size_t, std::size_t> parte, bool taglio) {
  if (!m.generico) {
    const std::size_t titolo = testsupport::cercaRiga(r, testsupport::kTabellaPilastri, parte.first);
    return titolo < parte.second ? testsupport::sforziPilastri(r, titolo, taglio ? 2 : 3) : testsupport::SforziPerPiano{};
  }
  // None when every force is negligible.
  const auto aste = testsupport::tabellaNumeri(r, "CARATTERISTICHE DI SOLLECITAZIONE NELLE ASTE", parte.first, parte.second);
  if (aste.empty()) return {};
  std::size_t a = 0;
  for (const frames::LivelloTelaio& l : m.livelli) a += std::count_if(l.travi.begin(), l.travi.end(), [&](int n) { return catalogo.reale(n); });
  testsupport::SforziPerPiano sforzi;
  const std::size_t p = m.livelli.size();
  for (std::size_t i = 1; i <= p; ++i) {
    for (int n : m.livelli[p - i].pilastri) {
      if (!catalogo.reale(n)) continue;
      EXPECT_LT(a, aste.size()) << m.nome();
      if (a >= aste.size() || aste[a].size() < 7) return sforzi;
      sforzi[int(i)].somma += aste[a][taglio ? 3 : 5];  // asta, M1, M2, V1, V2, N1, N2
      ++sforzi[int(i)].pilastri;
      ++a;
    }
  }
  return sforzi;
}

class EdificiGenerati : public ::testing::TestWithParam<unsigned> {
 protected:
  db::Database& db() { return tdb.db(); }

  // What happened to the job: refused (with the words), or run under both
  // settings: "pre-check", "writer", or per setting "ok" or "stop", after a
  // blank ("stop" by the engine, or before the run by the application).
  std::string verifica(std::int64_t job, const std::string& descrizione) {
    std::string esito;
    SCOPED_TRACE(descrizione);
    const job::Snapshot dati = job::Snapshot::read(db(), job);
    const std::vector<frames::Instabilita> rifiuti = frames::instabilita(frames::TelaiComposti(dati));
    if (!rifiuti.empty()) {
      for (const frames::Instabilita& r : rifiuti) {
        EXPECT_GE(r.piano, 1);
        EXPECT_LE(r.piano, std::int64_t(dati.piani.size()));
        EXPECT_FALSE(r.messaggio.empty());
      }
      // Refused only what the engine could not solve, or a column with
      // nothing under it: the run would go on with it hanging.
      const bool sulVuoto = std::all_of(rifiuti.begin(), rifiuti.end(), [](const frames::Instabilita& r) {
        return r.messaggio.ends_with("poggia sul vuoto: non ha pilastro sotto né travi che lo reggano");
      });
      if (sulVuoto) return "pre-check";
      SenzaAvanzamento avanzamento;
      try {
        const frames::InputTelai input = frames::componiInputTelai(frames::TelaiComposti(dati), avanzamento);
        { std::ofstream(cartella / "edif.inp", std::ios::binary) << frames::testoRighe(input.righe); }
        const enginetest::UscitaQuenzar u = enginetest::eseguiQuenzar(
            cartella.percorso(),
            {"/PROG=SPA", "/DE", "/OUT=" + (cartella / "edif.out").string(), (cartella / "edif.inp").string()});
        // A system singular but for rounding runs to floor motions past any print; one whose frames
        // float on the nodes they share stops there by name.
        const bool fuoriScala =
            u.codice == 0 && enginetest::leggiFile(cartella / "edif.out").find("++++++++") != std::string::npos;
        const bool labile = u.codice == 1 && u.err.find("nei nodi comuni sono labili") != std::string::npos;
        EXPECT_TRUE(u.codice == 2 || fuoriScala || labile) << rifiuti[0].messaggio << "\nexit " << u.codice << " " << u.err;
      } catch (const frames::RifiutoDati&) {
      }
      return "pre-check";
    }
    SenzaAvanzamento avanzamento;
    frames::InputTelai input;
    try {
      input = frames::componiInputTelai(frames::TelaiComposti(dati), avanzamento);
    } catch (const frames::RifiutoDati& e) {
      ADD_FAILURE() << "the writer refuses what the pre-check passed: " << e.what();
      return "writer";
    }
    const std::string testo = frames::testoRighe(input.righe);
    SCOPED_TRACE(testo);
    const fs::path file = cartella / "edif.inp";
    const fs::path report = cartella / "edif.out";
    { std::ofstream(file, std::ios::binary) << testo; }

    // The frames as written (generic where they share a node), for their loads.
    const frames::TelaiComposti composti(dati);
    const frames::CatalogoSezioni& catalogo = composti.catalogo();
    const std::vector<frames::MeshTelaio>& meshes = composti.telai();

    for (const char* interruttore : {"/DE", "/NDE"}) {
      SCOPED_TRACE(interruttore);
      const bool rigido = std::string(interruttore) == "/NDE";
      // Each rectangular frame alone as a plane frame: its columns carry its
      // beam loads, or, with inextensible columns, the engine stops where the
      // application says. (A generic frame holds its floors' links only
      // through the other frames.)
      bool fermaIlMotore = false;
      for (const frames::MeshTelaio& m : meshes) {
        if (m.generico) continue;
        SCOPED_TRACE(m.nome());
        { std::ofstream(cartella / "telaio.inp", std::ios::binary) << filePlovet(m, catalogo, 30000); }
        const enginetest::UscitaQuenzar u = enginetest::eseguiQuenzar(
            cartella.percorso(), {"/PROG=RET", interruttore, "/OUT=" + (cartella / "telaio.out").string(),
                                  (cartella / "telaio.inp").string()});
        if (rigido && frames::fermataInestensibile(m, catalogo)) {
          EXPECT_EQ(1, u.codice) << u.err;
          fermaIlMotore = true;
          continue;
        }
        EXPECT_EQ(0, u.codice) << u.err;
        const Righe r = testsupport::righeReport(enginetest::leggiFile(cartella / "telaio.out"));
        const std::size_t titolo = testsupport::cercaRiga(r, testsupport::kTabellaPilastri);
        testsupport::verificaEquilibrio(
            titolo < r.size() ? testsupport::sforziPilastri(r, titolo) : testsupport::SforziPerPiano{},
            carichiLivelli(m, catalogo), m.nome());
      }
      // With inextensible columns the application refuses, before the run,
      // what the engine would stop on, and a column resting on a beam.
      if (rigido && frames::fermataInestensibile(frames::TelaiComposti(dati))) {
        if (fermaIlMotore) {
          const enginetest::UscitaQuenzar u = enginetest::eseguiQuenzar(
              cartella.percorso(), {"/PROG=SPA", interruttore, "/OUT=" + report.string(), file.string()});
          EXPECT_EQ(1, u.codice) << u.err;
          EXPECT_NE(std::string::npos, u.err.find("tipo di sezione non ammissibile")) << u.err;
        }
        esito += " stop";
        continue;
      }
      const enginetest::UscitaQuenzar u = enginetest::eseguiQuenzar(
          cartella.percorso(), {"/PROG=SPA", interruttore, "/OUT=" + report.string(), file.string()});
      EXPECT_EQ(0, u.codice) << u.err;
      if (u.codice != 0) return esito + " exit " + std::to_string(u.codice);
      esito += " ok";
      const Righe r = testsupport::righeReport(enginetest::leggiFile(report));
      // The beam loads (scheme 3) go down each frame's columns; a frame
      // sharing nodes with others also gives or takes there the force the
      // report's table of shared nodes says: the actions on its restraints
      // are its loads and those forces. All the frames together take every
      // load to the ground.
      const std::size_t inizio3 = testsupport::parteTelaio(r, 3, 0).first;
      const auto condivise = testsupport::tabellaNumeri(r, "FORZE VERTICALI NEI NODI COMUNI", inizio3,
                                                        testsupport::cercaRiga(r, "Il calcolo e' stato eseguito :", inizio3));
      double totale = 0;
      for (std::size_t k = 0; k < meshes.size(); ++k) {
        const auto parte = testsupport::parteTelaio(r, 3, k);
        EXPECT_LT(parte.first, r.size()) << meshes[k].nome();
        const std::vector<double> carichi = carichiLivelli(meshes[k], catalogo);
        totale += std::accumulate(carichi.begin(), carichi.end(), 0.0);
        const bool appoggiato = std::any_of(meshes[k].livelli.begin(), meshes[k].livelli.end(), [](const auto& l) {
          return std::find(l.appoggiati.begin(), l.appoggiati.end(), true) != l.appoggiati.end();
        });
        if (!appoggiato && meshes[k].comuni.empty()) {
          testsupport::verificaEquilibrio(pilastriTelaio(meshes[k], catalogo, r, parte, false), carichi, meshes[k].nome());
          continue;
        }
        double ricevute = 0;
        int forze = 0;
        for (const auto& c : condivise) {
          if (c.size() < 3 || c[c.size() - 3] != double(k + 1)) continue;
          ricevute += c.back();
          ++forze;
        }
        EXPECT_EQ(forze, int(meshes[k].comuni.size())) << meshes[k].nome();
        const auto vincoli = testsupport::tabellaNumeri(r, "AZIONI SUI VINCOLI ESTERNI", parte.first, parte.second);
        double reazioni = 0;
        for (const auto& v : vincoli) reazioni += v.at(2);
        EXPECT_NEAR(reazioni, std::accumulate(carichi.begin(), carichi.end(), 0.0) + ricevute,
                    0.005 * double(vincoli.size() + std::size_t(forze)) + 0.002)
            << meshes[k].nome();
      }
      const testsupport::SforziPiano aTerra = testsupport::caricoATerra(r, 3);
      EXPECT_NEAR(aTerra.somma, totale, 0.005 * aTerra.pilastri + 0.002);
      // The floor forces along X (scheme 1) and Y (scheme 2): at each storey
      // the shears of the columns of the frames along that direction add up
      // to the forces of the floors above it. A frame's level stands for the
      // storeys it reaches down over.
      for (const auto& [schema, asse] : {std::pair{1, "X"}, std::pair{2, "Y"}}) {
        for (std::size_t piano = 1; piano <= dati.piani.size(); ++piano) {
          double taglio = 0;
          int pilastri = 0;
          for (std::size_t k = 0; k < meshes.size(); ++k) {
            if (meshes[k].direzione != asse) continue;
            const auto& livelli = meshes[k].livelli;  // from the top
            for (std::size_t i = livelli.size(); i-- > 0;) {
              if (livelli[i].piano < std::int64_t(piano)) continue;
              const testsupport::SforziPiano s =
                  pilastriTelaio(meshes[k], catalogo, r, testsupport::parteTelaio(r, schema, k), true)[int(livelli.size() - i)];
              taglio += s.somma;
              pilastri += s.pilastri;
              break;
            }
          }
          double forze = 0;
          for (std::size_t sopra = piano; sopra <= input.forze.size(); ++sopra) forze += input.forze[sopra - 1];
          EXPECT_NEAR(std::abs(taglio), forze, 0.005 * pilastri + 0.002) << asse << ", piano " << piano;
        }
      }
    }
    return esito;
  }

  testsupport::TempDatabase tdb;
  testsupport::CartellaProva cartella;
};

TEST_P(EdificiGenerati, OgniEdificioSiCalcolaInEquilibrioOSiRifiutaPerNome) {
  std::mt19937 g(GetParam());
  const auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
  const auto talvolta = [&] { return tra(0, 2) == 0; };
  const double luci[] = {3, 4, 4.5, 5, 6.25};
  Progetto p;
  p.nX = tra(2, 5);
  p.nY = tra(2, 3);
  p.x = {0};
  p.y = {0};
  for (int c = 1; c < p.nX; ++c) p.x.push_back(p.x.back() + luci[tra(0, 4)]);
  for (int r = 1; r < p.nY; ++r) p.y.push_back(p.y.back() + luci[tra(0, 4)]);
  p.altezze.clear();
  for (int s = tra(1, 3); s > 0; --s) p.altezze.push_back(tra(0, 1) ? 3 : 3.5);
  p.numerazione = Numerazione(tra(0, 2));
  p.semeNumeri = GetParam();
  const auto N = std::int64_t(p.altezze.size());
  const std::int64_t job = p.salva(db());

  std::string descrizione = std::to_string(p.nX) + " x " + std::to_string(p.nY) + ", " + std::to_string(N) +
                            " piani, numerazione " + std::to_string(int(p.numerazione));
  if (N >= 2 && talvolta()) {  // the front row stops at a storey
    const std::int64_t da = tra(2, int(N));
    for (int c = 0; c < p.nX; ++c) {
      assente(db(), job, p.pilastro(p.nY, c), da, N);
      traviAssenti(db(), job, p.pilastro(p.nY, c), da, N);
    }
    descrizione += ", arretramento dal piano " + std::to_string(da);
  }
  if (talvolta()) {  // an opening: one beam taken away
    const std::int64_t piano = tra(1, int(N));
    db().exec(
        "UPDATE Trave SET Presente = 'NO' WHERE ID = (SELECT ID FROM Trave WHERE NumCantiere = ?1 AND Piano = ?2 "
        "ORDER BY ID LIMIT 1 OFFSET ?3)",
        {job, piano, std::int64_t(tra(0, 3))});
    descrizione += ", apertura al piano " + std::to_string(piano);
  }
  if (N >= 2 && talvolta()) {  // pilotis: a column missing on storey 1 only
    const std::int64_t c = p.pilastro(tra(1, p.nY), tra(0, p.nX - 1));
    assente(db(), job, c, 1, 1);
    descrizione += ", pilotis " + std::to_string(c);
  }
  if (N >= 2 && talvolta()) {  // a double-height storey in one frame: its beams removed
    const std::int64_t piano = tra(1, int(N) - 1);
    const int r = tra(1, p.nY);
    for (int c = 0; c + 1 < p.nX; ++c) {
      db().exec(
          "UPDATE Trave SET Presente = 'NO' WHERE NumCantiere = ?1 AND Piano = ?2 AND NumPil1 = ?3 AND NumPil2 = ?4",
          {job, piano, p.pilastro(r, c), p.pilastro(r, c + 1)});
    }
    descrizione += ", doppia altezza al piano " + std::to_string(piano);
  }
  if (N >= 2 && tra(0, 5) == 0) {  // a storey without beams along Y: no frame along Y holds its floor
    const std::int64_t piano = tra(1, int(N) - 1);
    for (int c = 0; c < p.nX; ++c) {
      for (int r = 1; r < p.nY; ++r) {
        db().exec("UPDATE Trave SET Presente = 'NO' WHERE NumCantiere = ?1 AND Piano = ?2 AND NumPil1 = ?3 AND "
                  "NumPil2 = ?4",
                  {job, piano, p.pilastro(r + 1, c), p.pilastro(r, c)});
      }
    }
    descrizione += ", senza travi in Y al piano " + std::to_string(piano);
  }
  if (talvolta()) {  // a corner cut on every storey
    const std::int64_t c = p.pilastro(tra(0, 1) ? 1 : p.nY, tra(0, 1) ? 0 : p.nX - 1);
    assente(db(), job, c, 1, N);
    traviAssenti(db(), job, c, 1, N);
    descrizione += ", angolo " + std::to_string(c);
  }
  if (talvolta()) {  // a column line deleted
    const std::int64_t c = tra(1, p.nX * p.nY);
    job::deleteColumnAndRenumber(db(), job, c);
    descrizione += ", cancellato " + std::to_string(c);
  }
  verifica(job, descrizione);
}

INSTANTIATE_TEST_SUITE_P(Semi, EdificiGenerati, ::testing::Range(1u, 61u));

// A numbering typed top row first: the frames along Y run from the higher
// number to the lower, and are written along their spans all the same.
TEST_F(EdificiGenerati, ANumberingTypedFromTheTopIsAnalysed) {
  Progetto p;
  p.altezze = {3, 3.5};
  p.numerazione = Numerazione::DallAlto;  // 1 2 / 3 4
  const std::int64_t job = p.salva(db());
  EXPECT_EQ(" ok ok", verifica(job, "1 2 / 3 4"));
  const job::Snapshot dati = job::Snapshot::read(db(), job);
  SenzaAvanzamento a;
  const Righe r = frames::componiInputTelai(frames::TelaiComposti(dati), a).righe;
  // The first frame along Y stands at column 3 (0, 0) and runs to column 1.
  EXPECT_NE(r.end(), std::find(r.begin(), r.end(), "R,0,0,Y"));
  EXPECT_NE(r.end(), std::find(r.begin(), r.end(), "3,1"));
}

// The front row of columns and its beams absent from storey 2 up: the
// frames across the setback get storey 2 as a level of null beams.
TEST_F(EdificiGenerati, ASetbackIsAnalysedAndBalanced) {
  Progetto p;
  p.altezze = {3, 3, 3};
  const std::int64_t job = p.salva(db());
  for (std::int64_t c : {1, 2}) {
    assente(db(), job, c, 2, 3);
    traviAssenti(db(), job, c, 2, 3);
  }
  EXPECT_EQ(" ok ok", verifica(job, "arretramento"));
  const job::Snapshot dati = job::Snapshot::read(db(), job);
  const frames::CatalogoSezioni catalogo(dati.sezioni);
  const Righe y1 = scritto(dati, 1, "Y")->righeGeometria(catalogo);
  EXPECT_EQ("2,3,0", y1[0]);
  EXPECT_EQ("13,13,2", y1[4]);
  EXPECT_EQ("1,2,3", y1[6]);
}

// Frame 1 along X (columns 1 and 2) has beams on storey 1 only; column 1
// stands again on storey 3 over a gap on storey 2, on the beam 1-3 along
// Y; column 2 stops at storey 1. In the frame along X column 1 of storey 3
// rests there, free to turn, and shares the beam's vertical motion: the frame
// is written node by node, and runs with inextensible columns too.
TEST_F(EdificiGenerati, AColumnStandingAgainOnABeamOfTheOtherDirectionRestsOnIt) {
  Progetto p;
  p.altezze = {3, 3, 3};
  const std::int64_t job = p.salva(db());
  db().exec("UPDATE Trave SET Presente = 'NO' WHERE Piano > 1 AND NumPil1 = 1 AND NumPil2 = 2");
  assente(db(), job, 1, 2, 2);
  assente(db(), job, 2, 2, 3);
  traviAssenti(db(), job, 2, 2, 3);
  const job::Snapshot dati = job::Snapshot::read(db(), job);
  const frames::CatalogoSezioni catalogo(dati.sezioni);
  // Feet, storey-1 nodes, the rest on the beam, the top; the beam 1-2, the columns; a floor link per storey.
  EXPECT_EQ(Righe({"6,4,3,0", "0,0,111", "5,0,111", "0,3,000", "5,3,000", "0,6,000", "0,9,000", "3,4,0", "5,0",
                   "6,0", "T,3,4,2", "T,1,3,8", "T,2,4,8", "T,5,6,8", "1,2,3"}),
            scritto(dati, 1, "X")->righeGeometria(catalogo));
  EXPECT_EQ(" ok ok", verifica(job, "pilastro sulla trave 1-3"));
  // The pre-check names the node, its storey and the frames that share it.
  EXPECT_EQ((std::vector<frames::Avviso>{{2, "Il pilastro 1 sopra il piano 2 poggia su travi senza pilastro sotto: il "
                                             "telaio 1 in direzione X e il telaio 1 in direzione Y ne condividono lo "
                                             "spostamento verticale"}}),
            frames::nodiCondivisi(frames::TelaiComposti(dati)));
}

// Column deletions. A corner leaves frames without spans, which are left
// out, and columns in no frame of a direction, written as frames of their
// own. A column inside a row breaks its frame in two runs, each written as
// a frame; a run of one column is a frame of its own. Every column is in one
// frame of each direction on every storey.
TEST_F(EdificiGenerati, DeletedColumnsAreAnalysed) {
  auto unaVoltaPerDirezione = [&](std::int64_t job) {
    const job::Snapshot dati = job::Snapshot::read(db(), job);
    const frames::CatalogoSezioni catalogo(dati.sezioni);
    const auto meshes = frames::telaiDaScrivere({dati, catalogo});
    for (const job::Pilastro& c : dati.pilastri) {
      for (const std::string direzione : {"X", "Y"}) {
        EXPECT_EQ(1, std::count_if(meshes.begin(), meshes.end(), [&](const frames::MeshTelaio& m) {
                    return m.direzione == direzione &&
                           std::find(m.ritti.begin(), m.ritti.end(), *c.NumPilastro) != m.ritti.end();
                  })) << "pilastro " << *c.NumPilastro << " in " << direzione;
      }
    }
  };
  Progetto angolo;
  angolo.nX = 3;
  angolo.x = {0, 4, 8};
  angolo.altezze = {3, 3};
  std::int64_t job = angolo.salva(db());
  job::deleteColumnAndRenumber(db(), job, 3);
  EXPECT_EQ(" ok ok", verifica(job, "angolo di 3 x 2"));

  // The edge of a 4 x 3 grid: its second column of the front row (x 4) leaves the first in no frame along X.
  Progetto bordo;
  bordo.nX = 4;
  bordo.nY = 3;
  bordo.x = {0, 4, 8, 12};
  bordo.y = {0, 5, 10};
  bordo.altezze = {3, 3};
  job = bordo.salva(db());
  job::deleteColumnAndRenumber(db(), job, bordo.pilastro(3, 1));
  EXPECT_EQ(" ok ok", verifica(job, "bordo di 4 x 3"));
  unaVoltaPerDirezione(job);

  // A row of five broken at its middle column: frame 1 along X is two runs.
  Progetto fila;
  fila.nX = 5;
  fila.x = {0, 4, 8, 12, 16};
  job = fila.salva(db());
  job::deleteColumnAndRenumber(db(), job, 3);
  EXPECT_EQ(" ok ok", verifica(job, "fila di 5 interrotta"));
  unaVoltaPerDirezione(job);
  {
    const job::Snapshot dati = job::Snapshot::read(db(), job);
    SenzaAvanzamento a;
    const Righe r = frames::componiInputTelai(frames::TelaiComposti(dati), a).righe;
    ASSERT_GT(r.size(), 4u);
    EXPECT_EQ(Righe({"R,0,0,X", "R,12,0,X", "R,0,4,X"}), Righe(r.begin() + 2, r.begin() + 5));
  }

  Progetto esempio;
  esempio.altezze = {3, 3, 3};
  job = esempio.salva(db());
  job::deleteColumnAndRenumber(db(), job, 2);
  EXPECT_EQ(" ok ok", verifica(job, "angolo di 2 x 2"));
  unaVoltaPerDirezione(job);
  // Columns 1 (0, 0), 2 (0, 4) and 3 (5, 4): column 1 is left in no frame
  // along X, column 3 in none along Y; each is a frame of its own there.
  SenzaAvanzamento b;
  const Righe r = frames::componiInputTelai(frames::TelaiComposti(job::Snapshot::read(db(), job)), b).righe;
  ASSERT_GT(r.size(), 27u);
  EXPECT_EQ(Righe({"4,3,13", "R,0,0,X", "R,0,4,X", "R,0,0,Y", "R,5,4,Y"}), Righe(r.begin() + 1, r.begin() + 6));
  EXPECT_EQ(Righe({"2,3,0", "1,0", "3,3,3", "1", "13,13,13", "8,13,8,13,8,13", "1,2,3"}),
            Righe(r.begin() + 20, r.begin() + 27));
}

// Storey 2 stands on one column: the frames through it cross there.
TEST_F(EdificiGenerati, AFloorOnOneColumnIsRefusedByName) {
  Progetto p;
  p.altezze = {3, 3};
  const std::int64_t job = p.salva(db());
  for (std::int64_t c : {2, 3, 4}) {
    assente(db(), job, c, 2, 2);
    traviAssenti(db(), job, c, 2, 2);
  }
  db().exec("UPDATE Trave SET Presente = 'SI' WHERE Piano = 2 AND NumPil1 = 1");  // the beams from column 1 stay
  EXPECT_EQ((std::vector<frames::Instabilita>{{2,
                                               "Piano libero di ruotare: lo sostengono solo telaio 1 in direzione "
                                               "X, telaio 1 in direzione Y, che si incrociano in un punto"}}),
            frames::instabilita(frames::TelaiComposti(job::Snapshot::read(db(), job))));
}

// Every column of storey 1 absent: the columns above rest on the beams of
// storey 1, which rest on nothing. Each floor is held by frames that reach
// the ground through no column: the pre-check says so of each, in each
// direction, where the engine would only find its system singular.
TEST_F(EdificiGenerati, FloorsHeldByFramesThatReachTheGroundThroughNothingAreRefused) {
  Progetto p;
  p.altezze = {3, 3};
  const std::int64_t job = p.salva(db());
  for (std::int64_t c : {1, 2, 3, 4}) assente(db(), job, c, 1, 1);
  const auto aTerra = [](std::int64_t piano, const char* asse) {
    return frames::Instabilita{piano, std::string("I telai in direzione ") + asse +
                                          " che sostengono il piano non arrivano a terra"};
  };
  EXPECT_EQ((std::vector<frames::Instabilita>{aTerra(2, "X"), aTerra(2, "Y"), aTerra(1, "X"), aTerra(1, "Y")}),
            frames::instabilita(frames::TelaiComposti(job::Snapshot::read(db(), job))));
  EXPECT_EQ("pre-check", verifica(job, "edificio sul vuoto"));
}

// Columns on beams of the other direction rest on them. Columns 1 and 2
// of storey 1 absent: the first frame along X stands on the beams along Y
// at its two ends, which hold it up. Column 1 absent on storey 1 and framed
// by no beam on storey 2, the beam 1-2 of storey 1 taken away: along X it
// rests on the beam 1-3 free to turn, and nothing holds its top; along Y it
// stands on that beam, which holds it.
TEST_F(EdificiGenerati, ColumnsOnBeamsOfTheOtherDirectionRestOnThem) {
  Progetto p;
  p.altezze = {3, 3};
  std::int64_t job = p.salva(db());
  assente(db(), job, 1, 1, 1);
  assente(db(), job, 2, 1, 1);
  EXPECT_EQ(std::vector<frames::Instabilita>{}, frames::instabilita(frames::TelaiComposti(job::Snapshot::read(db(), job))));
  EXPECT_EQ(" ok ok", verifica(job, "telaio sulle travi"));

  job = p.salva(db());
  assente(db(), job, 1, 1, 1);
  traviAssenti(db(), job, 1, 2, 2);
  db().exec("UPDATE Trave SET Presente = 'NO' WHERE NumCantiere = ?1 AND Piano = 1 AND NumPil1 = 1 AND NumPil2 = 2",
            {job});
  EXPECT_EQ((std::vector<frames::Instabilita>{
                {2, "Il pilastro 1 al piano 2 del telaio 1 in direzione X poggia su una trave e nessun piano né alcuna "
                    "trave lo tiene in cima: è libero di ruotare"}}),
            frames::instabilita(frames::TelaiComposti(job::Snapshot::read(db(), job))));
  EXPECT_EQ("pre-check", verifica(job, "pilastro libero di ruotare"));
}

// A column resting on the beams of both directions, moved 0.25 m off its
// row: the frame along X reaches it 5.01 m along its line, in plan 0.25 m
// from where the frame along Y has it. The two frames share no node there,
// each carrying the column on its own beams (a record joining nodes the
// frames place apart is refused by the engine): it runs with extensible
// columns, and with inextensible ones stops where the application says.
TEST_F(EdificiGenerati, AColumnOnBeamsMovedOffItsRowIsSharedByNoFrame) {
  Progetto p;
  p.altezze = {3, 3};
  const std::int64_t job = p.salva(db());
  const std::int64_t c = testsupport::pilastroIn(db(), job, 5, 0);
  assente(db(), job, c, 1, 1);
  std::vector<job::ColumnPlace> righe;
  for (const job::Pilastro& riga : job::readColumnLine(db(), job, c))
    righe.push_back({riga.ID, job::valueOf(riga.BarX), job::valueOf(riga.BarY)});
  job::moveColumnLine(db(), job, righe, 5.0, 0.25);
  EXPECT_EQ(" ok stop", verifica(job, "pilastro sulle travi spostato"));
  EXPECT_TRUE(frames::TelaiComposti(job::Snapshot::read(db(), job)).nodiComuni().empty());
}

// A corner of a 2 x 2 grid open on storey 1 (its beams there taken away):
// column 1 goes through the floor tied to nothing, with a section on each
// storey; columns 2 and 3, framed by the beams left, are tied to it. The
// frames through column 1 have storey 1 as a level where it alone is free
// (their span 0), the others tied through a line 1 m beyond.
TEST_F(EdificiGenerati, ACornerVoidOfATwoByTwoGridIsAnalysedWithEachStoreysSection) {
  Progetto p;
  p.altezze = {3, 3};
  const std::int64_t job = p.salva(db());
  db().exec("UPDATE Trave SET Presente = 'NO' WHERE Piano = 1 AND (NumPil1 = 1 OR NumPil2 = 1)");
  db().exec("UPDATE Pilastro SET Sezione = 10 WHERE NumPilastro = 1 AND Piano = 1");  // 0.60 x 0.40 below
  EXPECT_EQ(" ok ok", verifica(job, "vuoto d'angolo"));
  const job::Snapshot dati = job::Snapshot::read(db(), job);
  const frames::CatalogoSezioni catalogo(dati.sezioni);
  EXPECT_EQ(Righe({"3,2,0", "1,2,0", "3,3", "5,1", "2,13,0,13", "8,8,13,10,8,13", "1,2"}),
            scritto(dati, 1, "X")->righeGeometria(catalogo));
  // The same section on both storeys: each column on a line of its own height.
  db().exec("UPDATE Pilastro SET Sezione = 8 WHERE NumPilastro = 1");
  EXPECT_EQ(" ok ok", verifica(job, "vuoto d'angolo, una sezione"));
}

// The front row of a 3 x 2 grid open on storey 1 but for the beam along Y
// from its middle column: the floor ties that column alone, between two it
// leaves free, which no run of spans can say. The frame is written node by
// node, its middle node alone on the floor's link.
TEST_F(EdificiGenerati, AFloorTyingAColumnBetweenTwoItLeavesFreeIsWrittenNodeByNode) {
  Progetto p;
  p.nX = 3;
  p.x = {0, 4, 8};
  p.altezze = {3, 3};
  const std::int64_t job = p.salva(db());
  for (int c : {0, 2}) traviAssenti(db(), job, p.pilastro(2, c), 1, 1);
  for (int c : {0, 1}) {
    db().exec("UPDATE Trave SET Presente = 'NO' WHERE Piano = 1 AND NumPil1 = ?1 AND NumPil2 = ?2",
              {p.pilastro(2, c), p.pilastro(2, c + 1)});
  }
  EXPECT_EQ(" ok ok", verifica(job, "pilastro legato tra due liberi"));
  const job::Snapshot dati = job::Snapshot::read(db(), job);
  const frames::CatalogoSezioni catalogo(dati.sezioni);
  const Righe x1 = scritto(dati, 1, "X")->righeGeometria(catalogo);
  ASSERT_GT(x1.size(), 12u);
  EXPECT_EQ("9,8,2,0", x1[0]);  // 3 feet, 3 nodes on each floor; 2 beams, 6 columns
  EXPECT_EQ(Righe({"5,0", "7,8,9,0"}), Righe(x1.begin() + 10, x1.begin() + 12));
}

// With inextensible columns the engine names a frame's level; the
// application names, before the run, the job's storey, the frame and what
// to change. Storey 2 of the first frame along X has no beam between
// present columns (a double height): column 2 is absent on storey 3, under
// the beams of that storey, which no beam of the other direction meets
// there (a node the frames share would carry them).
TEST_F(EdificiGenerati, TheInextensibleStopNamesTheStoreyAndTheFrame) {
  Progetto p;
  p.nX = 3;
  p.x = {0, 4, 8};
  p.altezze = {3, 3, 3};
  const std::int64_t job = p.salva(db());
  db().exec("UPDATE Trave SET Presente = 'NO' WHERE Piano = 2 AND NumPil1 IN (1, 2) AND NumPil2 IN (2, 3)");
  assente(db(), job, 2, 3, 3);
  db().exec("UPDATE Trave SET Presente = 'NO' WHERE Piano = 3 AND 2 IN (NumPil1, NumPil2) AND NOT "
            "(NumPil1 IN (1, 2, 3) AND NumPil2 IN (1, 2, 3))");
  EXPECT_EQ(
      "Con pilastri inestensibili il calcolo non si può eseguire: la trave 1-2 al piano 3 del telaio 1 in direzione "
      "X non poggia su un pilastro all'estremo 2. Una trave che non poggia su un pilastro si calcola selezionando "
      "\"Deformabilità estensionale\".",
      frames::fermataInestensibile(frames::TelaiComposti(job::Snapshot::read(db(), job))).value_or(""));
  EXPECT_EQ(" ok stop", verifica(job, "doppia altezza"));
}

// A frame with every member made absent (a row of columns and its beams)
// has nothing to write: it is left out, as a frame a deletion emptied, and
// the rest is analysed. One left with a column resting on a beam of the
// other direction is written, node by node.
TEST_F(EdificiGenerati, AFrameWithEveryMemberAbsentIsLeftOut) {
  Progetto fila;  // columns 5 and 6, the back row of 2 x 3, absent with their beams
  fila.nY = 3;
  fila.y = {0, 4, 8};
  fila.altezze = {3, 3};
  std::int64_t job = fila.salva(db());
  for (std::int64_t c : {5, 6}) {
    assente(db(), job, c, 1, 2);
    traviAssenti(db(), job, c, 1, 2);
  }
  EXPECT_EQ(" ok ok", verifica(job, "fila assente"));

  // Column 1 absent with its beams, column 2 absent on storey 1: on
  // storey 2 column 2 stands on the beam 2-4 along Y, the only member of
  // the first frame along X.
  job = fila.salva(db());
  assente(db(), job, 1, 1, 2);
  traviAssenti(db(), job, 1, 1, 2);
  assente(db(), job, 2, 1, 1);
  EXPECT_EQ(" ok ok", verifica(job, "pilastro sulla trave 2-4"));
  const job::Snapshot dati = job::Snapshot::read(db(), job);
  ASSERT_TRUE(scritto(dati, 1, "X"));
  EXPECT_TRUE(scritto(dati, 1, "X")->generico);
}

// Column 1 absent with its beams, column 2 absent on storey 1, then column
// 4 deleted with its beams: column 2 of storey 2 has nothing under it.
// A column in no frame at all stands: it is a frame of its own along X and
// along Y.
TEST_F(EdificiGenerati, AColumnWithNothingUnderItIsRefusedOneInNoFrameIsAnalysed) {
  Progetto p;
  p.nY = 3;
  p.y = {0, 4, 8};
  p.altezze = {3, 3};
  const std::int64_t job = p.salva(db());
  assente(db(), job, 1, 1, 2);
  traviAssenti(db(), job, 1, 1, 2);
  assente(db(), job, 2, 1, 1);
  job::deleteColumnAndRenumber(db(), job, 4);
  EXPECT_EQ((std::vector<frames::Instabilita>{
                {2, "Il pilastro 2 al piano 2 poggia sul vuoto: non ha pilastro sotto né travi che lo reggano"}}),
            frames::instabilita(frames::TelaiComposti(job::Snapshot::read(db(), job))));
  EXPECT_EQ("pre-check", verifica(job, "pilastro 2 sul vuoto"));

  // A 3 x 2 grid without the middle column of its front row and the left
  // one of its back row: the front left column (0, 0) is in no frame, and
  // stands with no beam.
  Progetto spoglio;
  spoglio.nX = 3;
  spoglio.x = {0, 4, 8};
  spoglio.altezze = {3, 3};
  const std::int64_t altro = spoglio.salva(db());
  job::deleteColumnAndRenumber(db(), altro, std::max(spoglio.pilastro(2, 1), spoglio.pilastro(1, 0)));
  job::deleteColumnAndRenumber(db(), altro, std::min(spoglio.pilastro(2, 1), spoglio.pilastro(1, 0)));
  EXPECT_EQ(" ok ok", verifica(altro, "pilastro in nessun telaio"));
  const job::Snapshot dati = job::Snapshot::read(db(), altro);
  const frames::CatalogoSezioni catalogo(dati.sezioni);
  const auto meshes = frames::telaiDaScrivere({dati, catalogo});
  for (const std::string direzione : {"X", "Y"}) {
    EXPECT_EQ(1, std::count_if(meshes.begin(), meshes.end(), [&](const frames::MeshTelaio& m) {
                return m.direzione == direzione && m.solo != 0 && m.x == 0 && m.y == 0;
              })) << direzione;
  }
}

// A beam stored with its ends the other way round from its span (a file
// not made by these windows) is that span's beam, with its load: the input
// is the same.
TEST_F(EdificiGenerati, ABeamStoredWithItsEndsReversedIsItsSpansBeam) {
  Progetto p;
  p.altezze = {3, 3};
  const std::int64_t job = p.salva(db());
  const job::Snapshot prima = job::Snapshot::read(db(), job);
  SenzaAvanzamento a;
  const Righe atteso = frames::componiInputTelai(frames::TelaiComposti(prima), a).righe;
  db().exec("UPDATE Trave SET NumPil1 = NumPil2, NumPil2 = NumPil1, Trave = NumPil2 || '-' || NumPil1 "
            "WHERE NumCantiere = ?1 AND Piano = 1",
            {job});
  EXPECT_EQ(atteso, frames::componiInputTelai(frames::TelaiComposti(job::Snapshot::read(db(), job)), a).righe);
  EXPECT_EQ(" ok ok", verifica(job, "travi rovesciate"));
}

// The check of a composition against the job names what it holds wrong:
// a column or a beam held twice, one missing (in a direction), one held
// with another section, one held where the job has none.
TEST_F(EdificiGenerati, TheCompositionCheckNamesWhatItHoldsWrong) {
  Progetto p;
  p.altezze = {3, 3};
  const std::int64_t job = p.salva(db());
  const job::Snapshot dati = job::Snapshot::read(db(), job);
  const frames::CatalogoSezioni catalogo(dati.sezioni);
  const frames::DatiCantiere cantiere{dati, catalogo};
  const std::vector<frames::MeshTelaio> giusti = frames::telaiDaScrivere(cantiere);
  EXPECT_NO_THROW(frames::verificaComposizione(cantiere, giusti));
  const auto rifiuto = [&](const std::vector<frames::MeshTelaio>& telai, const frames::DatiCantiere& d) {
    try {
      frames::verificaComposizione(d, telai);
    } catch (const frames::RifiutoDati& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  std::vector<frames::MeshTelaio> doppi = giusti;
  doppi.push_back(giusti.front());
  EXPECT_EQ("il pilastro 1 al piano 1 è in due telai in direzione X: il telaio 1 in direzione X e il telaio 1 in "
            "direzione X.",
            rifiuto(doppi, cantiere));
  std::vector<frames::MeshTelaio> mancanti(giusti.begin() + 1, giusti.end());
  EXPECT_EQ("il pilastro 1 al piano 1 non è in alcun telaio in direzione X.", rifiuto(mancanti, cantiere));
  std::vector<frames::MeshTelaio> sezione = giusti;
  sezione.front().livelli.back().pilastri.front() = 1;
  EXPECT_EQ("il pilastro 1 al piano 1 è nel telaio 1 in direzione X con la sezione 1 invece della sezione 8.",
            rifiuto(sezione, cantiere));
  // Frame 1 along X holds the beam 1-2 on each storey.
  std::vector<frames::MeshTelaio> travi = giusti;
  travi.push_back(giusti.front());
  for (frames::LivelloTelaio& l : travi.back().livelli) l.pilastri.assign(l.pilastri.size(), catalogo.nulla());
  EXPECT_EQ("la trave 1-2 al piano 2 è in due telai: il telaio 1 in direzione X e il telaio 1 in direzione X.",
            rifiuto(travi, cantiere));
  travi = giusti;
  travi.front().livelli.front().travi.front() = catalogo.nulla();
  EXPECT_EQ("la trave 1-2 al piano 2 non è in alcun telaio.", rifiuto(travi, cantiere));
  travi.front().livelli.front().travi.front() = 1;
  EXPECT_EQ("la trave 1-2 al piano 2 è nel telaio 1 in direzione X con la sezione 1 invece della sezione 2.",
            rifiuto(travi, cantiere));

  assente(db(), job, 1, 2, 2);
  const job::Snapshot dopo = job::Snapshot::read(db(), job);
  EXPECT_EQ("il pilastro 1 al piano 2 è nel telaio 1 in direzione X, ma nel cantiere non c'è.",
            rifiuto(giusti, {dopo, catalogo}));
  db().exec("UPDATE Pilastro SET Presente = 'SI' WHERE NumCantiere = ?1", {job});
  testsupport::traveAssente(db(), job, 2, 2, 1);
  const job::Snapshot senzaTrave = job::Snapshot::read(db(), job);
  EXPECT_EQ("la trave 1-2 al piano 2 è nel telaio 1 in direzione X, ma nel cantiere non c'è.",
            rifiuto(giusti, {senzaTrave, catalogo}));
}

// A frame given to the check with a level of beams on a storey the job has
// not, below its first or above its last: the job has no beam there, not
// even where a beam row names that storey.
TEST_F(EdificiGenerati, TheCompositionCheckSaysABeamOnAStoreyTheJobHasNotIsNotInIt) {
  Progetto p;
  p.altezze = {3, 3};
  const std::int64_t job = p.salva(db());
  db().exec("INSERT INTO Trave (NumCantiere, Piano, NumPil1, NumPil2, Sezione, Presente) VALUES (?1, 3, 1, 2, 2, 'SI')",
            {job});
  const job::Snapshot dati = job::Snapshot::read(db(), job);
  const frames::CatalogoSezioni catalogo(dati.sezioni);
  const frames::DatiCantiere cantiere{dati, catalogo};
  const std::vector<frames::MeshTelaio> giusti = frames::telaiDaScrivere(cantiere);
  ASSERT_NO_THROW(frames::verificaComposizione(cantiere, giusti));
  for (const std::int64_t piano : {0, 3, 4}) {
    std::vector<frames::MeshTelaio> telai = giusti;
    std::vector<frames::LivelloTelaio>& livelli = telai.front().livelli;  // frame 1 along X: columns 1 and 2
    frames::LivelloTelaio fuori = livelli.front();
    fuori.piano = piano;
    fuori.pilastri.assign(fuori.pilastri.size(), catalogo.nulla());
    livelli.insert(piano == 0 ? livelli.end() : livelli.begin(), fuori);
    try {
      frames::verificaComposizione(cantiere, telai);
      ADD_FAILURE() << "not refused, storey " << piano;
    } catch (const frames::RifiutoDati& e) {
      EXPECT_EQ("la trave 1-2 al piano " + std::to_string(piano) +
                    " è nel telaio 1 in direzione X, ma nel cantiere non c'è.",
                e.what());
    }
  }
}

// Beams to column numbers no column row names: each is found by its own
// number, among others of the same column and storey, and the first stored
// (present, with a section) is said to be in no frame.
TEST_F(EdificiGenerati, ABeamToAColumnTheJobHasNotIsFoundByItsNumber) {
  Progetto p;
  p.altezze = {3, 3};
  const std::int64_t job = p.salva(db());
  for (std::int64_t altro : {999, 998}) {
    db().exec("INSERT INTO Trave (NumCantiere, Piano, NumPil1, NumPil2, Sezione, Presente, CaricoVert) "
              "VALUES (?1, 2, 1, ?2, 2, 'SI', ?2)",
              {job, altro});
  }
  const job::Snapshot dati = job::Snapshot::read(db(), job);
  const frames::CatalogoSezioni catalogo(dati.sezioni);
  const frames::DatiCantiere cantiere{dati, catalogo};
  const auto uno = std::size_t(cantiere.posto(1));
  ASSERT_EQ(-1, cantiere.posto(999));
  for (std::int64_t altro : {999, 998}) {
    const std::optional<std::size_t> riga = cantiere.trave(2, uno, altro);
    ASSERT_TRUE(riga.has_value()) << altro;
    EXPECT_EQ(altro, *dati.travi[*riga].NumPil2);
    EXPECT_EQ(double(altro), cantiere.travi()[*riga].carico);
  }
  EXPECT_FALSE(cantiere.trave(2, uno, 997).has_value());
  EXPECT_FALSE(cantiere.trave(1, uno, 999).has_value());
  try {
    frames::verificaComposizione(cantiere, frames::telaiDaScrivere(cantiere));
    ADD_FAILURE() << "refused";
  } catch (const frames::RifiutoDati& e) {
    EXPECT_STREQ("la trave 1-999 al piano 2 non è in alcun telaio.", e.what());
  }
}

// Beam rows no span takes leave the engine input as it is: absent or
// without a section, to a column the job has not (a small number or one far
// beyond the others), from a column to itself, on a storey the job has not;
// so in a job whose column numbers leave gaps and in one with a number far
// beyond the others. Of present ones to a column the job has not, the first
// by storey, then as stored, is refused by name.
TEST_F(EdificiGenerati, BeamRowsNoSpanTakesLeaveTheInputAsItIs) {
  SenzaAvanzamento avanzamento;
  for (const auto& [da, numero] : {std::pair<std::int64_t, std::int64_t>{5, 60}, {2, 2147483647}}) {
    SCOPED_TRACE(numero);
    Progetto p;
    p.nX = 3;
    p.x = {0, 4, 9};
    p.altezze = {3, 3.5};
    const std::int64_t job = p.salva(db());  // columns 1..6
    const auto scritto = [&] {
      try {
        return frames::componiInputTelai(frames::TelaiComposti(job::Snapshot::read(db(), job)), avanzamento).righe;
      } catch (const frames::RifiutoDati& e) {
        return Righe{e.what()};
      }
    };
    // Renumbered, the column is written as before but for its number in its
    // frames' lines of columns.
    Righe atteso = scritto();
    const job::Snapshot prima = job::Snapshot::read(db(), job);
    const frames::CatalogoSezioni catalogo(prima.sezioni);
    std::map<std::string, std::string> linee;
    for (const frames::MeshTelaio& m : frames::telaiDaScrivere({prima, catalogo})) {
      std::string era;
      std::string sara;
      for (std::int64_t c : m.ritti) {
        era += (era.empty() ? "" : ",") + std::to_string(c);
        sara += (sara.empty() ? "" : ",") + std::to_string(c == da ? numero : c);
      }
      linee[era] = sara;
    }
    const auto inizio = std::find(atteso.begin(), atteso.end(), "R,0.00,0.00");
    for (auto riga = inizio; riga != atteso.end(); ++riga) {
      if (const auto l = linee.find(*riga); l != linee.end()) *riga = l->second;
    }
    const std::vector<db::Value> rinumera{job, da, numero};
    db().exec("UPDATE Pilastro SET NumPilastro = ?3 WHERE NumCantiere = ?1 AND NumPilastro = ?2", rinumera);
    db().exec("UPDATE Trave SET NumPil1 = ?3 WHERE NumCantiere = ?1 AND NumPil1 = ?2", rinumera);
    db().exec("UPDATE Trave SET NumPil2 = ?3 WHERE NumCantiere = ?1 AND NumPil2 = ?2", rinumera);
    db().exec("UPDATE Campata_Telaio SET Pil1 = ?3 WHERE NumCantiere = ?1 AND Pil1 = ?2", rinumera);
    db().exec("UPDATE Campata_Telaio SET Pil2 = ?3 WHERE NumCantiere = ?1 AND Pil2 = ?2", rinumera);
    ASSERT_EQ(atteso, scritto());
    const auto trave = [&](std::int64_t piano, std::int64_t a, std::int64_t b, db::Value sezione, const char* presente) {
      db().exec("INSERT INTO Trave (NumCantiere, Piano, NumPil1, NumPil2, Sezione, Presente, CaricoVert) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 50)",
                {job, piano, a, b, sezione, std::string(presente)});
    };
    trave(1, 1, 7, std::int64_t(2), "NO");
    trave(1, 8, 1, std::int64_t(2), " no");
    trave(1, 7, 8, std::int64_t(2), "NO");
    trave(2, 1, 2147483646, db::Value(), "SI");
    trave(2, 3, 3, std::int64_t(2), "NO");
    trave(2, 9, 9, std::int64_t(2), "NO");
    trave(3, 1, 3, std::int64_t(2), "NO");
    trave(1, 1000000, 3, std::int64_t(2), "NO");
    EXPECT_EQ(atteso, scritto());
    trave(2, 3, 1000000, std::int64_t(2), "SI");
    EXPECT_EQ(Righe{"la trave 3-1000000 al piano 2 non è in alcun telaio."}, scritto());
    trave(1, 4, 50, std::int64_t(2), "Si");
    EXPECT_EQ(Righe{"la trave 4-50 al piano 1 non è in alcun telaio."}, scritto());
  }
}

// Column lines typed out of order in the wizard (x = 0, 8, 4): the spans
// of each frame along X turn back and overlap, which is refused naming the
// column and the spans; lines typed in descending order are only a frame
// read from its other end.
TEST_F(EdificiGenerati, ColumnLinesOutOfOrderAreRefusedByName) {
  Progetto disordine;
  disordine.nX = 3;
  disordine.x = {0, 8, 4};
  const std::int64_t job = disordine.salva(db());
  SenzaAvanzamento a;
  try {
    frames::componiInputTelai(frames::TelaiComposti(job::Snapshot::read(db(), job)), a);
    ADD_FAILURE() << "not refused";
  } catch (const frames::RifiutoDati& e) {
    EXPECT_EQ(std::string("il telaio 1 in direzione X torna indietro al pilastro 2: le campate 1-2 e 2-3 si "
                          "sovrappongono; correggere le coordinate dei pilastri o le campate del telaio."),
              e.what());
  }
  Progetto decrescente = disordine;
  decrescente.x = {8, 4, 0};
  decrescente.altezze = {3, 3};
  EXPECT_EQ(" ok ok", verifica(decrescente.salva(db()), "fili decrescenti"));
}

}  // namespace
