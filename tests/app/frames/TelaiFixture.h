/*
 * A gtest fixture for the frames writer. Each test gets a database of its own, scripted dialogs
 * and an application context wired to both, plus helpers that insert job, storey, column, frame,
 * span and beam rows straight into the tables. A test builds a job, either row by row or whole
 * through prova, then calls scrivi or scritto. Both run frames::scriviInputTelai with a freshly
 * reset progress recorder, and scritto also reads the engine input file back as lines. cantiere
 * must come first, since it sets the open job that memorizzaCoefficienti, letto and the writer
 * use.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/application/Collegamento.h"
#include "app/context/AppContext.h"
#include "app/job/Reads.h"
#include "app/job/Writes.h"
#include "app/db/Database.h"
#include "app/frames/InputTelai.h"
#include "app/frames/ScritturaInputTelai.h"
#include "app/job/Snapshot.h"
#include "support/EsempiGolden.h"
#include "support/db/TempDatabase.h"
#include "support/qt/ScriptedDialogs.h"
#include "support/qt/ScrittureRifiutate.h"

namespace framestest {

namespace fs = std::filesystem;

inline const QString kTitoloErrore = QStringLiteral("Errore nella scrittura del file dati");
using testsupport::scritturaFallita;

// The progress of a run as the writer drives it.
struct AvanzamentoRegistrato : frames::Avanzamento {
  // Each call stores the maximum and marks the bar open. Tests can compare aperture with chiusure
  // to check that every opening was closed.
  void inizia(int m) override {
    massimo = m;
    aperto = true;
    ++aperture;
  }
  void passo() override { ++passi; }
  void chiudi() override {
    aperto = false;
    ++chiusure;
  }
  // -1 means inizia has not been called since the last reset in scrivi.
  int massimo = -1;
  int passi = 0;
  int aperture = 0;
  int chiusure = 0;
  bool aperto = false;
};

using enginetest::leggiFile;

// Lines of a text ended by LF.
inline std::vector<std::string> righe(const std::string& testo) { return enginetest::righeTesto(testo); }

// A data folder and database of the test's own, scripted dialogs, the
// application context with the windows wired as the application wires them,
// and rows written straight into the tables.
class TelaiTest : public testing::Test {
 protected:
  // Runs after every member is built, so the wiring sees a complete context.
  TelaiTest() { application::collegaFinestre(context); }

  db::Database& db() { return tdb.db(); }

  std::int64_t cantiere(const std::string& nome, double modulo = 30000) {
    db().exec("INSERT INTO Cantiere (Nome, ModuloElast) VALUES (?1, ?2)", {nome, modulo});
    // max(NumCantiere) takes the row just inserted, and that job becomes the open one, so later
    // helpers and the writer act on it.
    const auto id = std::get<std::int64_t>(db().queryValue("SELECT max(NumCantiere) FROM Cantiere"));
    context.setOpenJob(context::OpenJob{id, nome, "200"});
    return id;
  }
  // The open job's coefficients stored with it, as the floor window's save stores them, and loaded.
  void memorizzaCoefficienti(const job::Coefficients& c) {
    // Saves the new values beside those stored before the call, then reloads the context's copy so
    // the writer reads what was saved.
    job::saveCoefficients(db(), context.openJobId(), c, job::readCoefficients(db(), context.openJobId()));
    context.loadCoefficients();
  }
  void piano(std::int64_t job, int numero, double alt, double peso, double xm = 4.25, double ym = 2.5) {
    // Area is fixed at 100 and the six load-scheme columns at NULL.
    db().exec(
        "INSERT INTO Piano (NumCantiere, NumPiano, Alt, WiPiano, Area, Xm, Ym, FxSchemaCaricoCond1, "
        "FySchemaCaricoCond1, MzSchemaCaricoCond1, FxSchemaCaricoCond2, FySchemaCaricoCond2, MzSchemaCaricoCond2) "
        "VALUES (?1, ?2, ?3, ?4, 100, ?5, ?6, NULL, NULL, NULL, NULL, NULL, NULL)",
        {job, std::int64_t(numero), alt, peso, xm, ym});
  }
  // Taking db::Value lets a test pass NULL or a value of another type for the section or the
  // presence flag.
  void pilastro(std::int64_t job, std::int64_t piano, int numero, double x, double y, db::Value sezione = std::int64_t(2),
                db::Value presente = std::string("SI")) {
    db().exec(
        "INSERT INTO Pilastro (NumCantiere, Piano, NumPilastro, BarX, BarY, Sezione, Presente) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        {job, std::int64_t(piano), std::int64_t(numero), x, y, sezione, presente});
  }
  void telaio(std::int64_t job, int numero, const std::string& direzione, const std::string& tipo = "R") {
    db().exec("INSERT INTO Telaio (NumCantiere, NumTelaio, Tipo, Direzione) VALUES (?1, ?2, ?3, ?4)",
              {job, std::int64_t(numero), tipo, direzione});
  }
  void campata(std::int64_t job, int numTelaio, const std::string& direzione, std::int64_t piano, int pil1, int pil2) {
    db().exec(
        "INSERT INTO Campata_Telaio (NumCantiere, NumTelaio, NumPiano, Direzione, Pil1, Pil2) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
        {job, std::int64_t(numTelaio), std::int64_t(piano), direzione, std::int64_t(pil1), std::int64_t(pil2)});
  }
  // The beam of a span: its ID.
  std::int64_t trave(std::int64_t job, std::int64_t piano, int pil1, int pil2, db::Value carico,
                     db::Value sezione = std::int64_t(4), db::Value presente = std::string("SI")) {
    db().exec(
        "INSERT INTO Trave (NumCantiere, Piano, Trave, NumPil1, NumPil2, Sezione, Presente, CaricoVert) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        {job, std::int64_t(piano), std::to_string(pil1) + "-" + std::to_string(pil2), std::int64_t(pil1),
         std::int64_t(pil2), sezione, presente, carico});
    // Returns the ID of the row just inserted.
    return std::get<std::int64_t>(db().queryValue("SELECT max(ID) FROM Trave"));
  }
  // A frame's spans and beams on the storeys given, over its column lines;
  // frames over the same two columns share their beam (one row of a member).
  void telaioCompleto(std::int64_t job, int numero, const std::string& direzione, const std::vector<int>& ritti,
                      const std::vector<int>& piani, db::Value carico = 10.0) {
    telaio(job, numero, direzione);
    for (int p : piani) {
      // Writing i + 1 < size, rather than i < size - 1, avoids unsigned wraparound when ritti is
      // empty. With ritti {1, 2, 3} this inserts spans 1-2 and 2-3 on each storey.
      for (std::size_t i = 0; i + 1 < ritti.size(); ++i) {
        campata(job, numero, direzione, p, ritti[i], ritti[i + 1]);
        // The count matches either column order, so a frame over columns 2 and 1 reuses an
        // existing beam 1-2 instead of adding a second row.
        const db::Value travi = db().queryValue(
            "SELECT count(*) FROM Trave WHERE NumCantiere = ?1 AND Piano = ?2 AND "
            "((NumPil1 = ?3 AND NumPil2 = ?4) OR (NumPil1 = ?4 AND NumPil2 = ?3))",
            {job, std::int64_t(p), std::int64_t(ritti[i]), std::int64_t(ritti[i + 1])});
        if (travi == db::Value(std::int64_t(0))) trave(job, p, ritti[i], ritti[i + 1], carico);
      }
    }
  }

  // The job of the reviewed input file tests/app/frames/golden/prova.inp.
  std::int64_t prova() {
    // Every row of the job is committed together at the end.
    db::Transaction insieme = db().begin();
    const std::int64_t job = cantiere("Prova");
    piano(job, 1, 3.5, 2000);
    piano(job, 2, 3, 1200);
    const double xy[6][2] = {{0, 0}, {4, 0}, {8.5, 0}, {0, 5}, {4, 5}, {8.5, 5}};
    for (int s = 1; s <= 2; ++s) {
      for (int c = 1; c <= 6; ++c) {
        // Column 6 on storey 2 is marked absent ("NO").
        pilastro(job, s, c, xy[c - 1][0], xy[c - 1][1], std::int64_t(2),
                 std::string(s == 2 && c == 6 ? "NO" : "SI"));
      }
    }
    struct Campata {
      int telaio;
      const char* direzione;
      int pil1, pil2;
      double carico1;
      std::optional<double> carico2;
    };
    // The load on storey 1 is carico1 and on storey 2 is carico2. nullopt becomes a NULL load: for
    // example, frame 1 Y over columns 1-4 carries 10 on storey 1 and NULL on storey 2.
    const Campata campate[] = {{1, "X", 1, 2, 25, 20},  {1, "X", 2, 3, 25, 20},         {2, "X", 4, 5, 25, 20},
                               {2, "X", 5, 6, 25, 20},  {1, "Y", 1, 4, 10, std::nullopt}, {2, "Y", 2, 5, 10, 0.5},
                               {3, "Y", 3, 6, 10, std::nullopt}};
    for (const auto& [numero, direzione] : {std::pair{1, "X"}, {2, "X"}, {1, "Y"}, {2, "Y"}, {3, "Y"}}) {
      telaio(job, numero, direzione);
    }
    for (const Campata& c : campate) {
      for (int s = 1; s <= 2; ++s) {
        campata(job, c.telaio, c.direzione, s, c.pil1, c.pil2);
        const std::optional<double> carico = s == 1 ? c.carico1 : c.carico2;
        // Only the beam over columns 5-6 on storey 2 is absent.
        const bool assente = s == 2 && c.pil1 == 5 && c.pil2 == 6;
        trave(job, s, c.pil1, c.pil2, carico ? db::Value(*carico) : db::Value(), std::int64_t(4),
              std::string(assente ? "NO" : "SI"));
      }
    }
    insieme.commit();
    return job;
  }

  // The open job read whole, as a command reads it.
  job::Snapshot letto() { return job::Snapshot::read(db(), context.openJob()->id); }

  // One writer run.
  frames::EsitoScrittura scrivi() {
    // Resetting the recorder makes its counts cover this run only.
    avanzamento = {};
    return frames::scriviInputTelai(context, avanzamento);
  }
  // The file a good run wrote, as lines.
  std::vector<std::string> scritto() {
    const frames::EsitoScrittura esito = scrivi();
    // EXPECT rather than ASSERT, so the file is still read and returned after a failed run.
    EXPECT_TRUE(esito.ok);
    return righe(leggiFile(tdb.paths().engineInput()));
  }

  testsupport::TempDatabase tdb;
  testsupport::ScriptedDialogs dialogs;
  // context is declared after tdb and dialogs because its initializer uses them. Members are built
  // in declaration order, so it would otherwise bind to objects not yet constructed.
  context::AppContext context{tdb.db(), dialogs, tdb.paths()};
  AvanzamentoRegistrato avanzamento;
};

}  // namespace framestest
