/*
 * Tests option 7 of the frame input program, which asks where the frame report goes (screen,
 * printer or file) and then writes it there. Before each test the fixture writes the frame data
 * and one load condition. Each test queues answers with stampa, starts the program with avvio and
 * runs it with esegui. Callbacks registered with dialogs.primaDi, one per destination prompt and
 * in the same order, run just before that prompt, so the file can be checked or changed between
 * answers. The report is compared with a golden text, both line by line and whole.
 */
#include <sys/stat.h>

#include <QFile>
#include <filesystem>

#include "InputTelaioFixture.h"
#include "support/Golden.h"

namespace legacytest {
namespace {

// The golden report lives in the source tree, not in the test's temporary folder, so one file
// serves every run.
const std::filesystem::path kGolden =
    std::filesystem::path(BRELVOX_SOURCE_DIR) / "tests" / "app" / "legacy" / "golden" / "report_carm.txt";
const QString kDestinazione = "VUOI LA STAMPA SU VIDEO-STAMPANTE-FILE (V-S-F)";

class Stampa : public InputTelaioTest {
 protected:
  Stampa() {
    scrivi("DATACARM", kDatiTreNodi);
    // The 1240 in this load file reappears as 12.4 in the frame's M array, as the first test
    // checks.
    scrivi("CACARM1", " 0 0 0 \n 1000 -500 1240 \n 0 0 0 \n 3 \n 0 \n");
  }
  QStringList golden() const {
    const QString testo = QString::fromStdString(enginetest::leggiFile(kGolden));
    QStringList righe = testo.split('\n');
    // The golden text ends with a newline, so split leaves an empty last element; dropping it
    // gives 40 lines, not 41.
    if (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
    return righe;
  }
  // Queues menu option 7 and then the answer to the destination question, so each call is one full
  // print request.
  void stampa(const QString& risposta) {
    opzione("7");
    dialogs.expectInput(kDestinazione, risposta);
  }
};

TEST_F(Stampa, TheReportOfTheFrameGoesToTheFileTheScreenOrThePrinter) {
  const std::string report = "lista carm.txt";
  bool nienteScritto = false;
  dialogs.primaDi(kDestinazione, {});
  // Runs before the second prompt and records that the first "x" answer, given before any
  // destination was chosen, wrote no file.
  dialogs.primaDi(kDestinazione, [&] { nienteScritto = !esiste(report); });
  // Overwrites the report before the third prompt, so the second "x" must rewrite it and the final
  // golden comparison can only pass if it did.
  dialogs.primaDi(kDestinazione, [&] { scrivi(report, "vecchio"); });
  dialogs.primaDi(kDestinazione, {});
  dialogs.primaDi(kDestinazione, {});
  // Before the sixth prompt the fake printer starts answering with a PDF outcome, so only the
  // second printer request ("S") reports the saved file.
  dialogs.primaDi(kDestinazione, [&] { stampante->esito = ui::EsitoStampa::pdf("/tmp/lista.pdf"); });
  avvio();
  stampa("x");  // no destination yet: nothing written
  stampa("f");
  dialogs.expectInput("DRIVE:NOME FILE", QString::fromStdString(report));
  stampa("x");  // the previous destination, written again
  stampa("v");
  dialogs.expectText("Stampa su video", golden().join('\n'));
  stampa("s");
  stampa("S");
  dialogs.expectInfo("Nessuna stampante disponibile: la lista è stata salvata in /tmp/lista.pdf.");
  esegui();
  EXPECT_TRUE(nienteScritto);

  const QStringList righe = golden();
  // The expected lines below are numbered from 1, hence n - 1 when indexing.
  ASSERT_EQ(40, righe.size());
  const std::pair<int, const char*> attese[] = {
      {11, "         NODO      X(cm)     Y(cm)"},
      {12, "          1       250.0     100.0 "},
      {21, "         ASTA      ESTR.1    ESTR.2    Area(cmq) Inerzia(cm^4)"},
      {23, "          2         1         3         1200     160000"},
      {26, "CONDIZIONI DI CARICO  1 "},
      {31, "          1            0        0         0   "},
      {32, "          2           12     -500      1000   "},
      {39, "          1          300"},
  };
  for (const auto& [n, riga] : attese) EXPECT_EQ(riga, righe[n - 1]) << n;
  EXPECT_TRUE(testsupport::ugualeAlGolden(kGolden, leggi(report)));
  // Two documents: one from "s" and one from "S".
  ASSERT_EQ(2u, stampante->documenti.size());
  EXPECT_EQ("CARM", stampante->documenti[0].titolo);
  EXPECT_EQ(righe, stampante->documenti[0].righe);
  // The loads of the last condition stay in memory in the screen's units.
  EXPECT_EQ(12.4, input().telaio().M[2]);
  EXPECT_EQ(300.0, input().telaio().q[1]);
  // The destination names used for screen and printer must never turn into files in the test
  // folder.
  EXPECT_FALSE(esiste("SCRN:"));
  EXPECT_FALSE(esiste("LPT1:"));
}

TEST_F(Stampa, AFailedPrintIsToldWithItsReason) {
  stampante->esito = ui::EsitoStampa::fallita("la stampante Ufficio non ha accettato il documento");
  avvio();
  stampa("s");
  dialogs.expectInfo(
      "Stampa non riuscita: la lista non è stata stampata (la stampante Ufficio non ha accettato il documento).");
  esegui();
  EXPECT_EQ(1u, stampante->documenti.size());
}

// Keeps kDatiTreNodi from its 33rd character on and puts a new leading field group in front of it.
TEST_F(Stampa, WithoutLoadConditionsTheReportEndsAfterTheMembers) {
  scrivi("DATACARM", std::string(" 3 2 0 ") + std::string(kDatiTreNodi).substr(32));
  avvio();
  stampa("F");
  dialogs.expectInput("DRIVE:NOME FILE", "senza carichi.txt");
  stampa("f");
  dialogs.expectInput("DRIVE:NOME FILE", "nessuna/cartella.txt");
  // The error names the absolute path under the test folder, not the relative path that was typed.
  const std::filesystem::path mancante = cartella() / "nessuna/cartella.txt";
  dialogs.expectInfo("Impossibile scrivere il file " + QString::fromStdString(mancante.string()) +
                     ": file o cartella inesistente");
  // A FIFO is no file to replace: refused at once, never opened.
  ASSERT_EQ(0, ::mkfifo((cartella() / "coda").c_str(), 0600));
  stampa("f");
  dialogs.expectInput("DRIVE:NOME FILE", "coda");
  dialogs.expectInfo("Impossibile scrivere il file " + QString::fromStdString((cartella() / "coda").string()) +
                     ": non è un file regolare");
  esegui();

  QStringList righe = QString::fromStdString(leggi("senza carichi.txt")).split('\n');
  // Drops the empty element after the final newline. The first 25 golden lines end just before the
  // "CONDIZIONI DI CARICO" line at 26.
  righe.removeLast();
  EXPECT_EQ(golden().mid(0, 25), righe);
}

}  // namespace
}  // namespace legacytest
