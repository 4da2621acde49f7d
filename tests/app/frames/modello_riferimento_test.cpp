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
#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/application/Collegamento.h"
#include "app/context/AppContext.h"
#include "app/db/Status.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/frames/frmTelaio.h"
#include "app/job/Sources.h"
#include "app/job/Writes.h"
#include "app/ui/Dialogs.h"
#include "app/ui/FlexGrid.h"
#include "engine/shell/Calcolo.h"
#include "engine/spaceframe/CalcoloZolmir.h"
#include "support/CartellaProva.h"
#include "support/MotoImpalcati.h"
#include "support/db/ModelloEdificio.h"
#include "support/db/ProgettoEdificio.h"
#include "support/db/TempDatabase.h"

namespace {

using testsupport::ModelloEdificio;
using testsupport::MotoPiano;
using testsupport::OpzioniModello;
using testsupport::Progetto;
using Moti = std::array<std::vector<MotoPiano>, 3>;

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
  Moti moti;
};

// The engine window's two options the model knows, as its boxes hold them.
struct Impostazione {
  const char* nome;
  OpzioniModello opzioni;
};

std::string testo(double x, int decimali = 3) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(decimali);
  s << x;
  return s.str();
}

// Where the report's floor motions leave the model's: per load scheme, a
// floor of 3 micrometres and 0.2 % of the scheme's largest motion (so that
// motions near zero do not weigh), plus 2 % of the model's value; a
// rotation is weighed as the displacement it gives at the plan's edge.
struct Confronto {
  std::vector<std::string> scarti;  // "schema s, piano k: ..."
  double peggiore = 0;              // the largest deviation beyond the floor, relative
  std::string dove;                 // where it is
};

Confronto confronta(const ModelloEdificio& m, const Moti& report) {
  Confronto c;
  const double R = m.raggio;
  for (std::size_t s = 0; s < 3; ++s) {
    const std::vector<MotoPiano>& attesi = m.moti[s];
    if (report[s].size() != attesi.size()) {
      c.scarti.push_back("schema " + std::to_string(s + 1) + ": la relazione ha " + std::to_string(report[s].size()) +
                         " piani, il modello " + std::to_string(attesi.size()));
      c.peggiore = 1e9;
      continue;
    }
    double scala = 0;
    for (const MotoPiano& a : attesi) scala = std::max({scala, std::abs(a.vx), std::abs(a.vy), std::abs(a.rot) * R});
    const double pavimento = 0.003 + 0.002 * scala;
    for (std::size_t k = 0; k < attesi.size(); ++k) {
      const struct {
        const char* nome;
        double modello, relazione, braccio;
      } voci[] = {{"Vx", attesi[k].vx, report[s][k].vx, 1},
                  {"Vy", attesi[k].vy, report[s][k].vy, 1},
                  {"rotaz.x1000", attesi[k].rot, report[s][k].rot, R}};
      for (const auto& v : voci) {
        const double scarto = std::abs(v.relazione - v.modello) * v.braccio;
        const double ammesso = 0.02 * std::abs(v.modello) * v.braccio + pavimento + 0.0005 * v.braccio;
        const double relativo = scarto / std::max(std::abs(v.modello) * v.braccio, pavimento);
        const std::string dove = "schema " + std::to_string(s + 1) + ", piano " + std::to_string(k + 1) + ": " +
                                 v.nome + " " + testo(v.relazione) + " nella relazione, " + testo(v.modello, 4) +
                                 " nel modello";
        if (scarto > ammesso) c.scarti.push_back(dove);
        if (scarto > ammesso && relativo > c.peggiore) {
          c.peggiore = relativo;
          c.dove = dove;
        }
      }
    }
  }
  return c;
}

// A database, the boxes recorded, and the application's windows wired as the
// application wires them.
class ModelloRiferimento : public ::testing::Test {
 protected:
  ModelloRiferimento() { application::collegaFinestre(context); }

  db::Database& db() { return tdb.db(); }

  // F6 on the job, then "Esegui calcolo" under each setting: the refusal
  // before the run (pre-check or writer) stands for every setting.
  std::vector<Corsa> verificaERisultati(std::int64_t job, const std::vector<Impostazione>& impostazioni) {
    context.setOpenJob(context::OpenJob{job, "Edificio", ""});
    enginewindow::FormQuenzar& quenzar = context.windows().get<enginewindow::FormQuenzar>();
    engine::EsitoCalcolo esito = engine::EsitoCalcolo::Completato;
    quenzar.setFunzioneCalcolo([&esito](engine::ImpostazioniCalcolo& imp, engine::PortaCalcolo& porta) {
      imp.TipoProgramma = "SPA";  // the program choice's answer: the space frame
      engine::TabellaProgrammi programmi;
      programmi.SPA = spaceframe::EseguiCalcoloZolmir;
      return esito = engine::EseguiCalcolo(imp, porta, programmi);
    });
    box.dimentica();
    quenzar.preVerifica();
    std::string prima;
    for (int r = 1; r < quenzar.grid1().rows(); ++r) {
      prima += (prima.empty() ? "" : " | ") + quenzar.grid1().text(r, 0).toStdString();
    }
    auto* esegui = quenzar.findChild<QPushButton*>(QStringLiteral("CmbEseguiCalcolo"));
    if (prima.empty() && !esegui->isEnabled()) prima = box.testi();
    std::vector<Corsa> corse;
    for (const Impostazione& i : impostazioni) {
      Corsa corsa;
      corsa.rifiuto = prima;
      if (prima.empty()) {
        quenzar.findChild<QCheckBox*>(QStringLiteral("ChbDefEst"))->setChecked(i.opzioni.deformabilitaEstensionale);
        quenzar.findChild<QCheckBox*>(QStringLiteral("ChbDefTag"))->setChecked(i.opzioni.deformabilitaTaglio);
        box.dimentica();
        quenzar.avviaCalcolo();
        if (esito != engine::EsitoCalcolo::Completato) {
          corsa.rifiuto = "il calcolo si ferma: " + box.testi();
        } else {
          const auto righe = testsupport::righeReport(testsupport::leggiFile(tdb.paths().engineReport()));
          for (int s = 1; s <= 3; ++s) corsa.moti[std::size_t(s - 1)] = testsupport::motoImpalcati(righe, s);
        }
      }
      corse.push_back(std::move(corsa));
    }
    return corse;
  }

  // The frames list of the frames window, opened as "Telai" (F4) opens it:
  // the number of frame `riga` (in the list's order) typed over and the row left.
  void rinumeraTelaio(std::int64_t job, int riga, const QString& numero) {
    context.setOpenJob(context::OpenJob{job, "Edificio", ""});
    context::FramesView& telai = context.view<context::FramesView>();
    telai.cursoreTelai().setRecordSource(job::framesOf(job));
    db::throwIfFailed(telai.cursoreTelai().refresh());
    telai.repos();
    telai.disegnaTelaio();
    telai.showWindow();
    QTableView* lista = context.windows().get<frames::frmTelaio>().dbGrid1();
    QAbstractItemModel* righe = lista->model();
    lista->setCurrentIndex(righe->index(riga, 2));
    ASSERT_TRUE(righe->setData(righe->index(riga, 2), numero, Qt::EditRole));
    lista->setCurrentIndex(righe->index(riga == 0 ? 1 : 0, 2));
  }

  // What F6 and the engine make of the job under each setting, against the
  // model: the deviations and refusals that the model does not bear out.
  struct Giudizio {
    std::vector<std::string> guasti;
    double peggiore = 0;
    std::string dove;
  };
  Giudizio giudica(std::int64_t job, const std::vector<Impostazione>& impostazioni) {
    Giudizio g;
    const std::vector<Corsa> corse = verificaERisultati(job, impostazioni);
    for (std::size_t i = 0; i < impostazioni.size(); ++i) {
      const std::string nome = impostazioni[i].nome;
      const ModelloEdificio m = testsupport::modelloEdificio(db(), job, impostazioni[i].opzioni);
      const Corsa& corsa = corse[i];
      if (!corsa.rifiuto.empty()) {
        // A refusal is right where the building cannot stand, and with
        // inextensible columns where a member rests on no column.
        const bool inestensibili = !impostazioni[i].opzioni.deformabilitaEstensionale && !m.inestensibile.empty();
        if (m.sta && !inestensibili) {
          g.guasti.push_back(nome + ": rifiutato (" + corsa.rifiuto + "), ma il modello sta in piedi (condizionamento " +
                             testo(m.condizionamento, 6) + ")");
          g.peggiore = 1e9;
        }
        continue;
      }
      if (!m.sta) {
        g.guasti.push_back(nome + ": calcolato, ma il modello non sta in piedi: " + m.labile);
        g.peggiore = 1e9;
        continue;
      }
      const Confronto c = confronta(m, corsa.moti);
      for (const std::string& s : c.scarti) g.guasti.push_back(nome + ", " + s);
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

}  // namespace
