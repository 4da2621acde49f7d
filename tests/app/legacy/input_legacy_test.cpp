/*
 * Checks the commands of the legacy input window. Command7 writes the engine input file with the
 * structure only, and Command8 writes it with the seismic loads appended. Command6 computes the
 * floors' seismic forces into the two vertex lists and the Piano table, and Command9 lists missing
 * floor and coefficient data. Tests seed a job through the fixture (provaLegacy, cantiere, piano)
 * and stored coefficients, then break it with SQL to check that each refusal names the fault. Each
 * refusal must leave the file, the lists and the stored forces as they were. One test also runs
 * the engine on the golden input directly.
 */
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "InputLegacyFixture.h"
#include "app/db/NumberText.h"
#include "support/CartellaProva.h"
#include "support/EsempiGolden.h"
#include "support/Golden.h"

namespace legacytest {
namespace {

using framestest::leggiFile;

const QString kTitoloForze = QStringLiteral("Forze sismiche");
const QString kTitoloFile = framestest::kTitoloErrore;

class InputLegacy : public InputLegacyTest {
 protected:
  // The forces stored in the job's floors: Fx1, Fy1, Fx2, Fy2 by NumPiano.
  std::vector<std::vector<db::Value>> forzeSalvate() {
    return db().query(
        "SELECT FxSchemaCaricoCond1, FySchemaCaricoCond1, FxSchemaCaricoCond2, FySchemaCaricoCond2 FROM Piano "
        "ORDER BY NumPiano");
  }
  // Changes from a table of cases.
  void esegui(const std::vector<std::string>& sql) {
    for (const std::string& s : sql) {
      // sqlite3_exec is used directly so a case can hold any SQL text without binding; a failing
      // statement stops the test and is printed.
      ASSERT_EQ(SQLITE_OK, sqlite3_exec(db().handle(), s.c_str(), nullptr, nullptr, nullptr)) << s;
    }
  }
};

TEST_F(InputLegacy, TheReviewedJobGivesTheReviewedFile) {
  provaLegacy();
  clicca("Command7");
  clicca("Command8");
  // Command8 after Command7 leaves the golden text in the file and no temporary file beside it.
  EXPECT_TRUE(testsupport::ugualeAlGolden(kGoldenEdificio, leggiFile(edificio())));
  EXPECT_TRUE(testsupport::temporaneiDi(edificio()).empty());
  // The gamma ratios go to verticiX and the forces to verticiY, both with comma decimals.
  EXPECT_EQ(QStringList({"0,76", "1,41"}), voci(centro().baricentro().verticiX()));
  EXPECT_EQ(QStringList({"60,54", "67,46"}), voci(centro().baricentro().verticiY()));
  const auto forze = forzeSalvate();
  // Each floor's force is stored as Fx for load case 1 and as Fy for case 2, with the cross terms
  // at 0.
  EXPECT_EQ((std::vector<db::Value>{60.54, 0.0, 0.0, 60.54}), forze[0]);
  EXPECT_EQ((std::vector<db::Value>{67.46, 0.0, 0.0, 67.46}), forze[1]);

  // Each load command appends a further set after the end-of-data line.
  const Righe golden = framestest::righe(leggiFile(kGoldenEdificio));
  // The golden file has 73 lines: the first 55 are the structure and the last 18 are the loads, so
  // a second Command8 gives 73 + 18 = 91 lines.
  ASSERT_EQ(73u, golden.size());
  clicca("Command8");
  Righe attese = golden;
  attese.insert(attese.end(), golden.begin() + 55, golden.end());
  EXPECT_EQ(attese, scritte());

  // The structure alone.
  clicca("Command7");
  // Command7 rewrites the file down to the 55 structure lines, dropping every appended load set.
  EXPECT_EQ(Righe(golden.begin(), golden.begin() + 55), scritte());
}

// The reviewed file runs through the engine to a complete report of its
// three static cases.
TEST_F(InputLegacy, TheReviewedFileRunsThroughTheEngine) {
  testsupport::CartellaProva cartella;
  const fs::path report = cartella / "edificio.out";
  // The engine is given the golden input by its path under the source folder and writes its report
  // into a scratch folder.
  const enginetest::UscitaQuenzar u = enginetest::eseguiQuenzar(
      BRELVOX_SOURCE_DIR, {"/PROG=SPA", "/OUT=" + report.string(), "tests/app/legacy/golden/edificio.inp"});
  ASSERT_EQ(0, u.codice) << u.err;
  EXPECT_EQ("", u.err);
  const Righe r = enginetest::righeTesto(leggiFile(report));
  auto conta = [&](const std::string& riga) { return std::count(r.begin(), r.end(), riga); };
  // Three load cases, three RISULTATI blocks, and each of the 5 frames named 4 times.
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(1, conta("SCHEMA DI CARICO N. " + std::to_string(k) + " ")) << k;
  EXPECT_EQ(3, conta("RISULTATI"));
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(4, conta("TELAIO N. " + std::to_string(k) + " ")) << k;
  EXPECT_EQ(0, std::count_if(r.begin(), r.end(), [](const std::string& l) { return l.starts_with("intestazione"); }));
}

TEST_F(InputLegacy, HeadLinesFollowTheJobNotItsStaleCounts) {
  const std::int64_t job = provaLegacy();
  // The stale NumCampate '7' must not reach the head lines. Only sections 1, 2 and 5 remain and
  // every beam uses 5, so the catalogue block is three R lines.
  db().exec("UPDATE Telaio SET NumCampate = '7'");
  db().exec("DELETE FROM Sezioni WHERE Sez NOT IN (1, 2, 5)");
  db().exec("UPDATE Trave SET Sezione = 5");
  // A line break or the end-of-data byte in the name cuts no line.
  for (const auto& [nome, titolo] : {std::pair{"Casa, Rossi", "Casa  Rossi"}, {"dell'Aquila", "dellAquila"},
                                     {"Città\nAlta\r\n\tè\x1a" "Sud\x7f", "Città Alta   è Sud"}}) {
    db().exec("UPDATE Cantiere SET Nome = ?1 WHERE NumCantiere = ?2", {std::string(nome), job});
    clicca("Command7");
    const Righe r = scritte();
    // 46 lines whatever the name, so none of these characters splits a line.
    ASSERT_EQ(46u, r.size());
    EXPECT_EQ(Righe({titolo, "5,2,3"}), Righe(r.begin(), r.begin() + 2));
    EXPECT_EQ(Righe({"R,.3,.3", "R,.3,.5", "R,.6,.3"}), Righe(r.begin() + 8, r.begin() + 11));
    EXPECT_EQ(Righe({"3,2,0", "1,2,3", "3,3.5", "4,4.5", "3,3,3,3", "2,2,2,2,2,2", "1,2"}),
              Righe(r.begin() + 11, r.begin() + 18));
  }
}

// A job without frames: the title, the counts, the modulus, the sections.
TEST_F(InputLegacy, AJobWithoutFramesGivesItsHeadOnly) {
  // A job with no frames and a NULL modulus still writes 15 lines: the title, the count line
  // "0,1,12", a zero line and then the catalogue.
  const std::int64_t job = cantiere("Vuoto", 0);
  piano(job, 1, 3, 100);
  db().exec("UPDATE Cantiere SET ModuloElast = NULL");
  clicca("Command7");
  const Righe r = scritte();
  ASSERT_EQ(15u, r.size());
  EXPECT_EQ(Righe({"Vuoto", "0,1,12", "0", "R,.3,.3"}), Righe(r.begin(), r.begin() + 4));
}

// One refusal case: the button to click, the SQL that breaks the job, the expected text, and the
// coefficients to store (all empty by default).
struct Rifiuto {
  const char* comando;
  std::vector<std::string> sql;
  const char* testo;
  job::Coefficients coefficienti = {};
};

TEST_F(InputLegacy, RefusalsChangeNeitherTheFileNorTheFloors) {
  // Command7 and Command8 share these checks, so each fault is tried on one of them; where it
  // applies, the text names the floor, the frame and the direction.
  const Rifiuto casi[] = {
      {"Command7", {"DELETE FROM Piano"}, "il cantiere non contiene piani."},
      {"Command8", {"UPDATE Piano SET NumPiano = 3 WHERE NumPiano = 2"}, "i piani non sono numerati da 1 a 2 senza salti."},
      {"Command7", {"UPDATE Piano SET Alt = NULL WHERE NumPiano = 2"}, "dati incompleti al piano 2."},
      {"Command8", {"UPDATE Piano SET Ym = NULL WHERE NumPiano = 1"}, "dati incompleti al piano 1."},
      {"Command8", {}, "forze sismiche non calcolabili con i coefficienti e i pesi dei piani.",
       {{6.0, 1.0, 1.0, std::nullopt, 1.0}}},
      {"Command8", {"UPDATE Piano SET WiPiano = NULL WHERE NumPiano = 1"},
       "forze sismiche non calcolabili con i coefficienti e i pesi dei piani."},
      {"Command8", {"UPDATE Piano SET WiPiano = 0"}, "forze sismiche non calcolabili con i coefficienti e i pesi dei piani."},
      {"Command7", {"DELETE FROM Sezioni"}, "catalogo delle sezioni vuoto o incompleto."},
      {"Command8", {"UPDATE Sezioni SET Altezza = NULL WHERE Sez = 12"}, "catalogo delle sezioni vuoto o incompleto."},
      {"Command7", {"UPDATE Telaio SET Tipo = 'T' WHERE NumTelaio = 2 AND Direzione = 'X'"},
       "il telaio 2 in direzione X non è di tipo R."},
      {"Command8",
       {"UPDATE Telaio SET Direzione = 'Z' WHERE NumTelaio = 3",
        "UPDATE Campata_Telaio SET Direzione = 'Z' WHERE NumTelaio = 3"},
       "il telaio 3 ha una direzione diversa da X e Y."},
      {"Command7", {"DELETE FROM Campata_Telaio WHERE NumTelaio = 1 AND Direzione = 'Y' AND NumPiano = 1"},
       "il telaio 1 in direzione Y non è una maglia rettangolare completa al piano 1."},
      {"Command7", {"DELETE FROM Campata_Telaio WHERE NumTelaio = 1 AND Direzione = 'X' AND NumPiano = 2 AND Pil1 = 2"},
       "il telaio 1 in direzione X non è una maglia rettangolare completa al piano 2."},
      {"Command7",
       {"INSERT INTO Campata_Telaio (NumCantiere, NumTelaio, NumPiano, Direzione, Pil1, Pil2) "
        "SELECT NumCantiere, 3, 3, 'Y', 3, 6 FROM Cantiere"},
       "il telaio 3 in direzione Y non è una maglia rettangolare completa al piano 3."},
      {"Command7", {"UPDATE Pilastro SET BarY = NULL WHERE Piano = 1 AND NumPilastro = 3"},
       "manca la posizione del pilastro 3 al piano 1 (telaio 1 in direzione X)."},
      {"Command7", {"DELETE FROM Trave WHERE Piano = 2 AND NumPil1 = 4 AND NumPil2 = 5"},
       "manca la trave 4-5 al piano 2 (telaio 2 in direzione X)."},
      {"Command8", {"DELETE FROM Pilastro WHERE Piano = 2 AND NumPilastro = 6"},
       "manca il pilastro 6 al piano 2 (telaio 2 in direzione X)."},
      {"Command7", {"UPDATE Trave SET Sezione = NULL WHERE Piano = 1 AND NumPil1 = 1 AND NumPil2 = 2"},
       "manca la sezione della trave 1-2 al piano 1 (telaio 1 in direzione X)."},
      {"Command7", {"UPDATE Pilastro SET Sezione = NULL WHERE Piano = 2 AND NumPilastro = 4"},
       "manca la sezione del pilastro 4 al piano 2 (telaio 2 in direzione X)."},
      {"Command8", {"UPDATE Trave SET Sezione = 99 WHERE Piano = 2 AND NumPil1 = 3 AND NumPil2 = 6"},
       "la sezione 99 della trave 3-6 al piano 2 (telaio 3 in direzione Y) non è nel catalogo."},
      {"Command7", {"UPDATE Pilastro SET Sezione = 13 WHERE Piano = 1 AND NumPilastro = 5"},
       "la sezione 13 del pilastro 5 al piano 1 (telaio 2 in direzione X) non è nel catalogo."},
  };
  // The catalogue is copied once because some cases delete or alter Sezioni; each case restores it
  // and rebuilds the job.
  const auto catalogo = db().query("SELECT Sez, Base, Altezza FROM Sezioni");
  for (const Rifiuto& caso : casi) {
    SCOPED_TRACE(caso.testo);
    db().exec("DELETE FROM Cantiere");
    db().exec("DELETE FROM Sezioni");
    for (const auto& r : catalogo) db().exec("INSERT INTO Sezioni (Sez, Base, Altezza) VALUES (?1, ?2, ?3)", r);
    provaLegacy();
    esegui(caso.sql);
    memorizzaCoefficienti(caso.coefficienti);
    // A stale file, a stale vertex and the unset forces are the state a refusal must leave
    // untouched.
    std::ofstream(edificio(), std::ios::binary) << "vecchio\r\n";
    centro().baricentro().verticiX()->clear();
    centro().baricentro().verticiX()->addItem("x");
    dialogs.expectInfo(QStringLiteral("Impossibile scrivere il file dati: ") + QString::fromUtf8(caso.testo),
                       kTitoloFile);
    clicca(caso.comando);
    dialogs.verifyAllUsed();
    EXPECT_EQ("vecchio\r\n", leggiFile(edificio()));
    EXPECT_EQ(QStringList({"x"}), voci(centro().baricentro().verticiX()));
    // Four default values per floor, so not even Command8 stored a force.
    for (const auto& forze : forzeSalvate()) EXPECT_EQ(std::vector<db::Value>(4), forze);
  }
}

TEST_F(InputLegacy, AFileThatCannotBeWrittenIsSaidAndTheOldOneKept) {
  provaLegacy();
  // A folder where the file goes: it cannot be replaced.
  fs::create_directory(edificio());
  fs::create_directory(edificio() / "vecchio");
  // Both commands name the folder and leave its content in place, with no temporary file behind.
  for (const char* comando : {"Command7", "Command8"}) {
    dialogs.expectInfo(QStringLiteral("Impossibile scrivere il file dati ") +
                           QString::fromStdString(edificio().string()) + QStringLiteral(": è una cartella"),
                       kTitoloFile);
    clicca(comando);
    dialogs.verifyAllUsed();
    EXPECT_TRUE(fs::is_directory(edificio() / "vecchio"));
    EXPECT_TRUE(testsupport::temporaneiDi(edificio()).empty());
  }
  // The forces of the load command stay stored.
  EXPECT_EQ((std::vector<db::Value>{60.54, 0.0, 0.0, 60.54}), forzeSalvate()[0]);
}

// The loads are added to the input as it is: a FIFO in its place is not read
// (it would wait for a writer for ever) but named, and left as it is.
TEST_F(InputLegacy, AFifoInPlaceOfTheInputIsNamedAndLeft) {
  provaLegacy();
  ASSERT_EQ(0, ::mkfifo(edificio().c_str(), 0600));
  dialogs.expectInfo(QStringLiteral("Impossibile scrivere il file dati ") + QString::fromStdString(edificio().string()) +
                         QStringLiteral(": non è un file regolare"),
                     kTitoloFile);
  clicca("Command8");
  dialogs.verifyAllUsed();
  EXPECT_TRUE(fs::is_fifo(edificio()));
}

// Height and weight per floor, the S coefficient as typed, and the lists expected in verticiX and
// verticiY.
struct CasoForze {
  std::vector<std::pair<double, double>> piani;  // height, weight
  std::string S;
  QStringList gamma;
  QStringList forze;
};

TEST_F(InputLegacy, ForcesAreListedAndStored) {
  // Rows cover an even building, one floor, a zero-weight floor in the middle and a zero-weight
  // top floor. S "2" yields zero force on every floor, while "6" and "6,5" do not. A zero weight
  // on some floors is accepted here, unlike zero on all floors in the refusal tests.
  const CasoForze casi[] = {
      {{{3, 50}, {3, 50}, {3, 50}}, "6", {"0,5", "1,0", "1,5"}, {"1,0", "2,0", "3,0"}},
      {{{3.5, 100}}, "6", {"1,0"}, {"4,0"}},
      {{{3, 50}, {4, 0}, {3, 10}}, "2", {"0,72", "1,68", "2,4"}, {"0,0", "0,0", "0,0"}},
      {{{3, 100}, {3, 0}}, "6,5", {"1,0", "2,0"}, {"4,5", "0,0"}},
  };
  for (const CasoForze& caso : casi) {
    SCOPED_TRACE(caso.S + " " + caso.gamma.join(' ').toStdString());
    db().exec("DELETE FROM Cantiere");
    const std::int64_t job = cantiere("Forze");
    for (std::size_t k = 0; k < caso.piani.size(); ++k) piano(job, int(k + 1), caso.piani[k].first, caso.piani[k].second);
    job::Coefficients c;
    c[job::Coefficient::S] = db::parseTyped(caso.S);
    memorizzaCoefficienti(c);
    for (int volta = 0; volta < 2; ++volta) {  // twice stores the same
      clicca("Command6");
      EXPECT_EQ(caso.gamma, voci(centro().baricentro().verticiX()));
      EXPECT_EQ(caso.forze, voci(centro().baricentro().verticiY()));
      const auto salvate = forzeSalvate();
      ASSERT_EQ(caso.piani.size(), salvate.size());
      for (std::size_t k = 0; k < salvate.size(); ++k) {
        // The stored force equals the shown text read back, for example "4,5" as 4.5.
        const double F = *db::parseLocale(caso.forze[int(k)].toStdString());
        EXPECT_EQ((std::vector<db::Value>{F, 0.0, 0.0, F}), salvate[k]);
      }
    }
  }
}

TEST_F(InputLegacy, TwentyFiveFloorsAreAccepted) {
  const std::int64_t job = cantiere("Alto");
  for (int k = 1; k <= 25; ++k) piano(job, k, 3, 100);
  // forzeBas reports success and lists one force per floor.
  EXPECT_TRUE(centroLegacy().forzeBas());
  EXPECT_EQ(25, centro().baricentro().verticiY()->count());
  EXPECT_EQ("7,69", centro().baricentro().verticiY()->item(24)->text());  // 0.04 * 25 * 2 * 100 / 26
}

// These are the same faults as in the file checks, but the box uses the forces title and its
// sentence starts with a capital. A floor without height is refused as forces not computable, not
// as incomplete data. The whole Piano table must compare equal before and after, and both lists
// keep their single stale item.
TEST_F(InputLegacy, ForceRefusalsLeaveFloorsAndListsAlone) {
  const Rifiuto casi[] = {
      {"", {"DELETE FROM Piano"}, "Il cantiere non contiene piani."},
      {"", {"UPDATE Piano SET NumPiano = 5 WHERE NumPiano = 1"}, "I piani non sono numerati da 1 a 2 senza salti."},
      {"", {}, "Forze sismiche non calcolabili con i coefficienti e i pesi dei piani.",
       {{std::nullopt, 1.0, 1.0, 1.0, 1.0}}},
      {"", {"UPDATE Piano SET Alt = NULL WHERE NumPiano = 2"},
       "Forze sismiche non calcolabili con i coefficienti e i pesi dei piani."},
      {"", {"UPDATE Piano SET WiPiano = NULL WHERE NumPiano = 1"},
       "Forze sismiche non calcolabili con i coefficienti e i pesi dei piani."},
      {"", {"UPDATE Piano SET WiPiano = 0"}, "Forze sismiche non calcolabili con i coefficienti e i pesi dei piani."},
  };
  for (const Rifiuto& caso : casi) {
    SCOPED_TRACE(caso.testo);
    db().exec("DELETE FROM Cantiere");
    const std::int64_t job = cantiere("Forze");
    piano(job, 1, 3, 50);
    piano(job, 2, 3, 50);
    esegui(caso.sql);
    memorizzaCoefficienti(caso.coefficienti);
    for (QListWidget* lista : {centro().baricentro().verticiX(), centro().baricentro().verticiY()}) {
      lista->clear();
      lista->addItem("vertice");
    }
    const auto prima = db().query("SELECT * FROM Piano ORDER BY NumPiano");
    dialogs.expectInfo(QString::fromUtf8(caso.testo), kTitoloForze);
    clicca("Command6");
    dialogs.verifyAllUsed();
    EXPECT_EQ(prima, db().query("SELECT * FROM Piano ORDER BY NumPiano"));
    EXPECT_EQ(QStringList({"vertice"}), voci(centro().baricentro().verticiX()));
    EXPECT_EQ(QStringList({"vertice"}), voci(centro().baricentro().verticiY()));
  }
}

TEST_F(InputLegacy, AFailedStoreIsRolledBackAndSaid) {
  const std::int64_t job = cantiere("Forze");
  piano(job, 1, 3, 50);
  piano(job, 2, 3, 50);
  // The trigger aborts only floor 2's update.
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db().handle(),
                                    "CREATE TRIGGER rifiuta BEFORE UPDATE ON Piano WHEN NEW.NumPiano = 2 "
                                    "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END",
                                    nullptr, nullptr, nullptr));
  dialogs.expectInfo(testsupport::scritturaFallita(db()));
  // forzeBas returns false and shows the box built by scritturaFallita, and all four columns of
  // both floors stay default, so floor 1's write is undone too.
  EXPECT_FALSE(centroLegacy().forzeBas());
  for (const auto& forze : forzeSalvate()) EXPECT_EQ(std::vector<db::Value>(4), forze);
  // The forces list stays empty on failure.
  EXPECT_EQ(0, centro().baricentro().verticiY()->count());
}

// The SQL changes and coefficients for one case, and the lines expected in the floor list.
struct CasoControllo {
  std::vector<std::string> sql;
  job::Coefficients coefficienti;
  QStringList righe;
};

TEST_F(InputLegacy, FloorCheckListsWhatIsMissing) {
  // Coefficient gaps come first. Floor gaps follow, grouped by field in the order H, Area, Xm, Ym,
  // Wi, and by floor within a field. A zero counts as omitted, and a floor number missing from a
  // non-empty table reports all its fields. With no floors at all, only coefficient gaps are
  // listed.
  const CasoControllo casi[] = {
      {{"UPDATE Piano SET Xm = 0 WHERE NumPiano = 2", "UPDATE Piano SET WiPiano = NULL WHERE NumPiano = 1"},
       {},
       {"Xm omesso al Piano N° 2", "Wi Piano omesso al Piano N° 1"}},
      {{"UPDATE Piano SET Alt = 0 WHERE NumPiano = 1"},
       {{6.0, 1.0, 1.0, 1.0, std::nullopt}},
       {"IO omesso", "H Piano omesso al Piano N° 1"}},
      {{}, {{std::nullopt, std::nullopt, 1.5, std::nullopt, 1.0}}, {"S omesso", "R omesso", "B omesso"}},
      {{}, {}, {}},
      {{"UPDATE Piano SET NumPiano = 3 WHERE NumPiano = 2"},
       {},
       {"H Piano omesso al Piano N° 2", "Area Piano omesso al Piano N° 2", "Xm omesso al Piano N° 2",
        "Ym omesso al Piano N° 2", "Wi Piano omesso al Piano N° 2"}},
      {{"DELETE FROM Piano"}, {{6.0, 1.0, 1.0, 1.0, std::nullopt}}, {"IO omesso"}},
  };
  for (const CasoControllo& caso : casi) {
    SCOPED_TRACE(caso.righe.join('|').toStdString());
    db().exec("DELETE FROM Cantiere");
    const std::int64_t job = cantiere("Controllo");
    piano(job, 1, 3, 50);
    piano(job, 2, 3, 50);
    esegui(caso.sql);
    memorizzaCoefficienti(caso.coefficienti);
    // A stale "1" is added so the check must replace the list, not append to it.
    centro().listaPiani()->addItem("1");
    clicca("Command9");
    EXPECT_EQ(caso.righe, voci(centro().listaPiani()));
  }
}

}  // namespace
}  // namespace legacytest
