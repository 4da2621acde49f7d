// The engine input that "Verifica e risultati" (F6) writes, judged against
// the job as typed: buildings made as users make them (the wizard, then the
// editors' writes) go through the pre-check, the frames window's writer and
// "Esegui calcolo" as the engine window runs them, and the floors' motions
// of the report are compared storey by storey with those of a model of the
// job's own rows (support/db/ModelloEdificio.h), which knows nothing of the
// frames the writer makes. Every job written must move as the model does,
// within 2 %, and every refusal must be a building the model cannot stand.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/application/Collegamento.h"
#include "app/context/AppContext.h"
#include "app/db/NumberText.h"
#include "app/db/Status.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/frames/frmTelaio.h"
#include "app/job/Reads.h"
#include "app/job/Sources.h"
#include "app/job/Writes.h"
#include "app/ui/Dialogs.h"
#include "app/ui/FlexGrid.h"
#include "engine/shell/Calcolo.h"
#include "engine/spaceframe/CalcoloZolmir.h"
#include "support/CartellaProva.h"
#include "support/Golden.h"
#include "support/MotoImpalcati.h"
#include "support/SforziPilastri.h"
#include "support/db/ConfrontoModello.h"
#include "support/db/LavoriAMano.h"
#include "support/db/ModelloEdificio.h"
#include "support/db/ProgettoEdificio.h"
#include "support/db/TempDatabase.h"
#include "support/qt/Controlli.h"

namespace {

using testsupport::ModelloEdificio;
using testsupport::MotoPiano;
using testsupport::OpzioniModello;
using testsupport::Progetto;
using testsupport::Confronto;
using testsupport::confronta;
using testsupport::Moti;
using testsupport::testoFisso;

// Every box the path shows, answered as its default button answers it: a
// refusal is read from its words, wherever it comes from.
class BoxRegistrati : public ui::Dialogs {
 public:
  std::string testi() const {
    std::string t;
    for (const QString& s : testi_) t += (t.empty() ? "" : " | ") + s.toStdString();
    return t;
  }
  void dimentica() { testi_.clear(); }

 protected:
  bool message(ui::PromptKind, const QString& text, const QString&, ui::Icon) override {
    testi_.push_back(text);
    return true;
  }
  ui::Answer choose(const QString& text, const QString&, ui::Icon) override {
    testi_.push_back(text);
    return ui::Answer::Yes;
  }
  std::optional<QString> input(const QString& prompt, const QString&, const QString&, std::optional<QPoint>,
                               int) override {
    testi_.push_back(prompt);
    return std::nullopt;
  }
  void view(const QString&, const QString& text) override { testi_.push_back(text); }

 private:
  std::vector<QString> testi_;
};

// One run of the engine on the written input: the report's floor motions, or
// the words of the refusal (of the pre-check, the writer or the engine).
struct Corsa {
  std::string rifiuto;
  bool generico = false;  // the input written holds a generic frame
  Moti moti;
  testsupport::SforziPiano aTerra;  // what the frames take to the ground under the beams' loads
};

// The engine window's two options the model knows, as its boxes hold them.
struct Impostazione {
  const char* nome;
  OpzioniModello opzioni;
};

// A database, the boxes recorded, and the application's windows wired as the
// application wires them.
class ModelloRiferimento : public ::testing::Test {
 protected:
  ModelloRiferimento() {
    application::collegaFinestre(context);
    quenzar().setFunzioneCalcolo([this](engine::ImpostazioniCalcolo& imp, engine::PortaCalcolo& porta) {
      imp.TipoProgramma = "SPA";  // the program choice's answer: the space frame
      engine::TabellaProgrammi programmi;
      programmi.SPA = spaceframe::EseguiCalcoloZolmir;
      return esito = engine::EseguiCalcolo(imp, porta, programmi);
    });
  }

  db::Database& db() { return tdb.db(); }
  enginewindow::FormQuenzar& quenzar() { return context.windows().get<enginewindow::FormQuenzar>(); }

  // F6 on the job, then "Esegui calcolo" under each setting: the refusal
  // before the run (pre-check or writer) stands for every setting.
  std::vector<Corsa> verificaERisultati(std::int64_t job, const std::vector<Impostazione>& impostazioni) {
    context.setOpenJob(context::OpenJob{job, "Edificio", ""});
    box.dimentica();
    quenzar().preVerifica();
    std::string prima;
    for (int r = 1; r < quenzar().grid1().rows(); ++r) {
      if (quenzar().grid1().text(r, 2) == QLatin1String("Avviso")) continue;  // told, and written all the same
      prima += (prima.empty() ? "" : " | ") + quenzar().grid1().text(r, 0).toStdString();
    }
    auto* esegui = quenzar().findChild<QPushButton*>(QStringLiteral("CmbEseguiCalcolo"));
    if (prima.empty() && !esegui->isEnabled()) prima = box.testi();
    // A frame written as a generic frame ("G" on its line of the frames' list).
    const bool generico =
        prima.empty() && testsupport::leggiFile(tdb.paths().engineInput()).find("\nG,") != std::string::npos;
    std::vector<Corsa> corse;
    for (const Impostazione& i : impostazioni) {
      Corsa corsa;
      corsa.rifiuto = prima;
      corsa.generico = generico;
      if (prima.empty()) {
        quenzar().findChild<QCheckBox*>(QStringLiteral("ChbDefEst"))->setChecked(i.opzioni.deformabilitaEstensionale);
        quenzar().findChild<QCheckBox*>(QStringLiteral("ChbDefTag"))->setChecked(i.opzioni.deformabilitaTaglio);
        box.dimentica();
        esito = engine::EsitoCalcolo::NessunProgramma;
        quenzar().avviaCalcolo();
        if (esito != engine::EsitoCalcolo::Completato) {
          corsa.rifiuto = "il calcolo si ferma: " + box.testi();
        } else {
          const auto righe = testsupport::righeReport(testsupport::leggiFile(tdb.paths().engineReport()));
          for (int s = 1; s <= 3; ++s) corsa.moti[std::size_t(s - 1)] = testsupport::motoImpalcati(righe, s);
          corsa.aTerra = testsupport::caricoATerra(righe, 3);
        }
      }
      corse.push_back(std::move(corsa));
    }
    return corse;
  }

  // What F6 makes of the job: the engine input it wrote, byte for byte, or
  // the pre-check's rows that stop it, or the boxes of the writer's refusal.
  std::string f6(std::int64_t job) {
    context.setOpenJob(context::OpenJob{job, "Edificio", ""});
    box.dimentica();
    quenzar().preVerifica();
    auto* esegui = quenzar().findChild<QPushButton*>(QStringLiteral("CmbEseguiCalcolo"));
    if (esegui->isEnabled()) return testsupport::leggiFile(tdb.paths().engineInput());
    std::string righe;
    for (int r = 1; r < quenzar().grid1().rows(); ++r) {
      righe += "pre-verifica: " + quenzar().grid1().text(r, 0).toStdString() + "\n";
    }
    return righe + "rifiuto: " + box.testi() + "\n";
  }

  // The frames list of the frames window, opened as "Telai" (F4) opens it:
  // the number (column NTel) of frame `riga` in the list's order typed over
  // and entered, which stores it with the frame's spans.
  void rinumeraTelaio(std::int64_t job, int riga, const QString& numero) {
    context.setOpenJob(context::OpenJob{job, "Edificio", ""});
    context::FramesView& telai = context.view<context::FramesView>();
    telai.cursoreTelai().setRecordSource(job::framesOf(job));
    db::throwIfFailed(telai.cursoreTelai().refresh());
    telai.riposiziona();
    telai.disegnaTelaio();
    telai.showWindow();
    const db::Value id = db().queryValue(
        "SELECT ID FROM Telaio WHERE NumCantiere = ?1 ORDER BY Direzione, NumTelaio LIMIT 1 OFFSET ?2",
        {job, std::int64_t(riga)});
    const std::string prima = db::boxText(db().queryValue("SELECT NumTelaio FROM Telaio WHERE ID = ?1", {id}));
    box.dimentica();
    QTableView* lista = testsupport::control<QTableView>(context.windows().get<frames::frmTelaio>(), "DBGrid1");
    const QModelIndex cella = lista->model()->index(riga, 2);
    lista->setCurrentIndex(cella);
    lista->edit(cella);
    auto* editor = qobject_cast<QLineEdit*>(lista->indexWidget(cella));
    ASSERT_NE(nullptr, editor);
    editor->selectAll();
    if (numero.isEmpty()) QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, numero);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits the editor once the key is handled
    lista->setCurrentIndex(lista->model()->index(riga == 0 ? 1 : 0, 2));
    // An emptied number is refused, and the frame keeps its own.
    ASSERT_EQ(numero.isEmpty() ? "Valore non valido per il campo NTel: il numero del telaio non può restare vuoto: "
                                 "lega al telaio le sue campate; i telai sono numerati con i numeri interi da 1 a "
                                 "2147483647. Dato non salvato."
                               : "",
              box.testi());
    box.dimentica();
    ASSERT_EQ(numero.isEmpty() ? prima : numero.toStdString(),
              db::boxText(db().queryValue("SELECT NumTelaio FROM Telaio WHERE ID = ?1", {id})));
  }

  // What F6 and the engine make of the job under each setting, against the
  // model: the deviations and refusals that the model does not bear out.
  struct Giudizio {
    std::vector<std::string> guasti;
    int rifiutiFondati = 0;   // refused, and the model cannot stand
    int fermate = 0;          // stopped with inextensible columns, a member resting on no column
    int rifiutiIngiusti = 0;  // refused, though the model stands
    int labiliCalcolati = 0;  // run, though the model cannot stand
    int scostati = 0;         // run, and off the model
    double peggiore = 0;      // the largest deviation of those run, relative
    std::string dove;
    // Of each setting run, Confronto::scostamento and where it is.
    std::map<std::string, std::pair<double, std::string>> scostamenti;
    bool generico = false;  // the input written holds a generic frame
    // A member rests where no column stands under it (the model's inestensibile).
    bool senzaPilastroSotto = false;
  };
  Giudizio giudica(std::int64_t job, const std::vector<Impostazione>& impostazioni) {
    Giudizio g;
    const std::vector<Corsa> corse = verificaERisultati(job, impostazioni);
    for (std::size_t i = 0; i < impostazioni.size(); ++i) {
      const std::string nome = impostazioni[i].nome;
      const ModelloEdificio m = testsupport::modelloEdificio(db(), job, impostazioni[i].opzioni);
      g.senzaPilastroSotto = g.senzaPilastroSotto || !m.inestensibile.empty();
      const Corsa& corsa = corse[i];
      if (!corsa.rifiuto.empty()) {
        // A refusal is right where the building cannot stand, and with
        // inextensible columns where a member rests on no column.
        const bool inestensibili = !impostazioni[i].opzioni.deformabilitaEstensionale && !m.inestensibile.empty();
        if (!m.sta) {
          ++g.rifiutiFondati;
        } else if (inestensibili) {
          ++g.fermate;
        } else {
          g.guasti.push_back(nome + ": rifiutato (" + corsa.rifiuto + "), ma il modello sta in piedi (condizionamento " +
                             testoFisso(m.condizionamento, 6) + ")");
          ++g.rifiutiIngiusti;
        }
        continue;
      }
      if (!m.sta) {
        g.guasti.push_back(nome + ": calcolato, ma il modello non sta in piedi: " + m.labile);
        ++g.labiliCalcolati;
        continue;
      }
      Confronto c = confronta(m, corsa.moti);
      // Every beam's load reaches the ground, once: within the report's
      // hundredths and the spans' lengths rounded to centimetres.
      const double aTerra = -corsa.aTerra.somma;
      if (std::abs(aTerra - m.caricoTravi) > 0.005 * corsa.aTerra.pilastri + 0.002 * m.caricoTravi + 0.01) {
        c.scarti.push_back("schema 3: i telai portano a terra " + testoFisso(aTerra, 2) + " kN, le travi " +
                           testoFisso(m.caricoTravi, 2) + " kN");
      }
      g.scostamenti[nome] = {c.scostamento, c.doveScostamento};
      g.generico = corsa.generico;
      for (const std::string& s : c.scarti) g.guasti.push_back(nome + ", " + s);
      if (!c.scarti.empty()) ++g.scostati;
      if (c.peggiore > g.peggiore) {
        g.peggiore = c.peggiore;
        g.dove = nome + ", " + c.dove;
      }
    }
    return g;
  }

  testsupport::TempDatabase tdb;
  BoxRegistrati box;
  context::AppContext context{tdb.db(), box, tdb.paths()};
  engine::EsitoCalcolo esito = engine::EsitoCalcolo::NessunProgramma;  // of the last "Esegui calcolo"
};

const Impostazione kEstensibili{"deformabilità estensionale", {true, false}};
const Impostazione kInestensibili{"pilastri inestensibili", {false, false}};
const Impostazione kTaglio{"deformabilità estensionale e a taglio", {true, true}};

// Full meshes of the wizard, each storey with its own column section: the
// writer is exact there, so the report gives the model's motions to its
// printed digits: each printed value is the model's rounded to three decimals.
TEST_F(ModelloRiferimento, AFullMeshMovesAsTheModelToThePrintedDigits) {
  Progetto p;
  p.nX = 3;
  p.nY = 2;
  p.x = {0, 4, 9};
  p.y = {0, 5};
  p.altezze = {3.5, 3, 3};
  p.sezioniPilastri = {12, 9, 2};
  p.peso = 800;
  const std::int64_t job = p.salva(db());
  db().exec("UPDATE Piano SET Xm = 3.1, Ym = 2.2 WHERE NumCantiere = ?1", {job});  // off centre: the floors turn
  const std::vector<Impostazione> impostazioni{kEstensibili, kInestensibili, kTaglio};
  const std::vector<Corsa> corse = verificaERisultati(job, impostazioni);
  for (std::size_t i = 0; i < corse.size(); ++i) {
    SCOPED_TRACE(impostazioni[i].nome);
    ASSERT_EQ("", corse[i].rifiuto);
    const ModelloEdificio m = testsupport::modelloEdificio(db(), job, impostazioni[i].opzioni);
    ASSERT_TRUE(m.sta) << m.labile;
    for (std::size_t s = 0; s < 3; ++s) {
      ASSERT_EQ(3u, corse[i].moti[s].size()) << "schema " << s + 1;
      for (std::size_t k = 0; k < 3; ++k) {
        const MotoPiano& a = m.moti[s][k];
        const MotoPiano& r = corse[i].moti[s][k];
        EXPECT_NEAR(a.vx, r.vx, 0.0006) << "schema " << s + 1 << ", piano " << k + 1;
        EXPECT_NEAR(a.vy, r.vy, 0.0006) << "schema " << s + 1 << ", piano " << k + 1;
        EXPECT_NEAR(a.rot, r.rot, 0.0006) << "schema " << s + 1 << ", piano " << k + 1;
      }
    }
    // Not a model that agrees by being still: the floors move and turn.
    EXPECT_GT(m.moti[0][2].vx, 0.5);
    EXPECT_GT(std::abs(m.moti[0][2].rot), 0.01);
    EXPECT_GT(std::abs(m.moti[2][2].vx), 0.0);
  }
}

// What the model finds standing, on buildings the pre-check knows: a floor
// that only crossing frames hold turns freely, a column with nothing under
// it and a building whose every column of storey 1 is gone cannot stand; a
// column on the beams of one direction, or a frame on nothing of its own
// plane, rests on those beams and stands, with inextensible columns too (a
// member resting where no column stands, which the frames alone stop at);
// a void at the corner of a 2 x 2 grid leaves three columns to hold the floor.
TEST_F(ModelloRiferimento, TheModelStandsWhatStandsAndNothingElse) {
  using testsupport::assente;
  using testsupport::traviAssenti;
  struct Caso {
    const char* nome;
    int nY;                                               // 2 x nY columns, 2 storeys
    std::function<void(db::Database&, std::int64_t)> fa;  // the editors' writes (columns 1 2 / 3 4 / 5 6 from the front)
    bool sta;
    const char* labile;                                   // a part of the reason
    bool inestensibile;
  };
  const Caso casi[] = {
      {"maglia completa", 2, [](db::Database&, std::int64_t) {}, true, "", false},
      {"piano su un pilastro", 2,
       [](db::Database& d, std::int64_t job) {
         for (std::int64_t c : {2, 3, 4}) {
           assente(d, job, c, 2, 2);
           traviAssenti(d, job, c, 2, 2);
         }
         d.exec("UPDATE Trave SET Presente = 'SI' WHERE Piano = 2 AND NumPil1 = 1");
       },
       false, "non ha soluzione", true},
      {"pilastro sul vuoto", 3,
       [](db::Database& d, std::int64_t job) {
         assente(d, job, 1, 1, 2);
         traviAssenti(d, job, 1, 1, 2);
         assente(d, job, 2, 1, 1);
         traviAssenti(d, job, 4, 1, 2);
       },
       false, "il pilastro 2 al piano 2 poggia sul vuoto", true},
      {"telaio sul vuoto", 2,
       [](db::Database& d, std::int64_t job) {
         assente(d, job, 1, 1, 1);
         assente(d, job, 2, 1, 1);
       },
       true, "", true},
      {"edificio sul vuoto", 2,
       [](db::Database& d, std::int64_t job) {
         for (std::int64_t c : {1, 2, 3, 4}) assente(d, job, c, 1, 1);
       },
       false, "non ha soluzione", true},
      {"pilastro sulle travi di una direzione", 3,
       [](db::Database& d, std::int64_t job) {
         assente(d, job, 4, 1, 1);
         testsupport::traveAssente(d, job, 1, 2, 4);
         testsupport::traveAssente(d, job, 1, 4, 6);
       },
       true, "", true},
      {"vuoto d'angolo", 2,
       [](db::Database& d, std::int64_t job) { traviAssenti(d, job, 1, 1, 1); }, true, "", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Progetto p;
    p.nY = c.nY;
    p.y = c.nY == 2 ? std::vector<double>{0, 4} : std::vector<double>{0, 4, 8};
    p.altezze = {3, 3};
    const std::int64_t job = p.salva(db());
    c.fa(db(), job);
    for (const Impostazione& i : {kEstensibili, kInestensibili}) {
      SCOPED_TRACE(i.nome);
      const ModelloEdificio m = testsupport::modelloEdificio(db(), job, i.opzioni);
      EXPECT_EQ(c.sta, m.sta) << m.labile;
      if (c.sta) {
        EXPECT_GT(m.condizionamento, 1e-3);
      } else {
        EXPECT_NE(std::string::npos, m.labile.find(c.labile)) << m.labile;
      }
      EXPECT_EQ(c.inestensibile, !m.inestensibile.empty()) << m.inestensibile;
    }
  }
}

// A 6-storey building on a 2 x 2 grid whose front row is absent on storey
// 1: above it, each frame along Y stands on one column and a cantilever,
// and turns on them as a whole. Under the beams' loads the report's floors
// sway past their fields ('+'), the model in space with them; the
// pre-check names the floors before the run, each with the frame that
// turns, and says nothing of the same building with its front row standing.
TEST_F(ModelloRiferimento, AFrameTurningOnOneColumnIsNamedBeforeTheRun) {
  Progetto p;
  p.x = {0, 4.5};
  p.y = {0, 3};
  p.altezze = std::vector<double>(6, 3);
  p.peso = 160;
  const std::int64_t job = p.salva(db());
  const auto avvisi = [this] {
    std::vector<std::string> righe;
    for (int r = 1; r < quenzar().grid1().rows(); ++r) righe.push_back(quenzar().grid1().text(r, 0).toStdString());
    return righe;
  };
  ASSERT_EQ("", verificaERisultati(job, {kEstensibili})[0].rifiuto);
  EXPECT_EQ(std::vector<std::string>{}, avvisi());

  for (const int c : {0, 1}) testsupport::assente(db(), job, p.pilastro(2, c), 1, 1);
  const Corsa corsa = verificaERisultati(job, {kEstensibili})[0];
  ASSERT_EQ("", corsa.rifiuto);
  const std::vector<std::string> righe = testsupport::righeReport(testsupport::leggiFile(tdb.paths().engineReport()));
  const std::size_t risultati = testsupport::cercaRiga(righe, "RISULTATI");
  ASSERT_LT(risultati, righe.size());
  EXPECT_TRUE(std::any_of(righe.begin() + std::ptrdiff_t(risultati), righe.end(),
                          [](const std::string& r) { return r.find("++++") != std::string::npos; }));
  const ModelloEdificio m = testsupport::modelloEdificio(db(), job, kEstensibili.opzioni);
  ASSERT_TRUE(m.sta) << m.labile;
  EXPECT_LT(m.moti[2][5].vy, -1000);  // mm: what the field cannot hold
  std::vector<std::string> attesi;
  for (int piano = 6; piano >= 2; --piano) {
    attesi.push_back("Avviso: Il piano " + std::to_string(piano) +
                     " è quasi labile in direzione Y: il telaio 1 in direzione Y arriva a terra con meno di due "
                     "pilastri e può ruotare tutto intero; la rigidezza laterale degli altri pilastri del piano è lo "
                     "0 % di quella del piano 1, e il calcolo può darne spostamenti fuori scala");
  }
  std::vector<std::string> quasiLabili = avvisi();
  std::erase_if(quasiLabili, [](const std::string& r) { return r.find("quasi labile") == std::string::npos; });
  EXPECT_EQ(attesi, quasiLabili);
}

// Hand jobs that are mechanisms, or nearly: each is named by the pre-check
// before the run, and where the engine stops on a zero pivot its words name
// the frame, storey and node, or the floor, under either setting and with
// "Nodi comuni ai telai" ticked. On a 3 x 3 grid of 4 m bays:
// - columns 6 and 9 absent on both storeys, the X beams 8-9 and the Y beams
//   3-6 too: the Y beam 6-9 hangs from the tip of the X cantilever 5-6 with
//   nothing at its far end;
// - every column but 5 absent on storey 1 of four: the building stands on
//   one column, nothing holding its floors from turning;
// - the edge columns 2, 4 and 6 deleted with their beams on six storeys:
//   the frames left hold the floors near one point, and the building in
//   space turns by more than a tenth of a radian under the floor forces;
//   the engine solves it, and its report names the floor and the motion
//   nearly free before the load cases.
TEST_F(ModelloRiferimento, EveryMechanismIsNamedBeforeTheRunAndByTheEngine) {
  const struct {
    const char* nome;
    std::function<std::int64_t(db::Database&)> crea;
    const char* avviso;   // of the pre-check
    const char* motore;   // of the engine: its stop, or the notice of its report
    bool conclude;        // the run ends with its report
  } casi[] = {
      {"trave appesa alla punta di una mensola",
       [](db::Database& d) {
         const std::int64_t job = testsupport::grigliaAMano(d, 3, 3, 2);
         for (const std::int64_t c : {6, 9}) testsupport::assente(d, job, c, 1, 2);
         for (const std::int64_t piano : {1, 2}) {
           testsupport::traveAssente(d, job, piano, 8, 9);
           testsupport::traveAssente(d, job, piano, 3, 6);
         }
         return job;
       },
       "Avviso: La trave 6-9 del telaio 3 in direzione Y al piano 2 è labile: è appesa al solo nodo del pilastro 6 "
       "al piano 2, tenuto da travi dell'altra direzione, e può ruotarvi attorno; il calcolo si fermerà su quel nodo",
       "ERRORE 5 in TriangK2 - valore 0 nella diagonale principale di KAA - labile: telaio 6, impalcato 2, nodo 6 "
       "(rotazione)",
       false},
      {"edificio su un solo pilastro",
       [](db::Database& d) {
         const std::int64_t job = testsupport::grigliaAMano(d, 3, 3, 4);
         for (const std::int64_t c : {1, 2, 3, 4, 6, 7, 8, 9}) testsupport::assente(d, job, c, 1, 1);
         return job;
       },
       "Avviso: Il piano 1 è labile a torsione: i suoi pilastri stanno su un solo telaio per direzione, e i telai "
       "si incrociano in un punto (un solo pilastro a terra, o una sola fila e una sola linea); il calcolo si "
       "fermerà o ne darà rotazioni fuori scala",
       "ERRORE 6 in TriangK2 - valore 0 nella diagonale principale di KTT - labile: impalcato 1",
       false},
      {"impalcati che ruotano",
       [](db::Database& d) {
         const std::int64_t job = testsupport::grigliaAMano(d, 3, 3, 6);
         for (const std::int64_t c : {2, 4, 6}) {
           testsupport::assente(d, job, c, 1, 6);
           testsupport::traviAssenti(d, job, c, 1, 6);
         }
         return job;
       },
       "Avviso: Il piano 6 è quasi labile a torsione: la rigidezza dei suoi pilastri attorno al centro delle "
       "rigidezze è lo 0,17 % di quella che darebbero ripartiti ugualmente tra i loro telai, e il calcolo può "
       "darne rotazioni fuori scala",
       "Avviso: il sistema degli impalcati è quasi labile: impalcato 6 (rotazione); il calcolo può darne spostamenti "
       "fuori scala",
       true},
  };
  auto* nodiComuni = quenzar().findChild<QCheckBox*>(QStringLiteral("ChbNodiComuni"));
  ASSERT_NE(nullptr, nodiComuni);
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::int64_t job = c.crea(db());
    const auto report = [this] { return testsupport::leggiFile(tdb.paths().engineReport()); };
    for (const Impostazione& i : {kEstensibili, kInestensibili}) {
      SCOPED_TRACE(i.nome);
      const Corsa corsa = verificaERisultati(job, {i})[0];
      std::vector<std::string> avvisi;
      for (int r = 1; r < quenzar().grid1().rows(); ++r) avvisi.push_back(quenzar().grid1().text(r, 0).toStdString());
      EXPECT_NE(avvisi.end(), std::find(avvisi.begin(), avvisi.end(), c.avviso)) << ::testing::PrintToString(avvisi);
      if (c.conclude) {
        EXPECT_EQ("", corsa.rifiuto);
        EXPECT_NE(std::string::npos, report().find(c.motore));
      } else {
        EXPECT_NE(std::string::npos, corsa.rifiuto.find(c.motore)) << corsa.rifiuto;
      }
    }
    nodiComuni->setChecked(true);
    box.dimentica();
    quenzar().avviaCalcolo();
    nodiComuni->setChecked(false);
    if (c.conclude) {
      EXPECT_NE(std::string::npos, report().find(c.motore)) << "Nodi comuni ai telai";
      const ModelloEdificio m = testsupport::modelloEdificio(db(), job, kEstensibili.opzioni);
      ASSERT_TRUE(m.sta) << m.labile;
      EXPECT_GT(std::abs(m.moti[0][5].rot), 100);  // thousandths of a radian
    } else {
      EXPECT_NE(std::string::npos, box.testi().find(" - labile: ")) << box.testi();
    }
  }
}

// ---- The sweep: buildings as users make them ----

// What a user did to a building of the wizard.
enum class Caso {
  MagliaCompleta,    // nothing: a full mesh, each storey with its own column section
  PilastroDiBordo,   // a column of an edge deleted ("PILASTRI": the others renumbered)
  PilastroInterno,   // an inner column deleted
  PilastroDAngolo,   // a corner column deleted
  FilaDiUnPilastro,  // a row or line cut down to one column
  PilastroSpostato,  // a column line moved off its row or line (coordinates editor)
  Arretramento,      // a row or line of columns absent from a storey up, with their beams
  VuotoAttorno,      // a storey's beams taken away around a column: a double-height void
  FilaSenzaTravi,    // a storey's beams taken away along a row or a line
  Pilotis,           // a column absent on storey 1
  TelaioRinumerato,  // a frame's number typed over (5, 9 or nothing) in the frames list
  PilastroSuTravi,   // a column absent on a storey between others, the one above on the beams
  SezioniDiverse,    // one column's section changed on one storey
  PilastroSuTraviDiUnaDirezione,  // a column alone in its line along Y, absent on storey 1
  FilaSuTravi,       // a row or line of columns absent on storey 1, on the beams across it
  Misto,             // two of these, and sometimes a deletion after them
};
constexpr unsigned kCasi = 16;
const char* const kNomiCasi[kCasi] = {
    "maglia completa",
    "pilastro di bordo cancellato",
    "pilastro interno cancellato",
    "pilastro d'angolo cancellato",
    "fila ridotta a un pilastro",
    "pilastro spostato",
    "arretramento",
    "vuoto a doppia altezza",
    "fila senza travi a un piano",
    "pilotis",
    "telaio rinumerato",
    "pilastro su travi",
    "sezioni diverse ai piani",
    "pilastro sulle travi di una direzione",
    "fila sulle travi",
    "misto",
};

// The writer of today writes these buildings unlike the job as typed; a
// job of theirs that leaves the model is reported and skipped, not failed.
// Empty the set once the writer holds every column in a frame of each
// direction, keeps each storey's section, carries a renumbered frame's spans
// and analyses what stands.
const std::set<Caso> kCasiGuasti = {};

class Rassegna : public ModelloRiferimento {
 protected:
  struct Lavoro {
    std::int64_t job = 0;
    Caso caso = Caso::MagliaCompleta;
    std::string descrizione;
    bool angoloSenzaPilastro = false;  // a corner column absent on a storey, with one standing over it
  };

  // The building of seed `seme`: its case, then its sizes, spans, storeys,
  // numbering and sections drawn from the seed.
  Lavoro genera(unsigned seme) {
    g_.seed(seme);
    angolo_ = false;
    Lavoro l;
    l.caso = Caso(seme % kCasi);
    const Caso c = l.caso;
    const double luci[] = {3, 4, 4.5, 5, 6};
    const std::int64_t sezioni[] = {8, 9, 10, 11, 12, 2, 3};
    p_ = Progetto{};
    const bool cancellazione = c == Caso::PilastroDiBordo || c == Caso::PilastroInterno;
    p_.nX = cancellazione ? tra(3, 5) : tra(c == Caso::Misto ? 3 : 2, 4);
    p_.nY = c == Caso::PilastroInterno ? 3 : tra(2, 3);
    int piani = tra(1, 3);
    if (c == Caso::Arretramento || c == Caso::VuotoAttorno || c == Caso::FilaSenzaTravi || c == Caso::Pilotis ||
        c == Caso::PilastroSuTraviDiUnaDirezione || c == Caso::FilaSuTravi || c == Caso::Misto) {
      piani = tra(2, 3);
    }
    if (c == Caso::PilastroSuTravi) piani = tra(3, 4);
    piani += piuPiani_;
    p_.x = {0};
    p_.y = {0};
    for (int i = 1; i < p_.nX; ++i) p_.x.push_back(p_.x.back() + luci[tra(0, 4)]);
    for (int i = 1; i < p_.nY; ++i) p_.y.push_back(p_.y.back() + luci[tra(0, 4)]);
    p_.altezze.clear();
    for (int i = 0; i < piani; ++i) p_.altezze.push_back(tra(0, 1) ? 3 : 3.5);
    p_.numerazione = testsupport::Numerazione(tra(0, 2));
    p_.semeNumeri = seme;
    const bool variate = c == Caso::MagliaCompleta || c == Caso::SezioniDiverse || tra(0, 1);
    for (int i = 0; i < piani && variate; ++i) p_.sezioniPilastri.push_back(sezioni[tra(0, 6)]);
    p_.peso = std::round(8 * std::max(20.0, p_.x.back() * p_.y.back()));
    l.job = p_.salva(db());
    std::ostringstream d;
    d << kNomiCasi[unsigned(c)] << " (seme " << seme << "): " << p_.nX << " x " << p_.nY << ", " << piani
      << " piani, numerazione " << int(p_.numerazione);
    if (!p_.sezioniPilastri.empty()) {
      d << ", sezioni";
      for (std::int64_t s : p_.sezioniPilastri) d << " " << s;
    }
    descrizione_ = d.str();
    if (c != Caso::Misto) {
      modifica(l.job, c);
    } else {
      const Caso semplici[] = {Caso::PilastroSpostato, Caso::Arretramento,    Caso::VuotoAttorno,
                               Caso::FilaSenzaTravi,   Caso::Pilotis,         Caso::TelaioRinumerato,
                               Caso::PilastroSuTravi,  Caso::SezioniDiverse};
      const int primo = tra(0, 7);
      const int secondo = (primo + tra(1, 7)) % 8;
      modifica(l.job, semplici[primo]);
      modifica(l.job, semplici[secondo]);
      const Caso cancellazioni[] = {Caso::PilastroDiBordo, Caso::PilastroDAngolo};
      if (tra(0, 1)) modifica(l.job, cancellazioni[tra(0, 1)]);
    }
    l.descrizione = descrizione_;
    l.angoloSenzaPilastro = angolo_;
    return l;
  }

  // The analysis settings of a seed: with and without extensional
  // deformability, the first with shear deformability on odd seeds.
  static std::vector<Impostazione> impostazioni(unsigned seme) {
    return {seme % 2 ? kTaglio : kEstensibili, kInestensibili};
  }

 private:
  int tra(int a, int b) { return std::uniform_int_distribution<int>(a, b)(g_); }
  int piani() const { return int(p_.altezze.size()); }
  // The column at grid row r (1 the top, nY the front row at y = 0) and line c, by its place: deletions renumber.
  std::int64_t pilastro(std::int64_t job, int r, int c) {
    return testsupport::pilastroIn(db(), job, p_.x[std::size_t(c)], p_.y[std::size_t(p_.nY - r)]);
  }
  std::string dove(int r, int c) const {
    return "(" + testoFisso(p_.x[std::size_t(c)], 2) + ", " + testoFisso(p_.y[std::size_t(p_.nY - r)], 2) + ")";
  }
  void nota(const std::string& s) { descrizione_ += "; " + s; }
  bool angolo(int r, int c) const { return (r == 1 || r == p_.nY) && (c == 0 || c == p_.nX - 1); }
  // A column drawn at random absent on storey k alone: the one above it stands on the beams.
  void assenteAlPiano(std::int64_t job, int k) {
    const int r = tra(1, p_.nY);
    const int c = tra(0, p_.nX - 1);
    testsupport::assente(db(), job, pilastro(job, r, c), k, k);
    angolo_ = angolo_ || (angolo(r, c) && k < piani());
    nota("pilastro in " + dove(r, c) + " assente al piano " + std::to_string(k));
  }
  // The row (along X) or line (along Y) of the column at (r, c) cut down to
  // it: the others deleted, the highest number first, so that the lower keep theirs.
  void riduciA(std::int64_t job, int r, int c, bool fila) {
    std::vector<std::int64_t> numeri;
    for (int i = fila ? 0 : 1; i < (fila ? p_.nX : p_.nY + 1); ++i) {
      if (i != (fila ? c : r)) numeri.push_back(fila ? pilastro(job, r, i) : pilastro(job, i, c));
    }
    std::sort(numeri.rbegin(), numeri.rend());
    for (std::int64_t n : numeri) job::deleteColumnAndRenumber(db(), job, n);
    nota(std::string(fila ? "fila" : "linea") + " ridotta al pilastro in " + dove(r, c));
  }
  void cancella(std::int64_t job, int r, int c) {
    job::deleteColumnAndRenumber(db(), job, pilastro(job, r, c));
    nota("cancellato il pilastro in " + dove(r, c));
  }

  void modifica(std::int64_t job, Caso caso) {
    const int nX = p_.nX;
    const int nY = p_.nY;
    const int N = piani();
    switch (caso) {
      case Caso::MagliaCompleta:
      case Caso::Misto:
        break;
      case Caso::PilastroDiBordo:
        if (nY >= 3 && (nX < 3 || tra(0, 1))) {
          cancella(job, tra(2, nY - 1), tra(0, 1) ? 0 : nX - 1);
        } else {
          cancella(job, tra(0, 1) ? 1 : nY, tra(1, nX - 2));
        }
        break;
      case Caso::PilastroInterno:
        cancella(job, 2, tra(1, nX - 2));
        break;
      case Caso::PilastroDAngolo:
        cancella(job, tra(0, 1) ? 1 : nY, tra(0, 1) ? 0 : nX - 1);
        break;
      case Caso::FilaDiUnPilastro:
        if (tra(0, 1)) {
          const int r = tra(1, nY);
          riduciA(job, r, tra(0, nX - 1), true);
        } else {
          const int c = tra(0, nX - 1);
          riduciA(job, tra(1, nY), c, false);
        }
        break;
      case Caso::PilastroSuTraviDiUnaDirezione: {
        // Its line along Y cut down to it, then absent on storey 1: it stands on its row's beams alone.
        const int c = tra(0, nX - 1);
        const int r = tra(1, nY);
        riduciA(job, r, c, false);
        testsupport::assente(db(), job, pilastro(job, r, c), 1, 1);
        nota("e assente al piano 1");
        break;
      }
      case Caso::PilastroSpostato: {
        const int r = tra(1, nY);
        const int c = tra(0, nX - 1);
        const double scarto = (tra(0, 1) ? 1 : -1) * std::array{0.1, 0.25, 0.4}[std::size_t(tra(0, 2))];
        const bool lungoY = tra(0, 1);
        const double x = p_.x[std::size_t(c)] + (lungoY ? 0 : scarto);
        const double y = p_.y[std::size_t(p_.nY - r)] + (lungoY ? scarto : 0);
        // As the coordinates editor moves a column: its rows on every storey, over what was read there.
        std::vector<job::ColumnPlace> righe;
        for (const job::Pilastro& riga : job::readColumnLine(db(), job, pilastro(job, r, c))) {
          righe.push_back({riga.ID, job::valueOf(riga.BarX), job::valueOf(riga.BarY)});
        }
        job::moveColumnLine(db(), job, righe, x, y);
        nota("pilastro in " + dove(r, c) + " spostato di " + testoFisso(scarto, 2) +
             (lungoY ? " lungo Y" : " lungo X"));
        break;
      }
      case Caso::Arretramento: {
        const int da = tra(2, N);
        const bool fila = tra(0, 1);
        for (int i = 0; i < (fila ? nX : nY); ++i) {
          const std::int64_t n = fila ? pilastro(job, nY, i) : pilastro(job, i + 1, nX - 1);
          testsupport::assente(db(), job, n, da, N);
          testsupport::traviAssenti(db(), job, n, da, N);
        }
        nota(std::string(fila ? "fila davanti" : "linea di destra") + " arretrata dal piano " + std::to_string(da));
        break;
      }
      case Caso::VuotoAttorno: {
        const int k = tra(1, N - 1);
        const int r = tra(1, nY);
        const int c = tra(0, nX - 1);
        testsupport::traviAssenti(db(), job, pilastro(job, r, c), k, k);
        nota("vuoto al piano " + std::to_string(k) + " attorno al pilastro in " + dove(r, c));
        break;
      }
      case Caso::FilaSenzaTravi: {
        const int k = tra(1, N - 1);
        if (tra(0, 1)) {
          const int r = tra(1, nY);
          for (int c = 0; c + 1 < nX; ++c) testsupport::traveAssente(db(), job, k, pilastro(job, r, c), pilastro(job, r, c + 1));
          nota("fila " + std::to_string(r) + " senza travi al piano " + std::to_string(k));
        } else {
          const int c = tra(0, nX - 1);
          for (int r = 1; r < nY; ++r) testsupport::traveAssente(db(), job, k, pilastro(job, r, c), pilastro(job, r + 1, c));
          nota("linea " + std::to_string(c) + " senza travi al piano " + std::to_string(k));
        }
        break;
      }
      case Caso::Pilotis:
        assenteAlPiano(job, 1);
        break;
      case Caso::FilaSuTravi: {
        const bool fila = tra(0, 1);
        const int r = tra(1, nY);
        const int c = tra(0, nX - 1);
        for (int i = 0; i < (fila ? nX : nY); ++i) {
          testsupport::assente(db(), job, fila ? pilastro(job, r, i) : pilastro(job, i + 1, c), 1, 1);
        }
        angolo_ = angolo_ || (fila ? angolo(r, 0) : angolo(1, c));
        nota((fila ? "fila " + std::to_string(r) : "linea " + std::to_string(c)) + " assente al piano 1");
        break;
      }
      case Caso::TelaioRinumerato: {
        const int riga = tra(0, nX + nY - 1);
        const char* numeri[] = {"5", "9", ""};
        const char* numero = numeri[tra(0, 2)];
        rinumeraTelaio(job, riga, QString::fromLatin1(numero));
        nota("telaio " + std::to_string(riga + 1) + " dell'elenco rinumerato \"" + numero + "\"");
        break;
      }
      case Caso::PilastroSuTravi:
        assenteAlPiano(job, tra(1, N - 1));
        break;
      case Caso::SezioniDiverse: {
        const int k = tra(1, N);
        const int r = tra(1, nY);
        const int c = tra(0, nX - 1);
        const std::int64_t sez = std::array<std::int64_t, 5>{1, 2, 3, 9, 12}[std::size_t(tra(0, 4))];
        testsupport::sezionePilastro(db(), job, k, pilastro(job, r, c), sez);
        nota("pilastro in " + dove(r, c) + " di sezione " + std::to_string(sez) + " al piano " + std::to_string(k));
        break;
      }
    }
  }

  std::mt19937 g_;
  Progetto p_;
  std::string descrizione_;
  bool angolo_ = false;  // Lavoro::angoloSenzaPilastro of the job being made

 protected:
  // Storeys added to every building drawn (BRELVOX_SWEEP_MORE_STOREYS, by
  // hand): taller buildings of the same cases, their other draws then
  // different from the suite's.
  int piuPiani_ = 0;
};

class RassegnaSemi : public Rassegna, public ::testing::WithParamInterface<unsigned> {};

// Each seed's building through F6 and "Esegui calcolo", against the model.
// Where a member rests with no column under it the frames share that
// node's vertical motion: such a job is judged against the building in
// space by the test after this one.
TEST_P(RassegnaSemi, EveryJobWrittenMovesAsTheModelAndEveryRefusalCannotStand) {
  const Lavoro l = genera(GetParam());
  const Giudizio g = giudica(l.job, impostazioni(GetParam()));
  if (g.guasti.empty()) return;
  std::string tutti;
  for (const std::string& s : g.guasti) tutti += "\n  " + s;
  if (kCasiGuasti.count(l.caso) || g.senzaPilastroSotto) GTEST_SKIP() << l.descrizione << tutti;
  ADD_FAILURE() << l.descrizione << tutti;
}

// The frames share the vertical motion of a node with no column under it,
// with extensible columns and with inextensible ones.
TEST_P(RassegnaSemi, EveryJobWithAMemberOnNoColumnMovesAsTheBuildingInSpace) {
  const Lavoro l = genera(GetParam());
  if (testsupport::modelloEdificio(db(), l.job, kEstensibili.opzioni).inestensibile.empty()) return;
  const Giudizio g = giudica(l.job, impostazioni(GetParam()));
  // With inextensible columns too: the node moves vertically on its beams.
  EXPECT_EQ(0, g.fermate) << l.descrizione << ": fermato con pilastri inestensibili, ma il modello sta in piedi";
  if (g.guasti.empty()) return;
  std::string tutti;
  for (const std::string& s : g.guasti) tutti += "\n  " + s;
  ADD_FAILURE() << l.descrizione << tutti;
}

INSTANTIATE_TEST_SUITE_P(Semi, RassegnaSemi, ::testing::Range(1u, 1u + 5 * kCasi));

// The engine inputs F6 writes for the seeds' buildings, or what stops it,
// as reviewed: how the frames are composed and checked may change, what is
// written may not unless meant to.
TEST_F(Rassegna, F6WritesTheReviewedInputOfEverySeed) {
  std::string scritti;
  for (unsigned seme = 1; seme <= 5 * kCasi; ++seme) {
    const Lavoro l = genera(seme);
    scritti += "=== " + l.descrizione + "\n" + f6(l.job);
  }
  EXPECT_TRUE(testsupport::ugualeAlGolden(
      std::filesystem::path(BRELVOX_SOURCE_DIR) / "tests/app/frames/golden/rassegna.txt", scritti));
}

// The same over many seeds, by hand (BRELVOX_SWEEP_SEEDS=<seeds>): a table
// of the cases, with the jobs that leave the model and the worst deviation.
TEST_F(Rassegna, TheLongSweepByHand) {
  const char* quanti = std::getenv("BRELVOX_SWEEP_SEEDS");
  if (quanti == nullptr) GTEST_SKIP() << "BRELVOX_SWEEP_SEEDS=<seeds> to run it";
  struct Conto {
    int lavori = 0, rifiutiFondati = 0, fermate = 0, scostati = 0, rifiutiIngiusti = 0, labiliCalcolati = 0;
    double peggiore = 0;
    std::string dove;
  };
  std::map<Caso, Conto> conti;
  // Per setting, of the jobs run: how many, how many within 0.1 % and 1 % of the model, how many with a
  // generic frame, the largest and where.
  struct Accordo {
    int corse = 0, entroUnMillesimo = 0, entroUnCentesimo = 0, conGenerico = 0;
    double massimo = 0;
    std::string dove;
  };
  std::map<std::string, Accordo> accordi;
  const auto semi = unsigned(std::atoi(quanti));
  for (unsigned seme = 1; seme <= semi; ++seme) {
    const Lavoro l = genera(seme);
    const Giudizio g = giudica(l.job, impostazioni(seme));
    for (const auto& [nome, scostamento] : g.scostamenti) {
      Accordo& a = accordi[nome];
      ++a.corse;
      a.entroUnMillesimo += scostamento.first <= 0.001;
      a.entroUnCentesimo += scostamento.first <= 0.01;
      a.conGenerico += g.generico;
      if (scostamento.first > a.massimo) {
        a.massimo = scostamento.first;
        a.dove = l.descrizione + ": " + scostamento.second;
      }
    }
    Conto& c = conti[l.caso];
    ++c.lavori;
    c.rifiutiFondati += g.rifiutiFondati > 0;
    c.fermate += g.fermate > 0;
    if (g.guasti.empty()) continue;
    c.scostati += g.scostati > 0;
    c.rifiutiIngiusti += g.rifiutiIngiusti > 0;
    c.labiliCalcolati += g.labiliCalcolati > 0;
    std::cout << l.descrizione << "\n  " << g.guasti.front() << (g.guasti.size() > 1 ? " ..." : "") << "\n";
    if (g.peggiore > c.peggiore) {
      c.peggiore = g.peggiore;
      c.dove = l.descrizione + ": " + g.dove;
    }
    // Until the frames share the vertical motion of a node with no column
    // under it, a job with one is listed here, not failed.
    if (!kCasiGuasti.count(l.caso) && !g.senzaPilastroSotto) {
      ADD_FAILURE() << l.descrizione << "\n  " << g.guasti.front();
    }
  }
  for (const auto& [caso, c] : conti) {
    std::cout << kNomiCasi[unsigned(caso)] << ": " << c.lavori << " lavori, " << c.rifiutiFondati
              << " rifiutati da labili, " << c.fermate << " fermati con pilastri inestensibili, " << c.scostati
              << " fuori dal modello, " << c.rifiutiIngiusti << " rifiutati stando in piedi, " << c.labiliCalcolati
              << " calcolati da labili";
    if (c.peggiore > 0) std::cout << "; il peggiore " << testoFisso(100 * c.peggiore, 1) << " % (" << c.dove << ")";
    std::cout << "\n";
  }
  for (const auto& [nome, a] : accordi) {
    std::cout << nome << ": " << a.corse << " calcolati, " << a.entroUnMillesimo << " entro lo 0,1 % del modello, "
              << a.entroUnCentesimo << " entro l'1 %, " << a.conGenerico << " con un telaio generico; il massimo "
              << testoFisso(100 * a.massimo, 2) << " % (" << a.dove << ")\n";
  }
}

// The report's fields filled with '+' (a value past its field: a floor
// nearly free to move), by hand over the sweep's seeds
// (BRELVOX_SWEEP_SEEDS=<seeds>; BRELVOX_SWEEP_MORE_STOREYS=3 makes the
// buildings tall enough for some), each setting on its own: how many such
// reports the pre-check's near-mechanism notice named before the run (one
// it missed fails), and how many jobs it named whose reports print every
// value, each listed.
TEST_F(Rassegna, TheNearMechanismsByHand) {
  const char* quanti = std::getenv("BRELVOX_SWEEP_SEEDS");
  if (quanti == nullptr) GTEST_SKIP() << "BRELVOX_SWEEP_SEEDS=<seeds> to run it";
  struct Conto {
    int corse = 0, pieni = 0, nominati = 0, invano = 0, rigidezze = 0;
    int dalCalcolo = 0, pieniDalCalcolo = 0, invanoDalCalcolo = 0, fermati = 0;
  };
  // A row of "Rigidezza del telaio a ciascun piano" whose '+' are all in its
  // last field, the stiffness (65 characters: 51 of storey, forces and drifts).
  const auto soloRigidezza = [](const std::string& riga) {
    return riga.size() == 65 && riga.find('+') >= 51;
  };
  std::map<std::string, Conto> conti;
  if (const char* piu = std::getenv("BRELVOX_SWEEP_MORE_STOREYS")) piuPiani_ = std::atoi(piu);
  const auto semi = unsigned(std::atoi(quanti));
  for (unsigned seme = 1; seme <= semi; ++seme) {
    const Lavoro l = genera(seme);
    for (const Impostazione& i : {kEstensibili, kInestensibili}) {
      const Corsa corsa = verificaERisultati(l.job, {i})[0];
      // A run the engine stops on a zero pivot, naming what moves freely.
      conti[i.nome].fermati += corsa.rifiuto.find(" - labile: ") != std::string::npos;
      if (!corsa.rifiuto.empty()) continue;
      std::string avviso;
      for (int r = 1; r < quenzar().grid1().rows(); ++r) {
        const std::string riga = quenzar().grid1().text(r, 0).toStdString();
        // A floor nearly free to move, or members hanging from one node.
        if (riga.find("labile") != std::string::npos) avviso += (avviso.empty() ? "" : " | ") + riga;
      }
      // Past the input's echo, which fills the area of an inextensible member.
      // A frame's stiffness at a storey it barely drifts (force over a drift
      // of a few ten-thousandths of a millimetre) passes its field with
      // every motion printed: counted apart, no near-mechanism.
      std::string pieno;
      bool risultati = false;
      bool rigidezza = false;
      bool dalCalcolo = false;  // the engine's notice of floors nearly free to move
      for (const std::string& riga : testsupport::righeReport(testsupport::leggiFile(tdb.paths().engineReport()))) {
        dalCalcolo = dalCalcolo || riga.starts_with("Avviso: il sistema degli impalcati è quasi labile");
        risultati = risultati || riga == "RISULTATI";
        if (!risultati || riga.find("++") == std::string::npos) continue;
        if (soloRigidezza(riga)) {
          rigidezza = true;
        } else if (pieno.empty()) {
          pieno = riga;
        }
      }
      Conto& c = conti[i.nome];
      ++c.corse;
      c.rigidezze += rigidezza;
      c.pieni += !pieno.empty();
      c.nominati += !pieno.empty() && !avviso.empty();
      c.invano += pieno.empty() && !avviso.empty();
      c.dalCalcolo += dalCalcolo;
      c.pieniDalCalcolo += !pieno.empty() && dalCalcolo;
      c.invanoDalCalcolo += pieno.empty() && dalCalcolo;
      if (!pieno.empty() && avviso.empty()) {
        ADD_FAILURE() << i.nome << ", non nominato: " << l.descrizione << "\n  " << pieno;
      }
      if (pieno.empty() && !avviso.empty()) {
        // How far its floors go all the same: a sway of metres prints, and is no less a near-mechanism.
        double spostamento = 0, rotazione = 0;
        for (const auto& schema : corsa.moti) {
          for (const MotoPiano& m : schema) {
            spostamento = std::max({spostamento, std::abs(m.vx), std::abs(m.vy)});
            rotazione = std::max(rotazione, std::abs(m.rot));
          }
        }
        std::cout << i.nome << ", nominato invano: " << l.descrizione << " (fino a " << testoFisso(spostamento, 1)
                  << " mm, " << testoFisso(rotazione, 3) << " millesimi di radiante)\n  " << avviso << "\n";
      }
    }
  }
  for (const auto& [nome, c] : conti) {
    std::cout << nome << ": " << c.corse << " calcolati, " << c.pieni << " relazioni con campi pieni di '+', "
              << c.nominati << " di esse nominate prima del calcolo; " << c.invano
              << " lavori nominati con la relazione senza '+'; " << c.rigidezze
              << " con una rigidezza di telaio oltre il suo campo, ogni spostamento stampato; nominati dal calcolo: "
              << c.dalCalcolo << " relazioni con l'avviso degli impalcati quasi labili (" << c.pieniDalCalcolo
              << " con campi pieni di '+', " << c.invanoDalCalcolo << " senza), " << c.fermati
              << " calcoli fermati su ciò che è labile\n";
  }
}

// ---- The plane frames against the building in space ----

// With "Deformabilità estensionale" ticked each frame shortens its own
// columns; the same job as one model in space shortens each column once.
const OpzioniModello kNelloSpazio{true, false, true};

// Floor by floor, the report's motions over the model's under load schemes
// 1 and 2 (the floor forces along X, then along Y), beyond the report's
// rounding (a value printed in thousandths may be off by half of one), where
// the model's motion is at least 0.1 mm, read three ways:
// - at the plan's origin, as the report prints it: Vx of scheme 1, Vy of 2;
// - at the floor's centre of masses, where its force acts: Vx - Ym rot of
//   scheme 1, Vy + Xm rot of scheme 2;
// - the floor's rotation under each scheme, weighed as the displacement it
//   gives at the plan's edge.
struct Lettura {
  std::vector<std::pair<double, double>> perPiano;  // scheme 1, scheme 2; 0 where too small to weigh
  double minimo = 0, massimo = 0;                    // over both schemes, 0 when nothing weighs

  // `relazione` over `modello`, less the print's `arrotondamento`; 0 where
  // the model's motion times `braccio` is under 0.1 mm.
  static double rapporto(double relazione, double modello, double arrotondamento, double braccio = 1) {
    if (std::abs(modello) * braccio < 0.1) return 0;
    const double scarto = relazione - modello;
    return 1 + std::copysign(std::max(0.0, std::abs(scarto) - arrotondamento), scarto) / modello;
  }
  void aggiungi(double schema1, double schema2) {
    perPiano.emplace_back(schema1, schema2);
    for (const double x : {schema1, schema2}) {
      if (x == 0) continue;
      minimo = minimo == 0 ? x : std::min(minimo, x);
      massimo = std::max(massimo, x);
    }
  }
  // Some floor more than `quota` (relative) from the model.
  bool oltre(double quota) const { return minimo != 0 && (minimo < 1 - quota || massimo > 1 + quota); }
};
struct Rapporti {
  Lettura origine, puntoForze, rotazione;
};
Rapporti rapporti(const ModelloEdificio& m, const Moti& report) {
  Rapporti r;
  constexpr double kMezzaCifra = 0.0005;  // half the last printed digit
  for (std::size_t k = 0; k < m.moti[0].size() && k < report[0].size() && k < report[1].size(); ++k) {
    const MotoPiano &a1 = m.moti[0][k], &a2 = m.moti[1][k], &r1 = report[0][k], &r2 = report[1][k];
    const auto [xm, ym] = m.puntiForze[k];
    r.origine.aggiungi(Lettura::rapporto(r1.vx, a1.vx, kMezzaCifra), Lettura::rapporto(r2.vy, a2.vy, kMezzaCifra));
    // A rotation in thousandths of a radian times metres gives millimetres.
    r.puntoForze.aggiungi(
        Lettura::rapporto(r1.vx - ym * r1.rot, a1.vx - ym * a1.rot, kMezzaCifra * (1 + std::abs(ym))),
        Lettura::rapporto(r2.vy + xm * r2.rot, a2.vy + xm * a2.rot, kMezzaCifra * (1 + std::abs(xm))));
    r.rotazione.aggiungi(Lettura::rapporto(r1.rot, a1.rot, kMezzaCifra, m.raggio),
                         Lettura::rapporto(r2.rot, a2.rot, kMezzaCifra, m.raggio));
  }
  return r;
}

// A regular 8-storey tower on a 2 x 2 grid (5 x 4 m, storeys of 3 m,
// columns 0.40 x 0.40, the floors' masses at the centre, then 10 % of the
// sides off it), run with "Deformabilità estensionale" ticked: its floors'
// sways storey by storey against the building in space, printed and held
// to what docs/engine.md says. Centred, no beam across the floor forces
// bends, and the frames move as the building in space does.
TEST_F(ModelloRiferimento, ARegularTowerAgainstTheBuildingInSpace) {
  Progetto p;
  p.altezze = std::vector<double>(8, 3);
  p.peso = 800;
  const std::int64_t job = p.salva(db());
  for (const auto& [xm, ym] : {std::pair{2.5, 2.0}, std::pair{3.0, 2.4}}) {
    SCOPED_TRACE("baricentro " + testoFisso(xm, 1) + ", " + testoFisso(ym, 1));
    db().exec("UPDATE Piano SET Xm = ?1, Ym = ?2 WHERE NumCantiere = ?3", {xm, ym, job});
    const std::vector<Corsa> corse = verificaERisultati(job, {kEstensibili});
    ASSERT_EQ("", corse[0].rifiuto);
    const ModelloEdificio m = testsupport::modelloEdificio(db(), job, kNelloSpazio);
    ASSERT_TRUE(m.sta) << m.labile;
    const Rapporti r = rapporti(m, corse[0].moti);
    ASSERT_EQ(8u, r.origine.perPiano.size());
    for (const auto& [nome, lettura] : {std::pair{"all'origine", &r.origine},
                                        std::pair{"al baricentro delle masse", &r.puntoForze},
                                        std::pair{"rotazioni", &r.rotazione}}) {
      std::cout << "baricentro (" << testoFisso(xm, 1) << ", " << testoFisso(ym, 1)
                << "), relazione / modello nello spazio, " << nome << ":";
      for (const auto& [x, y] : lettura->perPiano) std::cout << " " << testoFisso(x, 3) << "/" << testoFisso(y, 3);
      std::cout << "\n";
    }
    // The plane-frame model is the report itself: the difference is the method's.
    const ModelloEdificio telai = testsupport::modelloEdificio(db(), job, kEstensibili.opzioni);
    EXPECT_LE(confronta(telai, corse[0].moti).scostamento, 0.001);
    if (xm == 2.5) {
      EXPECT_LE(confronta(m, corse[0].moti).scostamento, 0.001);
    } else {
      // The floors turn, and each frame shortens its columns alone, each
      // column counted in two frames: stiffer than the building, a little.
      EXPECT_LT(r.origine.massimo, 0.999);
      EXPECT_GT(r.origine.minimo, 0.97);
    }
  }
}

// Generated jobs (those of the sweep, BRELVOX_SWEEP_SEEDS=<seeds>, by hand,
// BRELVOX_SWEEP_MORE_STOREYS storeys taller if set) run with "Deformabilità
// estensionale" ticked and clear, against the building in space, apart for
// those that hold a member resting where no column stands
// (with how many of those stand on a corner with no column, and of which
// cases): at the plan's origin, at the floors' centres of masses and in
// the floors' rotations (see Rapporti), how many jobs leave it by more than
// 2 % on some floor, and the least and largest ratios with their jobs.
TEST_F(Rassegna, TheBuildingInSpaceByHand) {
  const char* quanti = std::getenv("BRELVOX_SWEEP_SEEDS");
  if (quanti == nullptr) GTEST_SKIP() << "BRELVOX_SWEEP_SEEDS=<seeds> to run it";
  struct Estremi {
    int oltre = 0;
    double minimo = 0, massimo = 0;
    std::string doveMinimo, doveMassimo;
    void aggiungi(const Lettura& r, const std::string& lavoro) {
      oltre += r.oltre(0.02);
      if (r.massimo > massimo) {
        massimo = r.massimo;
        doveMassimo = lavoro;
      }
      if (r.minimo > 0 && (minimo == 0 || r.minimo < minimo)) {
        minimo = r.minimo;
        doveMinimo = lavoro;
      }
    }
  };
  struct Conto {
    int corse = 0, telaiOltre = 0, angoli = 0;
    std::map<Caso, int> casi;
    Estremi origine, puntoForze, rotazione;
  };
  // By setting, then by whether a member rests where no column stands.
  std::map<std::pair<std::string, bool>, Conto> conti;
  if (const char* piu = std::getenv("BRELVOX_SWEEP_MORE_STOREYS")) piuPiani_ = std::atoi(piu);
  int rifiutati = 0;
  int illeggibili = 0;  // a floor's motion past its field: filled with '+'
  const auto semi = unsigned(std::atoi(quanti));
  // With inextensible columns nothing with a column under it moves
  // vertically, and the model with them is the building in space.
  const std::vector<Impostazione> impostazioni{kEstensibili, kInestensibili};
  const OpzioniModello nelloSpazio[] = {kNelloSpazio, kInestensibili.opzioni};
  for (unsigned seme = 1; seme <= semi; ++seme) {
    const Lavoro l = genera(seme);
    const std::vector<Corsa> corse = verificaERisultati(l.job, impostazioni);
    for (std::size_t i = 0; i < corse.size(); ++i) {
      const Corsa& corsa = corse[i];
      const ModelloEdificio m = testsupport::modelloEdificio(db(), l.job, nelloSpazio[i]);
      if (!corsa.rifiuto.empty() || !m.sta) {
        ++rifiutati;
        continue;
      }
      if (corsa.moti[0].size() != m.moti[0].size() || corsa.moti[1].size() != m.moti[1].size()) {
        ++illeggibili;
        continue;
      }
      const ModelloEdificio telai = testsupport::modelloEdificio(db(), l.job, impostazioni[i].opzioni);
      Conto& c = conti[{impostazioni[i].nome, !m.inestensibile.empty()}];
      ++c.corse;
      ++c.casi[l.caso];
      c.angoli += l.angoloSenzaPilastro;
      c.telaiOltre += confronta(telai, corsa.moti).scostamento > 0.02;
      const Rapporti r = rapporti(m, corsa.moti);
      c.origine.aggiungi(r.origine, l.descrizione);
      c.puntoForze.aggiungi(r.puntoForze, l.descrizione);
      c.rotazione.aggiungi(r.rotazione, l.descrizione);
    }
  }
  std::cout << semi << " semi, " << rifiutati << " corse non calcolate, " << illeggibili
            << " con un moto degli impalcati fuori dal suo campo\n";
  for (const auto& [chiave, c] : conti) {
    std::cout << chiave.first << ", " << (chiave.second ? "con" : "senza")
              << " un elemento dove nessun pilastro sta sotto: " << c.corse << " calcolati (" << c.angoli
              << " con un pilastro d'angolo assente;";
    for (const auto& [caso, n] : c.casi) std::cout << " " << kNomiCasi[unsigned(caso)] << " " << n << ",";
    std::cout << "), " << c.telaiOltre << " oltre il 2 % dal modello dei telai piani\n";
    for (const auto& [nome, e] : {std::pair{"all'origine", &c.origine},
                                  std::pair{"al baricentro delle masse", &c.puntoForze},
                                  std::pair{"rotazioni", &c.rotazione}}) {
      std::cout << "  " << nome << ": " << e->oltre << " oltre il 2 % dal modello nello spazio; relazione / modello da "
                << testoFisso(e->minimo, 3) << " (" << e->doveMinimo << ") a " << testoFisso(e->massimo, 3) << " ("
                << e->doveMassimo << ")\n";
    }
  }
}

}  // namespace

