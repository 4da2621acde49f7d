// The road of an analysis as the user walks it: job list, structure window,
// "Verifica e risultati", the missing data typed in the floor window, the
// input written, the run, the report shown; then a structure the engine
// cannot solve.
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "QuenzarFixture.h"
#include "app/application/GestCantiere.h"
#include "app/editors/FrmPiano.h"
#include "support/qt/Controlli.h"

namespace quenzartest {
namespace {

std::vector<std::string> righeDi(const std::string& testo) {
  std::vector<std::string> r;
  std::size_t inizio = 0;
  for (std::size_t fine; (fine = testo.find('\n', inizio)) != std::string::npos; inizio = fine + 1) {
    r.push_back(testo.substr(inizio, fine - inizio));
  }
  return r;
}

class Percorso : public QuenzarTest {
 protected:
  editors::FrmPiano& piani() { return context.windows().get<editors::FrmPiano>(); }
  // Types into the floor window's box, replacing its text; `fuoco`: the box must have the focus already.
  void scrivi(const char* casella, const char* testo, bool fuoco = false) {
    auto* box = piani().findChild<QLineEdit*>(QString::fromLatin1(casella));
    ASSERT_NE(nullptr, box) << casella;
    if (fuoco) {
      EXPECT_EQ(box, piani().focusWidget()) << casella;
    }
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(testo));
  }
};

TEST_F(Percorso, FromTheJobListToTheReport) {
  const std::int64_t job = testsupport::JobBuilder(db()).name("Scuola").storeys(2).grid(3, 2).build();
  application::GestCantiere& lista = context.windows().get<application::GestCantiere>();
  lista.aggiornaArchivio();
  ASSERT_TRUE(lista.archive().gotoKey(job));
  lista.apriCantiere();
  structure::Centro& centro = context.windows().get<structure::Centro>();
  ASSERT_TRUE(centro.isVisible());

  // "Verifica e risultati": what the job lacks, nothing written.
  centro.findChild<QAction*>("MnuRisult")->trigger();
  EXPECT_TRUE(quenzar().isVisible());
  QStringList attese = {"Modulo Elastico omesso|-|ModElast"};
  for (const char* piano : {"2", "1"}) {
    for (const char* riga : {"Area Piano omesso|%1|Area_Piano", "Xm omesso|%1|Xm", "Ym omesso|%1|Ym",
                             "Wi Piano omesso|%1|Wi_Piano"}) {
      attese << QString::fromLatin1(riga).arg(QLatin1String(piano));
    }
  }
  EXPECT_EQ(attese, righe());
  EXPECT_FALSE(fs::exists(tdb.paths().engineInput()));

  // The jumps lead to the boxes; the user types what is missing.
  doppioClic(1);
  ASSERT_TRUE(piani().isVisible());
  scrivi("Text19", "30000", true);
  doppioClic(5);  // "Wi Piano omesso" of floor 2
  EXPECT_EQ(db::Value(std::int64_t(2)), piani().cursorePiani().value("NumPiano"));
  scrivi("Text4", "1000", true);
  scrivi("Text12", "32");
  scrivi("Text10", "5");
  scrivi("Text11", "3");
  doppioClic(9);  // "Wi Piano omesso" of floor 1
  EXPECT_EQ(db::Value(std::int64_t(1)), piani().cursorePiani().value("NumPiano"));
  scrivi("Text4", "1200,5", true);
  scrivi("Text12", "32");
  scrivi("Text10", "5");
  scrivi("Text11", "3");

  pulsante("SSCommand3")->click();
  EXPECT_EQ(QStringList(), righe());
  EXPECT_TRUE(fs::exists(tdb.paths().engineInput()));
  EXPECT_TRUE(testsupport::control(quenzar(), "PannelloOpzioni")->isVisible());
  EXPECT_EQ(db::Value(30000.0), db().queryValue("SELECT ModuloElast FROM Cantiere WHERE NumCantiere = ?1", {job}));

  // The run: the type asked once, a complete report of the three static cases.
  SceltaProgramma scelta;
  scelta.risposte = {"CmbOK"};
  pulsante("CmbEseguiCalcolo")->click();
  EXPECT_EQ(1, scelta.aperture);
  const auto reportCompleto = [this] {
    const std::vector<std::string> r = righeDi(leggiFile(tdb.paths().engineReport()));
    ASSERT_GT(r.size(), 5u);
    EXPECT_TRUE(r[0].starts_with("Programma: ZOLMIR")) << r[0];
    EXPECT_EQ("Scuola", r[4]);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(1, std::count(r.begin(), r.end(), "SCHEMA DI CARICO N. " + std::to_string(k) + " ")) << k;
    }
    EXPECT_EQ(3, std::count(r.begin(), r.end(), "RISULTATI"));
    EXPECT_EQ(std::vector<std::string>({"  esso appartiene", "", ""}), std::vector<std::string>(r.end() - 3, r.end()));
  };
  reportCompleto();
  fs::remove(tdb.paths().engineReport());
  pulsante("CmbEseguiCalcolo")->click();  // the same file: nothing asked
  EXPECT_EQ(1, scelta.aperture);
  reportCompleto();
  EXPECT_TRUE(dialogs.prompts().empty());
  pulsante("CmbMostraOutput")->click();
  EXPECT_EQ(std::vector<fs::path>{tdb.paths().engineReport()}, visore->avvii);

  // Without beams on storey 2 nothing ties its floor: the pre-check names
  // it and writes nothing.
  db().exec("UPDATE Trave SET Presente = 'NO' WHERE NumCantiere = ?1 AND Piano = 2", {job});
  const auto prima = fs::last_write_time(tdb.paths().engineInput());
  pulsante("SSCommand3")->click();
  EXPECT_EQ(QStringList({"Nessun telaio in direzione X sostiene il piano|2|Telai",
                         "Nessun telaio in direzione Y sostiene il piano|2|Telai"}),
            righe());
  EXPECT_EQ(prima, fs::last_write_time(tdb.paths().engineInput()));
  // Written all the same, the run stops on the engine's message, then the
  // window's box names the floors; the window stays.
  quenzar().generaInputCalcolo();
  const std::string messaggio =
      "ERRORE 4 in Triang - matrice dei coefficienti A singolare - labile: impalcato 2 (spostamento in direzione X)";
  dialogs.expectInfo(QString::fromStdString(messaggio), "Brelvox");
  dialogs.expectInfo(
      "Il calcolo non ha potuto risolvere il sistema della struttura: piano 2, Nessun telaio in direzione X sostiene "
      "il piano; piano 2, Nessun telaio in direzione Y sostiene il piano.",
      "Calcolo interrotto");
  scelta.risposte = {"CmbOK"};
  pulsante("CmbEseguiCalcolo")->click();
  EXPECT_EQ(2, scelta.aperture);
  dialogs.verifyAllUsed();
  EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);
  const std::vector<std::string> r = righeDi(leggiFile(tdb.paths().engineReport()));
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(messaggio, r.back());
  ASSERT_GT(r.size(), 2u);
  EXPECT_EQ("traverso 1 appartenente all'impalcato 1", r[r.size() - 2]);  // the log of the records read
  EXPECT_TRUE(pulsantiAttivi());
  EXPECT_TRUE(quenzar().isVisible());

  fs::remove(tdb.paths().engineInput());
  quenzar().generaInputCalcolo();
  EXPECT_TRUE(fs::exists(tdb.paths().engineInput()));
  visore->avvii.clear();
  pulsante("CmbMostraInput")->click();
  EXPECT_EQ(std::vector<fs::path>{tdb.paths().engineInput()}, visore->avvii);
}

// A data folder whose name is not valid text: the names go to the engine as
// the system's bytes, so the run finds the input and writes its report there.
class CartellaNonTesto : public QuenzarTest {
 protected:
  CartellaNonTesto() : QuenzarTest("lat\xe0") {}
};

TEST_F(CartellaNonTesto, TheRunReadsAndWritesInTheFolder) {
  lavoroCompleto();
  consegna();
  const fs::path input = percorsi.dataFolder() / "edif.inp";
  const fs::path report = percorsi.dataFolder() / "edif.out";
  ASSERT_TRUE(fs::exists(input));
  EXPECT_EQ(input, quenzar().percorsoInputCalcolo());
  EXPECT_EQ(report, quenzar().percorsoOutputCalcolo());

  SceltaProgramma scelta;
  scelta.risposte = {"CmbOK"};
  pulsante("CmbEseguiCalcolo")->click();
  EXPECT_TRUE(dialogs.prompts().empty());
  EXPECT_TRUE(leggiFile(report).starts_with("Programma: ZOLMIR"));
  EXPECT_EQ(report, quenzar().percorsoOutputCalcolo());

  pulsante("CmbMostraOutput")->click();
  EXPECT_EQ(std::vector<fs::path>{report}, visore->avvii);
}

}  // namespace
}  // namespace quenzartest
