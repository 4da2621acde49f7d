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
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/db/NumberText.h"
#include "app/frames/ControlloDati.h"
#include "app/frames/InputTelai.h"
#include "app/frames/MeshTelaio.h"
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
  const Righe g = m.righeGeometria();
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

class EdificiGenerati : public ::testing::TestWithParam<unsigned> {
 protected:
  db::Database& db() { return tdb.db(); }

  // What happened to the job: refused (with the words), or run under both
  // settings: "pre-check", "writer", or per setting "ok" or "stop", after a blank.
  std::string verifica(std::int64_t job, const std::string& descrizione) {
    std::string esito;
    SCOPED_TRACE(descrizione);
    const job::Snapshot dati = job::Snapshot::read(db(), job);
    const std::vector<frames::Instabilita> rifiuti = frames::instabilita(dati);
    if (!rifiuti.empty()) {
      for (const frames::Instabilita& r : rifiuti) {
        EXPECT_GE(r.piano, 1);
        EXPECT_LE(r.piano, std::int64_t(dati.piani.size()));
        EXPECT_FALSE(r.messaggio.empty());
      }
      // Refused only what the engine could not solve, or a column that every
      // frame leaves out: the run would go on without it.
      const bool soloScartati = std::all_of(rifiuti.begin(), rifiuti.end(), [](const frames::Instabilita& r) {
        return r.messaggio.ends_with("poggia sul vuoto: non ha pilastro sotto né travi che lo reggano") ||
               r.messaggio.ends_with("non è in alcun telaio: il calcolo lo ignorerebbe");
      });
      if (soloScartati) return "pre-check";
      SenzaAvanzamento avanzamento;
      try {
        const frames::InputTelai input = frames::componiInputTelai(dati, job::Coefficients{}, avanzamento);
        { std::ofstream(cartella / "edif.inp", std::ios::binary) << frames::testoRighe(input.righe); }
        const enginetest::UscitaQuenzar u = enginetest::eseguiQuenzar(
            cartella.percorso(),
            {"/PROG=SPA", "/DE", "/OUT=" + (cartella / "edif.out").string(), (cartella / "edif.inp").string()});
        EXPECT_EQ(2, u.codice) << rifiuti[0].messaggio;
      } catch (const frames::RifiutoDati&) {
      }
      return "pre-check";
    }
    SenzaAvanzamento avanzamento;
    frames::InputTelai input;
    try {
      input = frames::componiInputTelai(dati, job::Coefficients{}, avanzamento);
    } catch (const frames::RifiutoDati& e) {
      // Only a frame broken in two by a deleted column is refused.
      EXPECT_NE(std::string(e.what()).find("è interrotto al piano"), std::string::npos) << e.what();
      return "writer";
    }
    const std::string testo = frames::testoRighe(input.righe);
    SCOPED_TRACE(testo);
    const fs::path file = cartella / "edif.inp";
    const fs::path report = cartella / "edif.out";
    { std::ofstream(file, std::ios::binary) << testo; }

    // The frames as written, for their loads.
    const frames::CatalogoSezioni catalogo(dati.sezioni);
    const frames::DatiCantiere cantiere{dati, frames::quotePiani(dati.piani), catalogo};
    const std::vector<frames::MeshTelaio> meshes = frames::telaiDaScrivere(cantiere);

    for (const char* interruttore : {"/DE", "/NDE"}) {
      SCOPED_TRACE(interruttore);
      // Each frame alone as a plane frame: its columns carry its beam loads,
      // or, with inextensible columns, the engine stops where the
      // application says.
      for (const frames::MeshTelaio& m : meshes) {
        SCOPED_TRACE(m.nome());
        { std::ofstream(cartella / "telaio.inp", std::ios::binary) << filePlovet(m, catalogo, 30000); }
        const enginetest::UscitaQuenzar u = enginetest::eseguiQuenzar(
            cartella.percorso(), {"/PROG=RET", interruttore, "/OUT=" + (cartella / "telaio.out").string(),
                                  (cartella / "telaio.inp").string()});
        if (std::string(interruttore) == "/NDE" && frames::fermataInestensibile(m, catalogo)) {
          EXPECT_EQ(1, u.codice) << u.err;
          continue;
        }
        EXPECT_EQ(0, u.codice) << u.err;
        const Righe r = testsupport::righeReport(enginetest::leggiFile(cartella / "telaio.out"));
        const std::size_t titolo = testsupport::cercaRiga(r, testsupport::kTabellaPilastri);
        testsupport::verificaEquilibrio(
            titolo < r.size() ? testsupport::sforziPilastri(r, titolo) : testsupport::SforziPerPiano{},
            carichiLivelli(m, catalogo), m.nome());
      }
      const enginetest::UscitaQuenzar u = enginetest::eseguiQuenzar(
          cartella.percorso(), {"/PROG=SPA", interruttore, "/OUT=" + report.string(), file.string()});
      const std::optional<std::string> fermata =
          std::string(interruttore) == "/NDE" ? frames::fermataInestensibile(dati) : std::nullopt;
      if (fermata) {
        // Refused by the engine, and the application names the column, frame and storey.
        EXPECT_EQ(1, u.codice) << u.err;
        EXPECT_NE(std::string::npos, u.err.find("tipo di sezione non ammissibile")) << u.err;
        esito += " stop";
        continue;
      }
      EXPECT_EQ(0, u.codice) << u.err;
      if (u.codice != 0) return esito + " exit " + std::to_string(u.codice);
      esito += " ok";
      const Righe r = testsupport::righeReport(enginetest::leggiFile(report));
      // Frame k's column table under load scheme `schema`; empty when every
      // force is below half a hundredth (one line stands for the table).
      const auto tabella = [&](int schema, std::size_t k, std::size_t campo) {
        const std::size_t risultati =
            testsupport::cercaRiga(r, "RISULTATI", testsupport::cercaRiga(r, "SCHEMA DI CARICO N. " + std::to_string(schema) + " "));
        const std::string telaio = "TELAIO N. " + std::to_string(k + 1) + " ";
        const std::size_t inizio = testsupport::cercaRiga(r, telaio, risultati);
        EXPECT_LT(inizio, r.size()) << telaio << " schema " << schema;
        const std::size_t fine =
            std::min({testsupport::cercaRiga(r, "TELAIO N. " + std::to_string(k + 2) + " ", inizio),
                      testsupport::cercaRiga(r, "SCHEMA DI CARICO N. " + std::to_string(schema + 1) + " ", inizio),
                      testsupport::cercaRiga(r, "Il calcolo e' stato eseguito :", inizio)});
        const std::size_t titolo = testsupport::cercaRiga(r, testsupport::kTabellaPilastri, inizio);
        return titolo < fine ? testsupport::sforziPilastri(r, titolo, campo) : testsupport::SforziPerPiano{};
      };
      // The beam loads (scheme 3) go down each frame's columns.
      for (std::size_t k = 0; k < meshes.size(); ++k) {
        testsupport::verificaEquilibrio(tabella(3, k, 3), carichiLivelli(meshes[k], catalogo), meshes[k].nome());
      }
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
              const testsupport::SforziPiano s = tabella(schema, k, 2)[int(livelli.size() - i)];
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
  const Righe r = frames::componiInputTelai(dati, job::Coefficients{}, a).righe;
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
  const frames::DatiCantiere cantiere{dati, {3, 6, 9}, catalogo};
  const Righe y1 = frames::MeshTelaio::leggi(cantiere, std::int64_t(1), "Y")->righeGeometria();
  EXPECT_EQ("2,3,0", y1[0]);
  EXPECT_EQ("13,13,2", y1[4]);
  EXPECT_EQ("1,2,3", y1[6]);
}

// Frame 1 along X (columns 1 and 2) has beams on storey 1 only; column 1
// stands again on storey 3 over a gap on storey 2, column 2 stops at
// storey 1. Storey 3 would be a level with no member: the frame's only
// level is storey 1, and as a plane frame it runs.
TEST_F(EdificiGenerati, NoLevelWithoutAMember) {
  Progetto p;
  p.altezze = {3, 3, 3};
  const std::int64_t job = p.salva(db());
  db().exec("UPDATE Trave SET Presente = 'NO' WHERE Piano > 1 AND NumPil1 = 1 AND NumPil2 = 2");
  assente(db(), job, 1, 2, 2);
  assente(db(), job, 2, 2, 3);
  traviAssenti(db(), job, 2, 2, 3);
  const job::Snapshot dati = job::Snapshot::read(db(), job);
  const frames::CatalogoSezioni catalogo(dati.sezioni);
  const frames::DatiCantiere cantiere{dati, {3, 6, 9}, catalogo};
  EXPECT_EQ(Righe({"2,1,0", "1,2", "3", "5", "2", "8,8", "1"}),
            frames::MeshTelaio::leggi(cantiere, std::int64_t(1), "X")->righeGeometria());
  EXPECT_EQ(" ok stop", verifica(job, "pilastro sospeso"));
}

// Column deletions: a corner leaves frames without spans, which are left
// out, and columns in no frame of a direction, written as frames of their
// own; a column in the middle of a row of five breaks the row in two, which
// is refused by name.
TEST_F(EdificiGenerati, DeletedColumnsAreAnalysedOrRefusedByName) {
  Progetto angolo;
  angolo.nX = 3;
  angolo.x = {0, 4, 8};
  angolo.altezze = {3, 3};
  std::int64_t job = angolo.salva(db());
  job::deleteColumnAndRenumber(db(), job, 3);
  EXPECT_EQ(" ok ok", verifica(job, "angolo di 3 x 2"));

  Progetto fila;
  fila.nX = 5;
  fila.nY = 2;
  fila.x = {0, 4, 8, 12, 16};
  job = fila.salva(db());
  job::deleteColumnAndRenumber(db(), job, 3);
  SenzaAvanzamento a;
  try {
    frames::componiInputTelai(job::Snapshot::read(db(), job), job::Coefficients{}, a);
    ADD_FAILURE() << "not refused";
  } catch (const frames::RifiutoDati& e) {
    EXPECT_EQ(std::string("il telaio 1 in direzione X è interrotto al piano 1 tra i pilastri 2 e 3: nessuna campata li "
                          "unisce; il telaio non può essere calcolato."),
              e.what());
  }

  Progetto esempio;
  esempio.altezze = {3, 3, 3};
  job = esempio.salva(db());
  job::deleteColumnAndRenumber(db(), job, 2);
  EXPECT_EQ(" ok ok", verifica(job, "angolo di 2 x 2"));
  // Columns 1 (0, 0), 2 (0, 4) and 3 (5, 4): column 1 is left in no frame
  // along X, column 3 in none along Y; each is a frame of its own there.
  SenzaAvanzamento b;
  const Righe r = frames::componiInputTelai(job::Snapshot::read(db(), job), job::Coefficients{}, b).righe;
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
            frames::instabilita(job::Snapshot::read(db(), job)));
}

// Columns 1 and 2 of storey 1 absent: the first frame along X hangs from
// nothing in its own plane (the columns stand on the frames along Y there).
TEST_F(EdificiGenerati, AFrameOnNothingIsRefusedByName) {
  Progetto p;
  p.altezze = {3, 3};
  const std::int64_t job = p.salva(db());
  assente(db(), job, 1, 1, 1);
  assente(db(), job, 2, 1, 1);
  EXPECT_EQ((std::vector<frames::Instabilita>{
                {1, "La trave 1-2 del telaio 1 in direzione X non poggia su alcun pilastro"}}),
            frames::instabilita(job::Snapshot::read(db(), job)));
  EXPECT_EQ("pre-check", verifica(job, "telaio sospeso"));
}

// With inextensible columns the engine names a frame's level; the
// application names the job's storey and the frame. Storey 2 of the first
// frame along X has no beam between present columns (a double height), so
// its level 2 is storey 3, where column 2 is absent under a present beam.
TEST_F(EdificiGenerati, TheInextensibleStopNamesTheStoreyAndTheFrame) {
  Progetto p;
  p.nX = 3;
  p.x = {0, 4, 8};
  p.altezze = {3, 3, 3};
  const std::int64_t job = p.salva(db());
  db().exec("UPDATE Trave SET Presente = 'NO' WHERE Piano = 2 AND NumPil1 IN (1, 2) AND NumPil2 IN (2, 3)");
  assente(db(), job, 2, 3, 3);
  EXPECT_EQ(
      "Con pilastri inestensibili il calcolo si ferma: manca il pilastro 2 del telaio 1 in direzione X al piano 3, "
      "sotto un pilastro o una trave presenti. Un pilastro che poggia su una trave si calcola selezionando "
      "\"Deformabilità estensionale\".",
      frames::fermataInestensibile(job::Snapshot::read(db(), job)).value_or(""));
  EXPECT_EQ(" ok stop", verifica(job, "doppia altezza"));
}

// A frame with every member made absent (a row of columns and its beams,
// or a column standing again over a gap with no beam) has nothing to write:
// it is left out, as a frame a deletion emptied, and the rest is analysed.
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
  // storey 2 column 2 stands on the beam 2-4 along Y, and the first frame
  // along X holds no member.
  job = fila.salva(db());
  assente(db(), job, 1, 1, 2);
  traviAssenti(db(), job, 1, 1, 2);
  assente(db(), job, 2, 1, 1);
  EXPECT_EQ(" ok stop", verifica(job, "pilastro sulla trave 2-4"));
  const job::Snapshot dati = job::Snapshot::read(db(), job);
  const frames::CatalogoSezioni catalogo(dati.sezioni);
  EXPECT_FALSE(frames::MeshTelaio::leggi(frames::DatiCantiere{dati, {3, 6}, catalogo}, std::int64_t(1), "X"));
}

// Column 1 absent with its beams, column 2 absent on storey 1, then column
// 4 deleted with its beams: column 2 of storey 2 has nothing under it, and
// every frame would leave it out.
TEST_F(EdificiGenerati, AColumnEveryFrameLeavesOutIsRefusedByName) {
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
            frames::instabilita(job::Snapshot::read(db(), job)));
  EXPECT_EQ("pre-check", verifica(job, "pilastro 2 sul vuoto"));

  // A 4 x 2 setback from storey 2, no beam along Y on storey 1, column 2
  // deleted: column 1 stands on the ground, joined to no other by any beam,
  // and the frame along Y through it has no level for storey 1.
  Progetto arretrato;
  arretrato.nX = 4;
  arretrato.x = {0, 4, 8, 12};
  arretrato.altezze = {3, 3};
  const std::int64_t altro = arretrato.salva(db());
  for (std::int64_t c : {1, 2, 3, 4}) {
    assente(db(), altro, c, 2, 2);
    traviAssenti(db(), altro, c, 2, 2);
  }
  db().exec("UPDATE Trave SET Presente = 'NO' WHERE NumCantiere = ?1 AND Piano = 1 AND ABS(NumPil2 - NumPil1) = 4", {altro});
  job::deleteColumnAndRenumber(db(), altro, 2);
  EXPECT_EQ((std::vector<frames::Instabilita>{
                {1, "Il pilastro 1 al piano 1 non è in alcun telaio: il calcolo lo ignorerebbe"}}),
            frames::instabilita(job::Snapshot::read(db(), altro)));
  EXPECT_EQ("pre-check", verifica(altro, "pilastro 1 in nessun telaio"));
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
    frames::componiInputTelai(job::Snapshot::read(db(), job), job::Coefficients{}, a);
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
