#include <sys/stat.h>

#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <array>
#include <tuple>

#include "TelaiFixture.h"
#include "app/db/NumberText.h"
#include "app/frames/ComposizioneTelai.h"
#include "app/frames/ControlloDati.h"
#include "app/frames/ElevazioneTelaio.h"
#include "app/job/Reads.h"
#include "app/frames/frmProg.h"
#include "support/CartellaProva.h"
#include "support/EsempiGolden.h"
#include "support/Golden.h"
#include "support/SforziPilastri.h"
#include "support/db/AltroProgramma.h"

namespace {

namespace fs = std::filesystem;
using framestest::leggiFile;
using framestest::righe;
using Righe = std::vector<std::string>;

const fs::path kGolden = fs::path(BRELVOX_SOURCE_DIR) / "tests" / "app" / "frames" / "golden" / "prova.inp";

class InputTelai : public framestest::TelaiTest {
 protected:
  // A job of n storeys of height 3 and weight 100, columns 1..k along X at 4 m on every storey.
  std::int64_t semplice(int storeys, int colonne, const std::vector<int>& sezioni = {}) {
    db::Transaction insieme = db().begin();
    const std::int64_t job = cantiere("Semplice");
    for (int s = 1; s <= storeys; ++s) {
      piano(job, s, 3, 100);
      for (int c = 1; c <= colonne; ++c) pilastro(job, s, c, 4.0 * (c - 1), 0, std::int64_t(1));
    }
    if (!sezioni.empty()) {
      db().exec("DELETE FROM Sezioni");
      for (int sez : sezioni) {
        db().exec("INSERT INTO Sezioni (Sez, Base, Altezza) VALUES (?1, 0.3, 0.3)", {std::int64_t(sez)});
      }
    }
    insieme.commit();
    return job;
  }
  // The geometry and load lines of one frame as the input writes it.
  Righe blocco(std::int64_t job, int numero, const std::string& direzione, std::set<std::int64_t>* senzaRuotata = {}) {
    const job::Snapshot cantiere = job::Snapshot::read(db(), job);
    const frames::CatalogoSezioni catalogo(cantiere.sezioni);
    const frames::DatiCantiere dati{cantiere, catalogo};
    for (const frames::MeshTelaio& mesh : frames::telaiDaScrivere(dati)) {
      if (mesh.numTelaio != std::int64_t(numero) || mesh.direzione != direzione) continue;
      if (senzaRuotata != nullptr) *senzaRuotata = mesh.senzaRuotata;
      Righe r = mesh.righeGeometria(catalogo);
      const Righe carichi = mesh.righeCarichi(catalogo);
      r.insert(r.end(), carichi.begin() + 1, carichi.end());
      return r;
    }
    return {};
  }
};

TEST_F(InputTelai, GoldenJobGivesTheReviewedFileAndStoresItsForces) {
  const std::int64_t job = prova();
  const frames::EsitoScrittura esito = scrivi();
  ASSERT_TRUE(esito.ok);
  EXPECT_EQ(esito.fileInput, tdb.paths().engineInput());
  EXPECT_EQ(esito.fileOutput, tdb.paths().engineReport());
  EXPECT_TRUE(testsupport::ugualeAlGolden(kGolden, leggiFile(esito.fileInput)));
  EXPECT_EQ(79u, righe(leggiFile(esito.fileInput)).size());
  EXPECT_TRUE(testsupport::temporaneiDi(esito.fileInput).empty());

  const auto piani = db().query(
      "SELECT FxSchemaCaricoCond1, FySchemaCaricoCond1, MzSchemaCaricoCond1, FxSchemaCaricoCond2, "
      "FySchemaCaricoCond2, MzSchemaCaricoCond2 FROM Piano WHERE NumCantiere = ?1 ORDER BY NumPiano",
      {job});
  using V = std::vector<db::Value>;
  EXPECT_EQ(piani, (std::vector<V>{V{60.54, 0.0, db::Value(), 0.0, 60.54, db::Value()},
                                   V{67.46, 0.0, db::Value(), 0.0, 67.46, db::Value()}}));
  EXPECT_EQ(16, avanzamento.massimo);
  EXPECT_EQ(16, avanzamento.passi);
  EXPECT_EQ(1, avanzamento.aperture);
  EXPECT_FALSE(avanzamento.aperto);
  EXPECT_TRUE(dialogs.prompts().empty());
}

// What the progress window showed: its maximum and value when it was shown and when it went.
struct OsservaProgresso : QObject {
  OsservaProgresso() { qApp->installEventFilter(this); }
  ~OsservaProgresso() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (auto* p = qobject_cast<frames::frmProg*>(o); p && (e->type() == QEvent::Show || e->type() == QEvent::Hide)) {
      visti.push_back({e->type() == QEvent::Show, p->maximum(), p->value()});
    }
    return false;
  }
  struct Visto {
    bool mostrato;
    int massimo, valore;
    bool operator==(const Visto&) const = default;
  };
  std::vector<Visto> visti;
};

TEST_F(InputTelai, TheProgressWindowCountsTheRunAndGoes) {
  prova();
  OsservaProgresso osserva;
  EXPECT_TRUE(frames::scriviInputTelai(context).ok);
  EXPECT_EQ((std::vector<OsservaProgresso::Visto>{{true, 16, 0}, {false, 16, 16}}), osserva.visti);
  EXPECT_FALSE(context.windows().isLoaded<frames::frmProg>());

  osserva.visti.clear();
  db().exec("DELETE FROM Piano WHERE NumPiano = 1");
  dialogs.expectInfo("Impossibile scrivere il file dati: i piani non sono numerati da 1 a 1 senza salti.",
                     framestest::kTitoloErrore);
  EXPECT_FALSE(frames::scriviInputTelai(context).ok);
  EXPECT_EQ((std::vector<OsservaProgresso::Visto>{{true, 16, 0}, {false, 16, 0}}), osserva.visti);
  EXPECT_FALSE(context.windows().isLoaded<frames::frmProg>());
}

// The reviewed file runs through the engine to a complete report of its
// three static cases.
TEST_F(InputTelai, GoldenFileRunsThroughTheEngine) {
  testsupport::CartellaProva cartella;
  const fs::path report = cartella / "prova.out";
  const enginetest::UscitaQuenzar u = enginetest::eseguiQuenzar(
      BRELVOX_SOURCE_DIR, {"/PROG=SPA", "/OUT=" + report.string(), "tests/app/frames/golden/prova.inp"});
  ASSERT_EQ(0, u.codice) << u.err;
  EXPECT_EQ("", u.err);
  const Righe r = enginetest::righeTesto(leggiFile(report));
  ASSERT_GT(r.size(), 3u);
  EXPECT_TRUE(r[0].starts_with("Programma: ZOLMIR 3.0"));
  EXPECT_EQ("Prova", r[4]);
  auto conta = [&](const std::string& riga) { return std::count(r.begin(), r.end(), riga); };
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(1, conta("SCHEMA DI CARICO N. " + std::to_string(k) + " ")) << k;
  EXPECT_EQ(3, conta("RISULTATI"));
  for (int k = 1; k <= 5; ++k) {
    const std::string telaio = "TELAIO N. " + std::to_string(k) + " ";
    EXPECT_EQ(4, conta(telaio)) << k;  // its data, then its results in each case
    EXPECT_EQ(1, conta(telaio + "- schema di carico n. 3 ")) << k;
  }
  EXPECT_EQ(0, std::count_if(r.begin(), r.end(), [](const std::string& l) { return l.starts_with("intestazione"); }));
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(Righe({"  esso appartiene", "", ""}), Righe(r.end() - 3, r.end()));
}

// Three storeys; frame 1 along X on columns 1, 2 and 3, 4 m apart, and the
// three frames around it that close the plan; 8 kN/m on every beam. Storey 2
// of frame 1 has no beam, and column 2, in no frame along Y, is absent
// there: column 2 of storey 3 has nothing under it, and would hang from the
// beams above it. The pre-check lists it and the writer refuses it. With the
// beams of storey 2 present it stands on them, and the frame's columns carry
// everything down.
TEST_F(InputTelai, AColumnWithNothingUnderItIsRefusedByName) {
  const std::int64_t job = cantiere("Pilastro mancante");
  const double xy[5][2] = {{0, 0}, {4, 0}, {8, 0}, {0, 5}, {8, 5}};
  for (int s = 1; s <= 3; ++s) {
    piano(job, s, 3, 100, 4, 2.5);
    for (int c = 1; c <= 5; ++c) pilastro(job, s, c, xy[c - 1][0], xy[c - 1][1]);
  }
  telaioCompleto(job, 1, "X", {1, 2, 3}, {1, 2, 3}, 8.0);
  telaioCompleto(job, 2, "X", {4, 5}, {1, 2, 3}, 8.0);
  telaioCompleto(job, 1, "Y", {1, 4}, {1, 2, 3}, 8.0);
  telaioCompleto(job, 2, "Y", {3, 5}, {1, 2, 3}, 8.0);
  db().exec("UPDATE Trave SET Presente = 'NO' WHERE Piano = 2 AND NumPil1 IN (1, 2) AND NumPil2 IN (2, 3)");
  db().exec("UPDATE Pilastro SET Presente = 'NO' WHERE Piano = 2 AND NumPilastro = 2");
  const std::string vuoto = "pilastro 2 al piano 3 poggia sul vuoto: non ha pilastro sotto né travi che lo reggano";
  EXPECT_EQ(std::vector<frames::Instabilita>({{3, "Il " + vuoto}}), frames::instabilita(frames::TelaiComposti(letto())));
  dialogs.expectInfo(QString::fromStdString("Impossibile scrivere il file dati: il " + vuoto + "."),
                     framestest::kTitoloErrore);
  EXPECT_FALSE(scrivi().ok);
  dialogs.verifyAllUsed();

  db().exec("UPDATE Trave SET Presente = 'SI' WHERE Piano = 2");
  EXPECT_TRUE(frames::instabilita(frames::TelaiComposti(letto())).empty());
  ASSERT_TRUE(scrivi().ok);
  testsupport::CartellaProva cartella;
  const fs::path report = cartella / "edif.out";
  const enginetest::UscitaQuenzar u = enginetest::eseguiQuenzar(
      cartella.percorso(), {"/PROG=SPA", "/DE", "/OUT=" + report.string(), tdb.paths().engineInput().string()});
  ASSERT_EQ(0, u.codice) << u.err;
  using testsupport::cercaRiga;
  const Righe r = testsupport::righeReport(leggiFile(report));
  const std::size_t risultati = cercaRiga(r, "RISULTATI", cercaRiga(r, "SCHEMA DI CARICO N. 3 "));
  const std::size_t tabella = cercaRiga(r, testsupport::kTabellaPilastri, cercaRiga(r, "TELAIO N. 1 ", risultati));
  ASSERT_LT(tabella, r.size());
  testsupport::verificaEquilibrio(testsupport::sforziPilastri(r, tabella), {-64, -64, -64}, "telaio 1 in direzione X");
}

TEST_F(InputTelai, FileHeadFollowsTheJob) {
  // Four frames on three storeys over columns 1, 2 (y 12) and 3, 4 (y 17), a
  // catalogue of six sections, a modulus with decimals.
  const std::int64_t job = semplice(3, 0, {1, 2, 3, 4, 5, 6});
  db().exec("UPDATE Cantiere SET ModuloElast = ?1", {*db::parseLocale("30000,5")});
  for (int s = 1; s <= 3; ++s) {
    for (int c = 1; c <= 4; ++c) pilastro(job, s, c, c % 2 == 1 ? 0.5 : 4.5, c <= 2 ? 12 : 17, std::int64_t(1));
  }
  telaioCompleto(job, 2, "X", {3, 4}, {1, 2, 3});
  telaioCompleto(job, 1, "X", {1, 2}, {1, 2, 3});
  telaioCompleto(job, 1, "Y", {1, 3}, {1, 2, 3});
  telaioCompleto(job, 2, "Y", {2, 4}, {1, 2, 3});
  const Righe r = scritto();
  ASSERT_GT(r.size(), 14u);
  EXPECT_EQ(Righe({"Semplice", "4,3,7", "R,.5,12,X", "R,.5,17,X", "R,.5,12,Y", "R,4.5,12,Y", "30000.5"}),
            Righe(r.begin(), r.begin() + 7));
  EXPECT_EQ(Righe(6, "R,.3,.3"), Righe(r.begin() + 7, r.begin() + 13));
  EXPECT_EQ("R,0.00,0.00", r[13]);
  EXPECT_EQ(14, avanzamento.massimo);
  EXPECT_EQ(14, avanzamento.passi);
  // 3 storeys: 2 n + 3 case lines, one head and three load lines per frame, the end line.
  EXPECT_EQ(14u + 4 * 7 + 9 + 4 * 4 + 1, r.size());
  EXPECT_EQ(std::string(37, '\x1a'), r.back());
  const std::string testo = leggiFile(tdb.paths().engineInput());
  EXPECT_EQ(std::string::npos, testo.find('\r'));
  EXPECT_EQ(std::string::npos, testo.find(' '));
}

TEST_F(InputTelai, JobNameIsSanitisedForTheEngine) {
  const struct {
    const char* nome;
    const char* riga;
  } casi[] = {
      {"Casa, Rossi", "Casa  Rossi"}, {"\"Villa\"", "Villa"},        {"dell'Aquila", "dellAquila"},
      {"Plovetti", "Plo vetti"},      {"  Prova  ", "Prova"},         {"zolmir-daskel", "zol mir-das kel"},
      {"PLOVETPLOVET", "PLO VETPLO VET"}, {"Plo,vet", "Plo vet"},     {"Città", "Città"},
      {",", ""},
      // Control bytes are blanks; the bytes of an accented letter stay.
      {"Casa\nRossi", "Casa Rossi"},    {"Casa\r\nRossi", "Casa  Rossi"}, {"a\tb\x7f" "c", "a b c"},
      {"\x1a" "Fine\x1a", "Fine"},     {"\x01" "è\x1f" "à", "è à"},      {"Plo\nvet", "Plo vet"},
      {"\r\n", ""},
  };
  for (const auto& c : casi) EXPECT_EQ(c.riga, frames::nomeIntestazione(c.nome)) << c.nome;

  // The stored name is kept; the engine reads the whole name as the title,
  // whatever line breaks an edited database put into it.
  const std::int64_t job = prova();
  const std::size_t righe = scritto().size();
  const std::string nome = "Zolmir, \"Villa\"\ndell'Aquila\r\nNord\tè\x1a" "Sud\r";
  db().exec("UPDATE Cantiere SET Nome = ?1 WHERE NumCantiere = ?2", {nome, job});
  const Righe r = scritto();
  EXPECT_EQ(righe, r.size());
  EXPECT_EQ("Zol mir  Villa dellAquila  Nord è Sud", r.at(0));
  EXPECT_EQ(db::Value(nome), db().queryValue("SELECT Nome FROM Cantiere WHERE NumCantiere = ?1", {job}));
  testsupport::CartellaProva cartella;
  const enginetest::UscitaQuenzar u = enginetest::eseguiQuenzar(
      cartella.percorso(), {"/PROG=SPA", "/OUT=" + (cartella / "n.out").string(), tdb.paths().engineInput().string()});
  EXPECT_EQ(0, u.codice) << u.err;
  EXPECT_EQ("", u.err);
  EXPECT_EQ("Zol mir  Villa dellAquila  Nord è Sud", enginetest::righeTesto(leggiFile(cartella / "n.out")).at(4));
}

TEST_F(InputTelai, GeometryOfAFrame) {
  // Storeys of 3.2 and 3.0, column lines at 0, 4 and 8.5: the block of the example.
  const std::int64_t job = cantiere("Geometria");
  piano(job, 1, 3.2, 100);
  piano(job, 2, 3.0, 100);
  for (int s = 1; s <= 2; ++s) {
    pilastro(job, s, 1, 0, 0, std::int64_t(1));
    pilastro(job, s, 2, 4, 0, std::int64_t(1));
    pilastro(job, s, 3, 8.5, 0, std::int64_t(1));
  }
  telaio(job, 1, "X");
  for (int s = 1; s <= 2; ++s) {
    for (auto [a, b] : {std::pair{1, 2}, {2, 3}}) {
      campata(job, 1, "X", s, a, b);
      trave(job, s, a, b, 20.0, std::int64_t(1));
    }
  }
  EXPECT_EQ(Righe({"3,2,0", "1,2,3", "3,3.2", "4,4.5", "1,1,1,1", "1,1,1,1,1,1", "1,2", "-20,-20", "-20,-20"}),
            blocco(job, 1, "X"));
}

TEST_F(InputTelai, SpanLengthsRoundToCentsHalfAwayFromZero) {
  for (const auto& [x, testo] : {std::pair{4.125, "4.13"}, {4.1249, "4.12"}, {0.8, ".8"}, {4.0, "4"}}) {
    const std::int64_t job = cantiere("Luci");
    piano(job, 1, 0.8, 100);
    pilastro(job, 1, 1, 1, 2);
    pilastro(job, 1, 2, 1, 2 + x);  // along y: the distance counts, whatever the axis
    telaioCompleto(job, 1, "X", {1, 2}, {1});
    const Righe r = blocco(job, 1, "X");
    EXPECT_EQ(testo, r[3]) << x;
    EXPECT_EQ(".8", r[2]);
  }
}

TEST_F(InputTelai, LevelsHeightsAndLoadsFollowPresence) {
  // Five storeys of 3 m; the frame 1-2-3-4 along X.
  const std::int64_t job = semplice(5, 4);
  telaio(job, 1, "X");
  for (int s = 1; s <= 5; ++s) {
    for (int c = 1; c < 4; ++c) campata(job, 1, "X", s, c, c + 1);
  }
  // Storey 1: presence texts; storey 2: no present beam (not a level);
  // storey 3: an absent beam between present ones; storeys 4 and 5: no
  // beams, so no floor ties the columns there: levels tied to no floor,
  // storey 4 one as column 4 has no section above it.
  trave(job, 1, 1, 2, 5.0, std::int64_t(4), std::string(" si "));
  trave(job, 1, 2, 3, -5.0, std::int64_t(4), std::string("NO"));
  trave(job, 1, 3, 4, 0.0, std::int64_t(4), std::string("SI"));
  for (int c = 1; c < 4; ++c) trave(job, 2, c, c + 1, 1.0, std::int64_t(4), c == 2 ? db::Value() : db::Value("no"));
  trave(job, 3, 1, 2, 20.0);
  trave(job, 3, 2, 3, 30.0, std::int64_t(4), std::string("NO"));
  trave(job, 3, 3, 4, 15.5);
  for (int c = 1; c < 4; ++c) trave(job, 4, c, c + 1, 1.0, std::int64_t(4), std::string("NO"));
  db().exec("UPDATE Pilastro SET Presente = 'NO' WHERE Piano = 1 AND NumPilastro = 2");
  db().exec("UPDATE Pilastro SET Presente = ' Si' WHERE Piano = 3 AND NumPilastro = 3");
  db().exec("UPDATE Pilastro SET Sezione = NULL WHERE Piano = 5 AND NumPilastro = 4");

  EXPECT_EQ(Righe({"4,4,0", "1,2,3,4", "3,3,6,3", "4,4,4", "0,0,0,0,0,0,4,13,4,4,13,4",
                   "1,1,1,13,1,1,1,1,1,1,1,1,1,13,1,1", "1,3", "-20,-15.5", "-5,0"}),
            blocco(job, 1, "X"));

  // Loads: the sign turned, nothing or 0 as 0.
  for (const auto& [carico, testo] : {std::pair{db::Value(5.0), "-5"}, {db::Value(-5.0), "5"}, {db::Value(0.5), "-.5"},
                                      {db::Value(0.0), "0"}, {db::Value(), "0"}}) {
    EXPECT_EQ(testo, frames::testoCarico(db::asDouble(carico)));
  }
}

// "no", " NO ", "No" and "NO" with a tab are one absence to the writer, to the
// frame elevation and to the reads alike: what is drawn is what the engine
// gets. So are "si" and " Si " one presence.
TEST_F(InputTelai, APresenceIsReadAlikeByTheWriterTheElevationAndTheReads) {
  const std::int64_t job = semplice(1, 3);
  telaio(job, 1, "X");
  for (int c = 1; c < 3; ++c) campata(job, 1, "X", 1, c, c + 1);
  trave(job, 1, 1, 2, 5.0);
  trave(job, 1, 2, 3, 5.0, std::int64_t(4), std::string("NO"));
  const auto letta = [&](const char* presente) {
    db().exec("UPDATE Trave SET Presente = ?1 WHERE NumPil1 = 2", {std::string(presente)});
    const frames::ElevazioneTelaio e = frames::leggiElevazione(db(), job, std::int64_t(1), "X", avanzamento);
    bool letto = false;
    for (const job::Trave& t : job::readBeams(db(), job)) {
      if (t.NumPil1 == 2) letto = job::isPresent(t.Presente);
    }
    return std::tuple{blocco(job, 1, "X"), e.travi.size(), letto};
  };
  const auto assente = letta("NO");
  const auto presente = letta("SI");
  EXPECT_NE(std::get<0>(assente), std::get<0>(presente));
  EXPECT_EQ(1u, std::get<1>(assente));
  EXPECT_EQ(2u, std::get<1>(presente));
  for (const char* testo : {"no", " NO ", "No", "NO\t"}) {
    SCOPED_TRACE(testo);
    EXPECT_EQ(assente, letta(testo));
  }
  for (const char* testo : {"si", " Si "}) {
    SCOPED_TRACE(testo);
    EXPECT_EQ(presente, letta(testo));
  }
}

TEST_F(InputTelai, AFrameTakesOnlyItsOwnSpans) {
  const std::int64_t job = semplice(2, 3);
  telaioCompleto(job, 1, "X", {1, 2, 3}, {1, 2});
  const Righe attese = blocco(job, 1, "X");
  // The spans of frame 1 along Y and of frame 2 along X.
  telaioCompleto(job, 1, " y", {1, 3}, {1, 2});
  telaioCompleto(job, 2, "X", {3, 1}, {1});
  EXPECT_EQ(attese, blocco(job, 1, "X"));
}

// Frame 1 along X broken in two by a deleted column (x 0, 4 | 12, 16), its
// columns numbered against their order along it (7, 3 | 2, 5), three
// storeys: its spans stored per storey as given, either end first (the job
// reads them by their first end, so that is their order too). What the
// writer gives: the engine input, or the refusal.
class SpanneTelaio : public framestest::TelaiTest {
 protected:
  using Spanne = std::vector<std::pair<int, int>>;
  Righe composto(const std::array<Spanne, 3>& perPiano) {
    const std::int64_t job = cantiere("Spanne");
    for (int s = 1; s <= 3; ++s) {
      piano(job, s, 3, 100);
      for (const auto& [c, x] : {std::pair{7, 0.0}, {3, 4.0}, {2, 12.0}, {5, 16.0}}) {
        pilastro(job, s, c, x, 0, std::int64_t(1));
      }
      for (const auto& [a, b] : {std::pair{7, 3}, {2, 5}, {3, 2}}) trave(job, s, a, b, 10.0 + s, std::int64_t(1));
    }
    telaio(job, 1, "X");
    for (int s = 1; s <= 3; ++s) {
      for (const auto& [a, b] : perPiano[std::size_t(s - 1)]) campata(job, 1, "X", s, a, b);
    }
    // The beam 3-2 belongs to the spans that name it; otherwise it is absent.
    db().exec("UPDATE Trave SET Presente = 'NO' WHERE NumCantiere = ?1 AND NumPil1 = 3 AND NumPil2 = 2 AND "
              "NOT EXISTS (SELECT 1 FROM Campata_Telaio c WHERE c.NumCantiere = ?1 AND c.NumPiano = Trave.Piano "
              "AND ((c.Pil1 = 3 AND c.Pil2 = 2) OR (c.Pil1 = 2 AND c.Pil2 = 3)))",
              {job});
    try {
      return frames::componiInputTelai(frames::TelaiComposti(job::Snapshot::read(db(), job)), avanzamento).righe;
    } catch (const frames::RifiutoDati& e) {
      return {e.what()};
    }
  }
};

TEST_F(SpanneTelaio, StoredEitherEndFirstTheSpansGiveTheSameInput) {
  const Righe atteso = composto({Spanne{{7, 3}, {2, 5}}, Spanne{{7, 3}, {2, 5}}, Spanne{{7, 3}, {2, 5}}});
  // Each run from its end at the origin's side, the runs along the axis.
  ASSERT_NE(atteso.end(), std::find(atteso.begin(), atteso.end(), "7,3")) << atteso[0];
  ASSERT_NE(atteso.end(), std::find(atteso.begin(), atteso.end(), "2,5"));
  EXPECT_LT(std::find(atteso.begin(), atteso.end(), "R,0,0,X"), std::find(atteso.begin(), atteso.end(), "R,12,0,X"));
  const std::array<Spanne, 3> casi[] = {
      {Spanne{{3, 7}, {5, 2}}, Spanne{{3, 7}, {5, 2}}, Spanne{{3, 7}, {5, 2}}},
      {Spanne{{3, 7}, {2, 5}}, Spanne{{7, 3}, {5, 2}}, Spanne{{5, 2}, {3, 7}}},
      {Spanne{{5, 2}, {7, 3}}, Spanne{{2, 5}, {3, 7}}, Spanne{{7, 3}, {2, 5}}},
  };
  for (const auto& caso : casi) EXPECT_EQ(atteso, composto(caso)) << caso[0][0].first << "-" << caso[0][0].second;
}

// Several faults at once: storey 1's runs and columns are refused before
// the storeys above, and those in the order of the storeys.
TEST_F(SpanneTelaio, OfSeveralFaultsTheFirstAlongTheFrameIsNamed) {
  const Spanne due{{7, 3}, {2, 5}};
  const auto maglia = [](int piano) {
    return "il telaio 1 in direzione X non è una maglia rettangolare completa al piano " + std::to_string(piano) + ".";
  };
  const struct {
    std::array<Spanne, 3> perPiano;
    std::string rifiuto;
  } casi[] = {
      // A span missing on storey 2, one too many on storey 3.
      {{due, Spanne{{5, 2}}, Spanne{{7, 3}, {3, 2}, {2, 5}}}, maglia(2)},
      {{due, Spanne{{3, 7}, {3, 2}, {5, 2}}, Spanne{{3, 7}}}, maglia(2)},
      // Storey 1 whole, the storeys above broken.
      {{Spanne{{7, 3}, {3, 2}, {2, 5}}, due, due}, maglia(2)},
      // A column that storey 1 has not, above a span missing below it.
      {{due, Spanne{{7, 3}}, Spanne{{7, 3}, {2, 5}, {5, 9}}}, maglia(1)},
      // Storey 1's runs turning back, with a span missing above.
      {{Spanne{{7, 3}, {2, 5}, {2, 7}}, due, due},
       "il telaio 1 in direzione X torna indietro al pilastro 7: le campate 3-7 e 7-2 si sovrappongono; correggere le "
       "coordinate dei pilastri o le campate del telaio."},
  };
  for (const auto& c : casi) EXPECT_EQ(Righe{c.rifiuto}, composto(c.perPiano)) << c.rifiuto;
}

TEST_F(InputTelai, StoreyOneNeedNotBeALevel) {
  const std::int64_t job = semplice(3, 2);
  telaio(job, 1, "X");
  for (int s = 1; s <= 3; ++s) {
    campata(job, 1, "X", s, 1, 2);
    trave(job, s, 1, 2, 8.0, std::int64_t(4), std::string(s == 1 ? "NO" : "SI"));
  }
  // A present beam without a section is no member: it takes no load and ties no floor.
  db().exec("UPDATE Trave SET Sezione = NULL WHERE Piano = 3");
  EXPECT_EQ(Righe({"2,2,0", "1,2", "3,6", "4", "0,4", "1,1,1,1", "2", "-8"}), blocco(job, 1, "X"));
}

// A storey whose beam is absent is reached over by the level above while
// its columns go on as they are. Where one of them changes there (absent or
// without a section on it, or on the storey above), the storey is a level
// tied to no floor (its span 0), and each column keeps its own storeys.
TEST_F(InputTelai, AStoreyWithoutBeamsIsALevelTiedToNoFloorWhereAColumnChanges) {
  const struct {
    const char* nome;
    int senzaTrave;      // the storey whose beam is absent
    db::LiteralSql sql;  // what a column loses
    Righe atteso;
  } casi[] = {
      {"nothing changes", 2, "UPDATE Pilastro SET Presente = 'SI' WHERE NumCantiere = ?1",
       {"2,2,0", "1,2", "6,3", "4", "4,4", "1,1,1,1", "1,3", "-8", "-8"}},
      {"absent on it", 2, "UPDATE Pilastro SET Presente = 'NO' WHERE NumCantiere = ?1 AND Piano = 2 AND NumPilastro = 2",
       {"2,3,0", "1,2", "3,3,3", "4", "4,0,4", "1,1,1,13,1,1", "1,3", "-8", "-8"}},
      {"no section on it", 2,
       "UPDATE Pilastro SET Sezione = NULL WHERE NumCantiere = ?1 AND Piano = 2 AND NumPilastro = 1",
       {"2,3,0", "1,2", "3,3,3", "4", "4,0,4", "1,1,13,1,1,1", "1,3", "-8", "-8"}},
      {"absent above it", 2, "UPDATE Pilastro SET Presente = 'NO' WHERE NumCantiere = ?1 AND Piano = 3 AND NumPilastro = 2",
       {"2,3,0", "1,2", "3,3,3", "4", "4,0,4", "1,13,1,1,1,1", "1,3", "-8", "-8"}},
      {"absent on storey 1, a level of its own", 2,
       "UPDATE Pilastro SET Presente = 'NO' WHERE NumCantiere = ?1 AND Piano = 1 AND NumPilastro = 2",
       {"2,2,0", "1,2", "6,3", "4", "4,4", "1,1,1,13", "1,3", "-8", "-8"}},
      {"storey 1 without a beam", 1,
       "UPDATE Pilastro SET Presente = 'NO' WHERE NumCantiere = ?1 AND Piano = 1 AND NumPilastro = 1",
       {"2,3,0", "1,2", "3,3,3", "4", "4,4,0", "1,1,1,1,13,1", "2,3", "-8", "-8"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::int64_t job = semplice(3, 2);
    telaio(job, 1, "X");
    for (int s = 1; s <= 3; ++s) {
      campata(job, 1, "X", s, 1, 2);
      trave(job, s, 1, 2, 8.0, std::int64_t(4), std::string(s == c.senzaTrave ? "NO" : "SI"));
    }
    db().exec(c.sql, {job});
    EXPECT_EQ(c.atteso, blocco(job, 1, "X"));
  }
}

TEST_F(InputTelai, CatalogueNumbersAreTablePositions) {
  // Sez 1, 2 and 5: the engine's sections 1, 2 and 3, the null section 4.
  const std::int64_t job = semplice(1, 2, {1, 5, 2});
  telaioCompleto(job, 1, "X", {1, 2}, {1});
  db().exec("UPDATE Trave SET Sezione = 5");
  db().exec("UPDATE Pilastro SET Sezione = 2 WHERE NumPilastro = 2");
  EXPECT_EQ(Righe({"2,1,0", "1,2", "3", "4", "3", "1,2", "1", "-10"}), blocco(job, 1, "X"));
  const Righe r = scritto();
  EXPECT_EQ("3,1,4", r[1]);  // along Y columns 1 and 2 are frames of their own
}

TEST_F(InputTelai, ColumnsOfFramesAlongYTurn) {
  const std::int64_t job = semplice(1, 3);
  telaioCompleto(job, 1, "X", {1, 2}, {1});
  telaioCompleto(job, 1, "y ", {2, 3}, {1});
  db().exec("UPDATE Pilastro SET BarY = BarX");
  db().exec("UPDATE Pilastro SET Sezione = 2 WHERE NumPilastro IN (1, 2)");  // 0.30 x 0.50
  db().exec("UPDATE Pilastro SET Sezione = 9 WHERE NumPilastro = 3");        // 0.40 x 0.60
  db().exec("DELETE FROM Sezioni WHERE Sez = 10");                            // no 0.60 x 0.40

  // Along X the own section; along Y (stored "y ") the turned one, 9 kept.
  std::set<std::int64_t> senzaRuotata;
  EXPECT_EQ("2,2", blocco(job, 1, "X")[5]);
  EXPECT_EQ("3,9", blocco(job, 1, "Y", &senzaRuotata)[5]);
  EXPECT_EQ(std::set<std::int64_t>{9}, senzaRuotata);

  // A square size the catalogue repeats: the first row of that size, by rowid.
  db().exec("INSERT INTO Sezioni (Sez, Base, Altezza) VALUES (20, 0.4, 0.4), (13, 0.3, 0.3)");
  db().exec("UPDATE Sezioni SET Sez = 21 WHERE Sez = 1");
  db().exec("UPDATE Pilastro SET Sezione = 8 WHERE NumPilastro = 2");   // 0.40 x 0.40: Sez 8 itself
  db().exec("UPDATE Pilastro SET Sezione = 13 WHERE NumPilastro = 3");  // 0.30 x 0.30: Sez 21
  const Righe r = scritto();
  EXPECT_NE(r.end(), std::find(r.begin(), r.end(), "R,4,4,Y"));
  // Sez 2..9, 11, 12, 13, 20, 21 are the engine's sections 1..13.
  const auto blocco = std::find(r.begin(), r.end(), "2,3") - 1;
  ASSERT_LT(blocco + 6, r.end());
  EXPECT_EQ("7,13", *(blocco + 5));
  EXPECT_TRUE(dialogs.prompts().empty());

  // Without a turned row: written with the column's own section, reported once.
  db().exec("UPDATE Pilastro SET Sezione = 9 WHERE NumPilastro IN (2, 3)");
  db().exec("UPDATE Pilastro SET Sezione = 4 WHERE NumPilastro = 1");  // a frame of its own along Y
  db().exec("DELETE FROM Sezioni WHERE Sez = 5");  // no 0.60 x 0.30 either
  dialogs.expectInfo(
      "Attenzione: il catalogo non contiene la sezione ruotata delle sezioni 4, 9 dei pilastri dei telai in "
      "direzione Y: è stata usata la sezione del pilastro.",
      "Scrittura del file dati");
  EXPECT_TRUE(scrivi().ok);
  EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);
}

// Every refusal: its message, nothing written, nothing stored. Rows the
// job's read cannot take (a second row of one member, spans of no frame) are
// refused by that read, naming them (%1 the job).
TEST_F(InputTelai, RefusalsChangeNothing) {
  const struct Caso {
    const char* nome;
    std::function<void(db::Database&, job::Coefficients&)> guasto;
    std::string testo;
    bool lettura = false;
  } casi[] = {
      {"no frames", [](db::Database& d, job::Coefficients&) {
         d.exec("DELETE FROM Telaio");
         d.exec("DELETE FROM Campata_Telaio");
       }, "il cantiere non contiene telai."},
      {"spans of no frame",
       [](db::Database& d, job::Coefficients&) { d.exec("DELETE FROM Telaio WHERE NumTelaio = 3"); },
       "tabella Campata_Telaio, cantiere %1, campate del telaio 3 in direzione Y, che non è fra i telai del cantiere",
       true},
      {"a frame without its spans", [](db::Database& d, job::Coefficients&) {
         d.exec("DELETE FROM Campata_Telaio WHERE NumTelaio = 2 AND Direzione = 'Y'");
       }, "la trave 2-5 al piano 1 non è in alcun telaio."},
      {"no storeys", [](db::Database& d, job::Coefficients&) { d.exec("DELETE FROM Piano"); },
       "il cantiere non contiene piani."},
      {"storey gap", [](db::Database& d, job::Coefficients&) { d.exec("UPDATE Piano SET NumPiano = 3 WHERE NumPiano = 2"); },
       "i piani non sono numerati da 1 a 2 senza salti."},
      {"height 0", [](db::Database& d, job::Coefficients&) { d.exec("UPDATE Piano SET Alt = 0 WHERE NumPiano = 2"); },
       "dati incompleti al piano 2."},
      {"no weight", [](db::Database& d, job::Coefficients&) { d.exec("UPDATE Piano SET WiPiano = NULL WHERE NumPiano = 1"); },
       "dati incompleti al piano 1."},
      {"no Ym", [](db::Database& d, job::Coefficients&) { d.exec("UPDATE Piano SET Ym = NULL WHERE NumPiano = 2"); },
       "dati incompleti al piano 2."},
      {"coefficient", [](db::Database&, job::Coefficients& k) { k[job::Coefficient::B] = std::nullopt; },
       "forze sismiche non calcolabili con i coefficienti e i pesi dei piani."},
      {"weights 0", [](db::Database& d, job::Coefficients&) { d.exec("UPDATE Piano SET WiPiano = 0"); },
       "forze sismiche non calcolabili con i coefficienti e i pesi dei piani."},
      {"empty catalogue", [](db::Database& d, job::Coefficients&) { d.exec("DELETE FROM Sezioni"); },
       "catalogo delle sezioni vuoto o incompleto."},
      {"catalogue row", [](db::Database& d, job::Coefficients&) { d.exec("UPDATE Sezioni SET Base = NULL WHERE Sez = 7"); },
       "catalogo delle sezioni vuoto o incompleto."},
      {"negative side", [](db::Database& d, job::Coefficients&) { d.exec("UPDATE Sezioni SET Altezza = -0.3 WHERE Sez = 7"); },
       "tabella Sezioni, campo Altezza, valore -0,3", true},
      {"kind", [](db::Database& d, job::Coefficients&) { d.exec("UPDATE Telaio SET Tipo = 'G' WHERE NumTelaio = 2 AND Direzione = 'Y'"); },
       "il telaio 2 in direzione Y non è di tipo R."},
      {"direction", [](db::Database& d, job::Coefficients&) {
         d.exec("UPDATE Telaio SET Direzione = 'Z' WHERE NumTelaio = 3");
         d.exec("UPDATE Campata_Telaio SET Direzione = 'Z' WHERE NumTelaio = 3");
       }, "il telaio 3 ha una direzione diversa da X e Y."},
      {"span missing", [](db::Database& d, job::Coefficients&) {
         d.exec("DELETE FROM Campata_Telaio WHERE NumPiano = 2 AND Pil1 = 4");
       }, "il telaio 2 in direzione X non è una maglia rettangolare completa al piano 2."},
      {"spans not chained", [](db::Database& d, job::Coefficients&) {
         d.exec("UPDATE Campata_Telaio SET Pil1 = 1 WHERE Pil1 = 2 AND Direzione = 'X'");
       }, "il telaio 1 in direzione X torna indietro al pilastro 1: le campate 2-1 e 1-3 si sovrappongono; correggere "
          "le coordinate dei pilastri o le campate del telaio."},
      {"spans in a ring", [](db::Database& d, job::Coefficients&) {
         d.exec("INSERT INTO Campata_Telaio (NumCantiere, NumTelaio, NumPiano, Direzione, Pil1, Pil2) "
                "SELECT NumCantiere, 1, 1, 'X', 3, 1 FROM Cantiere");
       }, "il telaio 1 in direzione X non è una maglia rettangolare completa al piano 1."},
      {"a column joined to three", [](db::Database& d, job::Coefficients&) {
         d.exec("INSERT INTO Campata_Telaio (NumCantiere, NumTelaio, NumPiano, Direzione, Pil1, Pil2) "
                "SELECT NumCantiere, 1, 1, 'X', 2, 5 FROM Cantiere");
       }, "il telaio 1 in direzione X non è una maglia rettangolare completa al piano 1."},
      {"a span from a column to itself", [](db::Database& d, job::Coefficients&) {
         d.exec("INSERT INTO Campata_Telaio (NumCantiere, NumTelaio, NumPiano, Direzione, Pil1, Pil2) "
                "SELECT NumCantiere, 1, 1, 'X', 3, 3 FROM Cantiere");
       }, "il telaio 1 in direzione X non è una maglia rettangolare completa al piano 1."},
      {"an upper span past storey 1's columns", [](db::Database& d, job::Coefficients&) {
         d.exec("INSERT INTO Campata_Telaio (NumCantiere, NumTelaio, NumPiano, Direzione, Pil1, Pil2) "
                "SELECT NumCantiere, 1, 2, 'X', 3, 6 FROM Cantiere");
       }, "il telaio 1 in direzione X non è una maglia rettangolare completa al piano 1."},
      {"runs that overlap", [](db::Database& d, job::Coefficients&) {
         d.exec("UPDATE Campata_Telaio SET Pil2 = 3 WHERE Pil1 = 1 AND Pil2 = 2 AND Direzione = 'X'");
         d.exec("UPDATE Campata_Telaio SET Pil2 = 5 WHERE Pil1 = 2 AND Pil2 = 3 AND Direzione = 'X'");
       }, "il telaio 1 in direzione X ha campate che si sovrappongono tra i pilastri 3 e 2; correggere le coordinate "
          "dei pilastri o le campate del telaio."},
      {"span copied", [](db::Database& d, job::Coefficients&) {
         d.exec("INSERT INTO Campata_Telaio (NumCantiere, NumTelaio, NumPiano, Direzione, Trave, Pil1, Pil2) "
                "SELECT NumCantiere, NumTelaio, NumPiano, Direzione, Trave, Pil1, Pil2 FROM Campata_Telaio "
                "WHERE NumTelaio = 1 AND Direzione = 'X' AND NumPiano = 1 ORDER BY Pil1 LIMIT 1");
       }, "tabella Campata_Telaio, cantiere %1, due righe della campata tra i pilastri 1 e 2 al piano 1 del telaio 1 "
          "in direzione X", true},
      {"beam copied reversed", [](db::Database& d, job::Coefficients&) {
         d.exec("INSERT INTO Trave (NumCantiere, Piano, NumPil1, NumPil2, Sezione, Presente, CaricoVert) "
                "SELECT NumCantiere, Piano, NumPil2, NumPil1, Sezione, 'NO', 1 FROM Trave "
                "WHERE Piano = 2 AND NumPil1 = 2 AND NumPil2 = 5");
       }, "tabella Trave, cantiere %1, due righe della trave tra i pilastri 2 e 5 al piano 2", true},
      {"column copied", [](db::Database& d, job::Coefficients&) {
         d.exec("INSERT INTO Pilastro (NumCantiere, Piano, NumPilastro, BarX, BarY, Sezione, Presente) "
                "SELECT NumCantiere, Piano, NumPilastro, BarX, BarY, Sezione, Presente FROM Pilastro "
                "WHERE Piano = 2 AND NumPilastro = 3");
       }, "tabella Pilastro, cantiere %1, due righe del pilastro 3 al piano 2", true},
      {"storey far above", [](db::Database& d, job::Coefficients&) {
         d.exec("INSERT INTO Campata_Telaio (NumCantiere, NumTelaio, NumPiano, Direzione, Pil1, Pil2) "
                "SELECT NumCantiere, 1, 999, 'Y', 1, 4 FROM Cantiere");
         d.exec("INSERT INTO Pilastro (NumCantiere, Piano, NumPilastro, Presente) "
                "SELECT NumCantiere, 999, 4, 'SI' FROM Cantiere");
       }, "il telaio 1 in direzione Y non è una maglia rettangolare completa al piano 999."},
      {"column position", [](db::Database& d, job::Coefficients&) {
         d.exec("UPDATE Pilastro SET BarY = NULL WHERE Piano = 1 AND NumPilastro = 5");
       }, "manca la posizione del pilastro 5 al piano 1 (telaio 2 in direzione X)."},
      {"column missing", [](db::Database& d, job::Coefficients&) {
         d.exec("DELETE FROM Pilastro WHERE Piano = 1 AND NumPilastro = 3");
       }, "manca la posizione del pilastro 3 al piano 1 (telaio 1 in direzione X)."},
      {"beam section", [](db::Database& d, job::Coefficients&) {
         d.exec("UPDATE Trave SET Sezione = 40 WHERE Piano = 2 AND NumPil1 = 2 AND NumPil2 = 5");
       }, "la sezione 40 della trave 2-5 al piano 2 (telaio 2 in direzione Y) non è nel catalogo."},
      {"column section", [](db::Database& d, job::Coefficients&) {
         d.exec("UPDATE Pilastro SET Sezione = 0 WHERE Piano = 1 AND NumPilastro = 6");
       }, "la sezione 0 del pilastro 6 al piano 1 (telaio 2 in direzione X) non è nel catalogo."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    db().exec("DELETE FROM Piano");
    db().exec("DELETE FROM Pilastro");
    db().exec("DELETE FROM Trave");
    db().exec("DELETE FROM Telaio");
    db().exec("DELETE FROM Campata_Telaio");
    db().exec("DELETE FROM Sezioni");
    db().exec(
        "INSERT INTO Sezioni (Sez, Base, Altezza) VALUES (1, 0.30, 0.30), (2, 0.30, 0.50), (3, 0.50, 0.30), "
        "(4, 0.30, 0.60), (5, 0.60, 0.30), (6, 0.30, 0.40), (7, 0.40, 0.30), (8, 0.40, 0.40), (9, 0.40, 0.60), "
        "(10, 0.60, 0.40), (11, 0.50, 0.50), (12, 0.60, 0.60)");
    const std::int64_t job = prova();
    fs::remove(tdb.paths().engineInput());
    ASSERT_TRUE(scrivi().ok);
    const std::string prima = leggiFile(tdb.paths().engineInput());
    db().exec("UPDATE Piano SET FxSchemaCaricoCond1 = 1, FySchemaCaricoCond2 = 2");
    job::Coefficients coefficienti;
    c.guasto(db(), coefficienti);
    memorizzaCoefficienti(coefficienti);
    const auto guasti = db().query("SELECT * FROM Piano ORDER BY rowid");

    if (c.lettura) {
      QString testo = QString::fromStdString(c.testo);
      if (testo.contains(QStringLiteral("%1"))) testo = testo.arg(job);
      const std::string motivo = "dato non ammissibile nel database: " + testo.toStdString();
      dialogs.expectInfo(testsupport::letturaFallita(db(), motivo.c_str()));
    } else {
      dialogs.expectInfo(QString::fromStdString("Impossibile scrivere il file dati: " + c.testo),
                         framestest::kTitoloErrore);
    }
    EXPECT_FALSE(scrivi().ok);
    if (!c.lettura) {
      EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);
    }
    dialogs.verifyAllUsed();
    EXPECT_EQ(prima, leggiFile(tdb.paths().engineInput()));
    EXPECT_TRUE(testsupport::temporaneiDi(tdb.paths().engineInput()).empty());
    EXPECT_EQ(guasti, db().query("SELECT * FROM Piano ORDER BY rowid"));
    EXPECT_FALSE(avanzamento.aperto);
    EXPECT_EQ(1, avanzamento.chiusure);
  }
}

// A copy of a frame's row (another program's, or a number typed twice) would
// write that frame twice in place of the one it hides: the writer refuses it
// by name, whatever the direction's case and blanks, before writing anything.
TEST_F(InputTelai, AFrameNumberUsedTwiceInItsDirectionIsRefused) {
  prova();
  ASSERT_TRUE(scrivi().ok);
  const std::string prima = leggiFile(tdb.paths().engineInput());
  db().exec("INSERT INTO Telaio (NumCantiere, NumTelaio, Tipo, Direzione) "
            "SELECT NumCantiere, 2, 'R', ' x' FROM Telaio WHERE NumTelaio = 1 AND Direzione = 'X'");
  const auto id = [&](const char* dir) {
    return QString::number(std::get<std::int64_t>(
        db().queryValue("SELECT ID FROM Telaio WHERE NumTelaio = 2 AND Direzione = ?1", {std::string(dir)})));
  };
  dialogs.expectInfo("Impossibile scrivere il file dati: telaio 2 in direzione X compare due volte (righe con ID " +
                         id("X") + " e " + id(" x") + " della tabella Telaio).",
                     framestest::kTitoloErrore);
  EXPECT_FALSE(scrivi().ok);
  dialogs.verifyAllUsed();
  EXPECT_EQ(prima, leggiFile(tdb.paths().engineInput()));

  // Another number in the other direction is another frame (without spans: nothing to write).
  db().exec("UPDATE Telaio SET NumTelaio = 4, Direzione = 'Y' WHERE Direzione = ' x'");
  EXPECT_TRUE(scrivi().ok);
}

// A file written by another program may hold a text where a number is
// stored: one that reads as a number gives the same file as the number, any
// other is refused by the read, naming it.
TEST_F(InputTelai, TextsInNumberColumnsReadAsTheirNumbersOrAreRefusedByName) {
  testsupport::tipiLiberi(tdb.paths().database());
  prova();
  db().exec("UPDATE Piano SET Alt = '3,5' WHERE NumPiano = 1");
  db().exec("UPDATE Pilastro SET BarX = ' 8.5 ' WHERE NumPilastro = 3");
  db().exec("UPDATE Trave SET Sezione = '4,0', CaricoVert = '25,0' WHERE CaricoVert = 25");
  db().exec("UPDATE Cantiere SET ModuloElast = '30000,0'");
  ASSERT_EQ(db::Value(std::string("3,5")), db().queryValue("SELECT Alt FROM Piano WHERE NumPiano = 1"));
  ASSERT_TRUE(scrivi().ok);
  EXPECT_EQ(leggiFile(kGolden), leggiFile(tdb.paths().engineInput()));

  const std::string job = db::boxText(db().queryValue("SELECT NumCantiere FROM Cantiere"));
  const struct {
    db::LiteralSql sql;
    std::string testo;
  } casi[] = {
      {"UPDATE Piano SET WiPiano = 'pesante' WHERE NumPiano = 1", "tabella Piano, campo WiPiano, cantiere " + job + ", valore pesante"},
      {"UPDATE Pilastro SET BarY = 'abc' WHERE Piano = 1 AND NumPilastro = 5",
       "tabella Pilastro, campo BarY, cantiere " + job + ", valore abc"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.testo);
    db::Transaction annullata = db().begin();  // undone after the check
    db().exec(c.sql);
    dialogs.expectInfo(QString::fromStdString("Errore nella lettura del database " + db().path().string() +
                                              ": dato non ammissibile nel database: " + c.testo +
                                              ". Operazione annullata."));
    EXPECT_FALSE(scrivi().ok);
    dialogs.verifyAllUsed();
  }
}

// The forces are stored before the new file is put in place: a failure of the
// store leaves file and job as they were; one after it leaves the earlier file
// with the new forces, never a new file with the old forces.
TEST_F(InputTelai, TheFileIsPutInPlaceOnlyAfterItsForcesAreStored) {
  prova();
  ASSERT_TRUE(scrivi().ok);
  const std::string prima = leggiFile(tdb.paths().engineInput());
  db().exec("UPDATE Piano SET FxSchemaCaricoCond1 = 1");
  const auto piani = db().query("SELECT * FROM Piano ORDER BY rowid");
  db().exec("DELETE FROM Sezioni WHERE Sez = 12");  // a file that would differ

  // The database refuses the forces of storey 2.
  db().exec(
      "CREATE TRIGGER rifiuta BEFORE UPDATE ON Piano WHEN NEW.NumPiano = 2 "
      "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
  dialogs.expectInfo(framestest::scritturaFallita(db()));
  EXPECT_FALSE(scrivi().ok);
  dialogs.verifyAllUsed();
  EXPECT_EQ(prima, leggiFile(tdb.paths().engineInput()));
  EXPECT_EQ(piani, db().query("SELECT * FROM Piano ORDER BY rowid"));
  EXPECT_TRUE(testsupport::temporaneiDi(tdb.paths().engineInput()).empty());
  EXPECT_FALSE(avanzamento.aperto);
  db().exec("DROP TRIGGER rifiuta");
  db().exec("INSERT INTO Sezioni (Sez, Base, Altezza) VALUES (12, 0.60, 0.60)");

  // edif.inp is a folder: refused before anything is stored.
  fs::remove(tdb.paths().engineInput());
  fs::create_directory(tdb.paths().engineInput());
  dialogs.expectInfo(QString::fromStdString("Impossibile scrivere il file dati " + tdb.paths().engineInput().string() +
                                            ": è una cartella"),
                     framestest::kTitoloErrore);
  EXPECT_FALSE(scrivi().ok);
  dialogs.verifyAllUsed();
  EXPECT_TRUE(fs::is_directory(tdb.paths().engineInput()));
  EXPECT_EQ(piani, db().query("SELECT * FROM Piano ORDER BY rowid"));
  EXPECT_TRUE(testsupport::temporaneiDi(tdb.paths().engineInput()).empty());
  EXPECT_FALSE(avanzamento.aperto);
}

}  // namespace
