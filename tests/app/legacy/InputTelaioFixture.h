#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/application/Collegamento.h"
#include "app/context/AppContext.h"
#include "app/legacy/InputTelaioInterattivo.h"
#include "app/legacy/Installa.h"
#include "app/legacy/SuperficieLista.h"
#include "app/workbench/FrmLista.h"
#include "support/EsempiGolden.h"
#include "support/db/TempDatabase.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/ScriptedDialogs.h"
#include "support/qt/StampaRegistrata.h"

namespace legacytest {

// Scripted dialogs that can also act when a box comes up, as the user would
// do something between two answers.
class DialogsConAzioni : public testsupport::ScriptedDialogs {
 public:
  // Actions for the coming input boxes with this prompt, one per box in
  // order (an empty one does nothing), run just before the box is answered.
  void primaDi(const QString& prompt, std::function<void()> azione) { azioni_[prompt].push_back(std::move(azione)); }

 protected:
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText,
                               std::optional<QPoint> pos, int maxLength) override {
    if (auto it = azioni_.find(prompt); it != azioni_.end() && !it->second.empty()) {
      std::function<void()> azione = std::move(it->second.front());
      it->second.pop_front();
      if (azione) azione();
    }
    return ScriptedDialogs::input(prompt, title, defaultText, pos, maxLength);
  }

 private:
  std::map<QString, std::deque<std::function<void()>>> azioni_;
};

// The interactive frame input on the listing window of a context wired as the
// application wires it, a data folder of the test's own, a recording printer,
// and dialogs that throw at the first box the script does not expect.
class InputTelaioTest : public testing::Test {
 protected:
  InputTelaioTest() {
    dialogs.strict();
    application::collegaFinestre(context);
    legacy::installa(context);
    // The surface keeps every operation, for the tests that read the run back.
    context.windows().onLoad<workbench::FrmLista>(
        [](workbench::FrmLista& lista) { legacy::InputTelaioInterattivo::of(lista).superficie().avviaRegistro(); });
    auto registrata = std::make_unique<testsupport::StampaRegistrata>();
    stampante = registrata.get();
    context.setPrintService(std::move(registrata));
  }

  workbench::FrmLista& frmLista() { return context.windows().get<workbench::FrmLista>(); }
  legacy::InputTelaioInterattivo& input() { return legacy::InputTelaioInterattivo::of(frmLista()); }
  legacy::SuperficieLista& superficie() { return input().superficie(); }
  const std::filesystem::path& cartella() const { return tdb.folder(); }

  void scrivi(const std::string& nome, const std::string& testo) {
    std::ofstream(cartella() / nome, std::ios::binary) << testo;
  }
  std::string leggi(const std::string& nome) const { return enginetest::leggiFile(cartella() / nome); }
  bool esiste(const std::string& nome) const { return std::filesystem::exists(cartella() / nome); }

  // The answers to entry boxes (their prompt is empty); nullopt is Annulla.
  void valori(std::initializer_list<std::optional<QString>> risposte) {
    for (const auto& r : risposte) dialogs.expectInput(QString(), r);
  }
  void conferma(const QString& risposta = "N") { dialogs.expectInput("VUOI RIPETERE?(S/N)", risposta); }
  void opzione(const QString& risposta) { dialogs.expectInput("OPZIONE SCELTA ", risposta); }
  // Start-up: the four counts (empty keeps them), no repeat, not equal to another frame.
  void avvio(std::initializer_list<std::optional<QString>> conteggi = {"", "", "", ""}, const QString& uguale = "N") {
    valori(conteggi);
    conferma();
    dialogs.expectInput("IL TELAIO CARM E' UGUALE AD ALTRO?(S/N)", uguale);
  }
  // Option 8 and the run itself; the application was asked to quit.
  void esegui() {
    opzione("8");
    dialogs.expectInfo("qui aggancia calcolo");
    input().esegui();
    EXPECT_TRUE(context.quitRequested());
    dialogs.verifyAllUsed();
  }

  // Everything printed on the surface in the whole run, line by line.
  QStringList stampato() {
    QStringList righe;
    bool aperta = false;
    for (const auto& op : superficie().registro()) {
      if (op.tipo == legacy::SuperficieLista::Operazione::Tipo::Pulisci) aperta = false;
      if (op.tipo != legacy::SuperficieLista::Operazione::Tipo::Stampa) continue;
      if (aperta) righe.last() += op.testo;
      else righe << op.testo;
      aperta = !op.aCapo;
    }
    return righe;
  }

  testsupport::TempDatabase tdb;
  DialogsConAzioni dialogs;
  context::AppContext context{tdb.db(), dialogs, tdb.paths()};
  testsupport::StampaRegistrata* stampante = nullptr;
};

// The data file of the 3-node frame of the report: members 1-2 and 1-3, one condition, node 1 rigid.
inline const char* const kDatiTreNodi =
    " 3             2             1 \n"
    " 250           100 \n"
    " 750           100 \n"
    " 250           400 \n"
    " 1             2             900           67500 \n"
    " 1             3             1200          160000 \n"
    " 1 \n"
    " 1 \n"
    "-1            -1            -1 \n";

}  // namespace legacytest
