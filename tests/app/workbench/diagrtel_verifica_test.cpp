// "Verifica" in the workbench window: the analysis listing once, then both
// check sections, the answers through the dialogs, and the listing window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QStringList>
#include <filesystem>

#include "FinestreBanco.h"
#include "app/workbench/FileBanco.h"

namespace {

using workbenchtest::FinestreBanco;

// These are the prompts Verifica raises, in this order: concrete limit, steel limit, cover, and
// where to print; expectInput must match each text exactly.
const QString kCls = "SOLL.AMMISSIBILE CLS (kg/cmq)";
const QString kArm = "SOLL.AMMISSIBILE ARMATURE(kg/cmq)";
const QString kCopri = "COPRIFERRO(cm)";
const QString kStampa = "VUOI LA STAMPA SU VIDEO-STAMPANTE-FILE(V-S-F)";

class VerificaTest : public FinestreBanco {
 protected:
  // What "Calcoli" lists for the grids as they are.
  QStringList listatoAnalisi() {
    // Runs Calcoli and keeps its lines.
    click(diagr(), "Command9");
    const QStringList righe = lista().listaRisultati().righe();
    // Hiding the listing means later visibility checks show whether Verifica itself showed it.
    lista().hide();
    return righe;
  }
};

TEST_F(VerificaTest, TheAnalysisListingOnceThenBothSections) {
  riempiPortale();
  workbench::DiagrTel& d = diagr();
  d.mostra();
  const QStringList analisi = listatoAnalisi();
  // The analysis listing has 40 lines: 7 title lines and 33 analysis lines.
  ASSERT_EQ(40, analisi.size());

  dialogs.expectInput(kCls, "85").expectInput(kArm, "2200").expectInput(kCopri, "3").expectInput(kStampa, "v");
  click(d, "Command11");
  dialogs.verifyAllUsed();
  EXPECT_TRUE(lista().isVisible());
  EXPECT_TRUE(lista().isMaximized());
  const QStringList righe = lista().listaRisultati().righe();
  ASSERT_GT(righe.size(), analisi.size());
  // Verifica's listing starts with those same 40 lines, the title block appears only once, and the
  // two check sections follow.
  EXPECT_EQ(analisi, righe.mid(0, analisi.size()));
  EXPECT_EQ(1, righe.count(analisi[0]));  // the title block once: the first analysis left nothing
  EXPECT_EQ("VERIFICHE A PRESSOFLESSIONE ASTE TELAIO ", righe[analisi.size()]);
  EXPECT_EQ(QString(44, '='), righe[analisi.size() + 1]);
  EXPECT_EQ(1, righe.count("VERIFICHE A FLESSIONE E TAGLIO ASTE TELAIO "));
  // Member sizes come from the grids: 30 by 30 for members 1 and 2, and 30 by 50 for member 3.
  EXPECT_EQ(1, righe.count("ASTA 1  B=cm30  H=cm30"));
  EXPECT_EQ(1, righe.count("ASTA 2  B=cm30  H=cm30"));
  EXPECT_EQ(1, righe.count("ASTA 3  B=cm30  H=cm50"));
  EXPECT_TRUE(righe.back().startsWith(QString(10, ' ') + "Af(inf)=cmq "));
  // Every prompt Verifica raised carries the default title.
  for (const auto& p : dialogs.prompts()) EXPECT_EQ(ui::defaultTitle(), p.title);

  // The boxes of the window are not read: the answers are asked anew.
  d.box("Text33").setText("abc");
  // Text33 is spoiled and the print answer is now upper case, yet the listing is the same line for
  // line.
  dialogs.expectInput(kCls, "85").expectInput(kArm, "2200").expectInput(kCopri, "3").expectInput(kStampa, "V");
  click(d, "Command11");
  dialogs.verifyAllUsed();
  EXPECT_EQ(righe, lista().listaRisultati().righe());
}

TEST_F(VerificaTest, NoLoadConditionGivesEachEndItsBlockAndZero) {
  riempiPortale();
  workbench::DiagrTel& d = diagr();
  // With Text36 at 0 there is no load condition, so each end of member 1 (nodes 1 and 3) gets its
  // heading, the column header and Af(max)=cmq  0; the empty print answer is accepted.
  d.box("Text36").setText("0");
  const QStringList analisi = listatoAnalisi();
  dialogs.expectInput(kCls, "85").expectInput(kArm, "220").expectInput(kCopri, "3").expectInput(kStampa, "");
  click(d, "Command11");
  dialogs.verifyAllUsed();
  const QStringList verifiche = lista().listaRisultati().righe().mid(analisi.size());
  const QStringList attese = {"VERIFICHE A PRESSOFLESSIONE ASTE TELAIO ",
                              QString(44, '='),
                              "",
                              "",
                              "ASTA 1  B=cm30  H=cm30",
                              QString(32, '-'),
                              "ESTREMO 1",
                              QString(12, '-'),
                              workbench::kIntestazioneVerifica,
                              "Af(max)=cmq  0",
                              "ESTREMO 3",
                              QString(12, '-'),
                              workbench::kIntestazioneVerifica,
                              "Af(max)=cmq  0"};
  EXPECT_EQ(attese, verifiche.mid(0, attese.size()));
}

TEST_F(VerificaTest, StoppedAnswersLeaveTheAnalysisListingShown) {
  riempiPortale();
  workbench::DiagrTel& d = diagr();
  const QStringList analisi = listatoAnalisi();
  struct Caso {
    std::vector<std::pair<QString, std::optional<QString>>> risposte;
    QString prompt;
  };
  // There are three ways to stop: Cancel at the first prompt; 0 refused and asked again with the
  // Valore non valido. prefix, then -5 refused as well; and Cancel at the print prompt.
  const std::vector<Caso> casi = {
      {{{kCls, std::nullopt}}, kCls},
      {{{kCls, "0"}, {"Valore non valido. " + kCls, "-5"}}, kCls},
      {{{kCls, "85"}, {kArm, "220"}, {kCopri, "3"}, {kStampa, std::nullopt}}, kStampa},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.prompt.toStdString());
    for (const auto& [prompt, risposta] : c.risposte) dialogs.expectInput(prompt, risposta);
    dialogs.expectInfo("Verifiche interrotte: valore mancante o non ammissibile per " + c.prompt + ".");
    click(d, "Command11");
    dialogs.verifyAllUsed();
    // Each stop gives a warning that names the prompt, and leaves the analysis listing shown
    // without change.
    EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);
    EXPECT_TRUE(lista().isVisible());
    EXPECT_EQ(analisi, lista().listaRisultati().righe());
    // Hidden so that the next case's visibility check depends only on its own click.
    lista().hide();
  }
}

// NOME is the one file the checks read that the analysis did not write: a
// FIFO there is refused at once, named in the window's box.
TEST_F(VerificaTest, ANameFileThatIsAFifoIsNamedInTheBoxWithoutWaiting) {
  riempiPortale();
  const std::filesystem::path nome = workbench::file::nome(tdb.paths().telaio());
  // mkfifo returns 0 on success; the click must come back with the refusal instead of blocking on
  // open, and the FIFO is still there afterwards.
  ASSERT_EQ(0, ::mkfifo(nome.c_str(), 0600));
  dialogs.expectInfo(QString::fromStdString("Dati strutturali sbagliati\timpossibile leggere il file " + nome.string() +
                                            ": non è un file regolare"));
  click(diagr(), "Command11");
  dialogs.verifyAllUsed();
  EXPECT_TRUE(std::filesystem::is_fifo(nome));
}

TEST_F(VerificaTest, ARefusedAnalysisStopsBeforeTheAnswers) {
  riempiPortale();
  workbench::DiagrTel& d = diagr();
  // Only the refusal is queued, with no expectInput, so verifyAllUsed shows that Verifica stopped
  // before asking anything and no listing was shown.
  d.box("Text25").setText("0");
  dialogs.expectInfo("Dati strutturali sbagliati\tmodulo elastico non ammissibile");
  click(d, "Command11");
  dialogs.verifyAllUsed();
  EXPECT_FALSE(lista().isVisible());
  EXPECT_EQ(0, lista().listaRisultati().count());
}

}  // namespace
