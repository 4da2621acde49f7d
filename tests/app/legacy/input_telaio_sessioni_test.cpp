/*
 * Runs whole sessions of the frame input program through scripted dialogs. avvio starts it,
 * opzione picks a menu entry, valori and conferma answer a step's pages, and esegui runs until the
 * script ends. Checks cover the data and load files left in the fixture's folder, the printed
 * lines and the list window. The last tests press the hidden buttons on the list window, which run
 * the program on its surface or open the frames window.
 */
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "InputTelaioFixture.h"
#include "app/frames/frmTelaio.h"
#include "support/qt/Controlli.h"

namespace legacytest {
namespace {

using Sessione = InputTelaioTest;

// Item texts of a list widget, in display order.
QStringList voci(const QListWidget& lista) {
  QStringList testi;
  for (int i = 0; i < lista.count(); ++i) testi << lista.item(i)->text();
  return testi;
}

TEST_F(Sessione, AFrameEnteredStepByStepGivesItsDataFileByteForByte) {
  // The general data step is answered with the counts 2, 1, 1 and 1. Options 2, 3 and 4 then enter
  // the nodes, the restraints (node first, then its three rigidities) and the member.
  avvio({"2", "1", "1", "1"});
  opzione("2");
  valori({"0", "0", "500", "0"});
  conferma();
  opzione("3");
  valori({"1"});
  conferma();
  valori({"-1", "-1", "-1"});
  conferma();
  opzione("4");
  valori({"900", "67500", "1", "2"});
  conferma();
  esegui();

  // The file is written in zoned form, whatever form the values were typed in.
  EXPECT_EQ(" 2             1             1 \n"
            " 0             0 \n"
            " 500           0 \n"
            " 1             2             900           67500 \n"
            " 1 \n"
            " 1 \n"
            "-1            -1            -1 \n",
            leggi("DATACARM"));
  // The two lists show the abscissas and the ordinates of the nodes.
  EXPECT_EQ(QStringList({"0", "500"}), voci(frmLista().list1()));
  EXPECT_EQ(QStringList({"0", "0"}), voci(frmLista().list2()));
  // What the steps printed: the prompts with the number text of the entry.
  const QStringList righe = stampato();
  // A number printed into a prompt keeps its sign space, hence the two spaces in "NODO  2".
  for (const char* riga : {"ASC.-ORD.(cm) NODO  2", "ROTAZIONE NODO 1", "TRASL.VERT.NODO  1",
                           "TRASL.ORIZZ.NODO  1", "AREA(cmq)-INERZIA(cm^4) ASTA  1", "ESTR.1-ESTR.2 ASTA  1",
                           // the confirmation leaves the print position after its question
                           "VUOI RIPETERE?(S/N)IL TELAIO CARM E' UGUALE AD ALTRO?(S/N)"}) {
    EXPECT_TRUE(righe.contains(riga)) << riga;
  }
  // An entry: title, prompt, the value offered (read back from the file,
  // where the restraints step wrote the empty section as 0), the value taken.
  const qsizetype area = righe.indexOf("AREA(cmq)-INERZIA(cm^4) ASTA  1");
  // The offered values are " 0 " because option 3 wrote the member section as zeros before option
  // 4 reread the file.
  EXPECT_EQ(QStringList({"CARATTERISTICHE ASTE TELAIO CARM", "AREA(cmq)-INERZIA(cm^4) ASTA  1", " 0 ", " 900 ", " 0 ",
                         " 67500 "}),
            righe.mid(area - 1, 6));
}

TEST_F(Sessione, MenuAnswersOutsideOneToNineShowTheMenuAgain) {
  avvio();
  for (const std::optional<QString>& risposta : {std::optional<QString>(""), std::optional<QString>("0"),
                                                 std::optional<QString>("10"), std::optional<QString>("x"),
                                                 std::optional<QString>(std::nullopt)}) {
    // An empty answer, 0, 10, a non-number and a cancelled dialog all show the menu again.
    dialogs.expectInput("OPZIONE SCELTA ", risposta);
  }
  opzione("3");  // the restraints step, no restrained node: its two confirmations
  conferma();
  conferma();
  opzione("2,5");  // option 2: no node, one empty page
  conferma();
  esegui();

  // The first run, without a data file, offers 0 for the counts.
  EXPECT_EQ(QStringList({"DATI GENERALI TELAIO CARM", "NUM.NODI E ASTE", " 0 ", " 0 ", " 0 "}), stampato().mid(0, 5));
  EXPECT_EQ(8, stampato().count("ELENCO OPZIONI"));
  const QStringList menu = superficie().righe();
  // Title, underline and nine option rows, each row 27 characters wide and ending with its digit.
  ASSERT_EQ(11, menu.size());
  EXPECT_EQ("ELENCO OPZIONI", menu[0]);
  EXPECT_EQ("==============", menu[1]);
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(27, menu[k + 1].size()) << menu[k + 1].toStdString();
    EXPECT_EQ(QString::number(k), menu[k + 1].right(1));
  }
  EXPECT_EQ("PROGRAMMA SUCCESSIVO      8", menu[9]);
  // With all counts zero, the file holds just the counts line and one "0" line.
  EXPECT_EQ(" 0             0             0 \n 0 \n", leggi("DATACARM"));
}

TEST_F(Sessione, NodesComeInPagesOfNineWithAnEmptyLastPageAtMultiplesOfNine) {
  const struct {
    const char* nodi;
    std::vector<int> pagine;
  } casi[] = {{"0", {0}}, {"9", {9, 0}}, {"10", {9, 1}}};
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nodi);
    std::filesystem::remove(cartella() / "DATACARM");
    avvio({caso.nodi, "", "", ""});
    opzione("2");
    for (int n : caso.pagine) {
      for (int i = 0; i < 2 * n; ++i) valori({""});
      conferma();
    }
    esegui();
    const std::string dati = leggi("DATACARM");
    // A count line, one line per node and one final line: ten nodes give 12 lines.
    EXPECT_EQ(std::stoi(caso.nodi) + 2, std::count(dati.begin(), dati.end(), '\n'));
  }
  EXPECT_TRUE(stampato().contains("ASC.-ORD.(cm) NODO  10"));
}

// The file restrains node 3. Typing 5 and repeating brings node 3 back from the file, while
// rigidities typed and repeated stay as typed.
TEST_F(Sessione, RepeatingTheRestraintNodesRereadsTheFileRepeatingTheRigiditiesKeepsThem) {
  scrivi("DATACARM", " 1 0 1 \n 0 0 \n 1 \n 3 \n 0 0 0 \n");
  avvio();
  opzione("3");
  valori({"5"});
  conferma("S");  // the file again: node 3
  valori({""});
  conferma();
  valori({"-1", "-1", "-1"});
  conferma("S");  // the rigidities typed stay
  valori({"", "", ""});
  conferma();
  esegui();

  EXPECT_EQ(" 1             0             1 \n 0             0 \n 1 \n 3 \n-1            -1            -1 \n",
            leggi("DATACARM"));
  const QStringList righe = stampato();
  EXPECT_EQ(2, righe.count("NODO-VINCOLO  1"));
  const qsizetype seconda = righe.lastIndexOf("NODO-VINCOLO  1");
  EXPECT_EQ(" 3 ", righe[seconda + 1]);  // offered again from the file, not 5
  EXPECT_EQ(2, righe.count("ROTAZIONE NODO 3"));
  EXPECT_EQ("-1 ", righe[righe.lastIndexOf("ROTAZIONE NODO 3") + 1]);
}

TEST_F(Sessione, LoadsAreKeptInKgCmAndKgPerCmAndOfferedAgainInKgmAndKgPerM) {
  scrivi("DATACARM", " 2 1 1 \n 0 0 \n 500 0 \n 1 2 900 67500 \n 0 \n");
  const auto carichi = [this](std::initializer_list<std::optional<QString>> nodi, const QString& asta) {
    opzione("5");
    dialogs.expectInput("DEVI DARE e/o MODIFICARE I CARICHI (S/N)", "S");
    dialogs.expectInfo("1580 CACARM1");
    valori(nodi);
    conferma();
    valori({asta});
    conferma();
    conferma();
  };
  avvio();
  // A moment of 12.5 kgm is stored as 1250 kgcm, and a vertical load of 300 kg/m is stored as 3
  // kg/cm.
  carichi({"", "", "12.5", "", "", ""}, "300");
  // The blank second pass keeps the stored loads, and they are offered again converted back to
  // 12.5 and 300.
  carichi({"", "", "", "", "", ""}, "");
  // N, n and an empty answer each skip the load step.
  for (const char* no : {"N", "n", ""}) {
    opzione("5");
    dialogs.expectInput("DEVI DARE e/o MODIFICARE I CARICHI (S/N)", no);
  }
  esegui();

  EXPECT_EQ(" 0             0             1250 \n 0             0             0 \n 3 \n", leggi("CACARM1"));
  const QStringList righe = stampato();
  EXPECT_EQ(" 12.5 ", righe[righe.lastIndexOf("MOMENTO(kgm) NODO  1") + 1]);
  EXPECT_EQ(" 300 ", righe[righe.lastIndexOf("CARICO VERT.(kg/ml) ASTA  1") + 1]);
  EXPECT_EQ(5, righe.count("COND.CARICO  1 "));
  EXPECT_EQ("CONDIZIONE DI CARICO 1", righe[righe.lastIndexOf("FORZA ORIZZ.(kg) NODO  2") - 1]);
}

// Raising the node count from 2 to 5 keeps both nodes held and writes zeros for nodes 3 to 5.
TEST_F(Sessione, ARaisedNodeCountKeepsTheNodesHeldAndWritesEveryRecord) {
  scrivi("DATACARM", " 2 1 1 \n 0 0 \n 500 0 \n 1 2 900 67500 \n 0 \n");
  avvio();
  opzione("1");
  valori({"5", "", "", ""});
  conferma();
  esegui();

  EXPECT_EQ(" 5             1             1 \n"
            " 0             0 \n"
            " 500           0 \n"
            " 0             0 \n"
            " 0             0 \n"
            " 0             0 \n"
            " 1             2             900           67500 \n"
            " 0 \n",
            leggi("DATACARM"));
}

// Option 9 shows its notice, runs the general data step and then returns to the menu.
TEST_F(Sessione, OptionNineRunsTheGeneralDataStepAndReturnsToTheMenu) {
  avvio();
  opzione("9");
  dialogs.expectInfo("Qui allaccia elenco");
  valori({"3", "", "", ""});
  conferma();
  esegui();

  EXPECT_EQ(" 3             0             0 \n 0             0 \n 0             0 \n 0             0 \n 0 \n",
            leggi("DATACARM"));
  const QStringList righe = stampato();
  const qsizetype titolo = righe.lastIndexOf("DATI GENERALI TELAIO CARM");
  EXPECT_EQ(QStringList({"NUM.VINCOLI ESTERNI", "VUOI RIPETERE?(S/N)", "ELENCO OPZIONI"}),
            QStringList({righe[titolo + 1], righe[titolo + 4], righe[titolo + 5]}));
}

TEST_F(Sessione, TheHiddenInputButtonRunsTheProgramOnTheWindowsSurface) {
  bool finestraVisibile = false, listaNascosta = false, superficieVisibile = false;
  QRect area, posto;
  // Recorded while the menu prompt is open, that is, while the program runs on the window's
  // surface.
  dialogs.primaDi("OPZIONE SCELTA ", [&] {
    finestraVisibile = frmLista().isVisible();
    listaNascosta = frmLista().listaRisultati().isHidden();
    superficieVisibile = superficie().isVisible();
    area = frmLista().centralWidget()->rect();
    posto = superficie().geometry();
  });
  avvio();
  // Option 8 shows its notice and ends the program, hiding the list window.
  opzione("8");
  dialogs.expectInfo("qui aggancia calcolo");
  ASSERT_TRUE(frmLista().isHidden());
  frmLista().command1().click();

  EXPECT_TRUE(context.quitRequested());
  EXPECT_TRUE(finestraVisibile);
  EXPECT_TRUE(listaNascosta);
  EXPECT_TRUE(superficieVisibile);
  // The surface fills the central area of the list window.
  EXPECT_EQ(area, posto);
  EXPECT_FALSE(frmLista().listaRisultati().isHidden());
  // Once the program ends, the results list comes back and the surface is hidden.
  EXPECT_TRUE(superficie().isHidden());
  EXPECT_FALSE(esiste("DATACARM"));  // option 8 writes no file
}

TEST_F(Sessione, TheHiddenCommand2ShowsTheFramesWindow) {
  auto* command2 = testsupport::control<QPushButton>(frmLista(), "Command2");
  ASSERT_NE(nullptr, command2);
  // Command2 is hidden, but clicking it loads the frames window and shows it.
  EXPECT_TRUE(command2->isHidden());
  command2->click();
  ASSERT_TRUE(context.windows().isLoaded<frames::frmTelaio>());
  EXPECT_TRUE(context.windows().get<frames::frmTelaio>().isVisible());
}

}  // namespace
}  // namespace legacytest
