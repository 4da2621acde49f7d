// Viewing the input, report and settings files in the viewer program.
#include <sys/stat.h>

#include <cerrno>

#include "QuenzarFixture.h"
#include "base/Percorsi.h"
#include "support/qt/Controlli.h"

namespace quenzartest {
namespace {

const QString kVisualizzazione = QStringLiteral("Errore nella visualizazione");
const QString kApertura = QStringLiteral("Errore nell'apertura del file");

class Visore : public QuenzarTest {};

TEST_F(Visore, ThreeCommandsInEverySituation) {
  testsupport::CartellaProva dati;
  enum Situazione { SenzaVisore, MancaOK, MancaAnnulla, SenzaNomeOK, SenzaNomeAnnulla, Esiste, AvvioFallito };
  const struct {
    const char* quale;
    const char* pulsante;  // nullptr: the menu item of the settings file
  } comandi[] = {{"input", "CmbMostraInput"}, {"output", "CmbMostraOutput"}, {"inizializazione", nullptr}};
  for (const auto& comando : comandi) {
    const QString quale = QString::fromLatin1(comando.quale);
    for (Situazione s : {SenzaVisore, MancaOK, MancaAnnulla, SenzaNomeOK, SenzaNomeAnnulla, Esiste, AvvioFallito}) {
      const bool ini = comando.pulsante == nullptr;
      if (ini && (s == SenzaNomeOK || s == SenzaNomeAnnulla)) continue;  // the settings file always has a name
      SCOPED_TRACE(std::string(comando.quale) + " " + std::to_string(s));
      // A name with blanks and quotes reaches the viewer as one argument. A
      // settings file missing beside the program is the user's own to make.
      const bool mancante = s == MancaOK || s == MancaAnnulla;
      const fs::path file = !ini ? dati / "file \"di\" prova; 'x'.txt"
                            : mancante ? configurazione.utente() / "brelvox" / "quenzar.ini"
                                    : programma / "quenzar.ini";
      fs::remove(file);
      if (ini) fs::remove(programma / "quenzar.ini");
      if (s == Esiste || s == AvvioFallito || s == SenzaVisore) std::ofstream(file) << "dati\n";
      const QString nome = s == SenzaNomeOK || s == SenzaNomeAnnulla ? QString() : QString::fromStdString(file.string());
      if (comando.quale == std::string("input")) quenzar().setFileInputCalcolo(nome);
      if (comando.quale == std::string("output")) quenzar().setFileOutputCalcolo(nome);
      // The box names the program and the system's reason: missing, or a
      // process refused.
      visore->mancante = s == SenzaVisore ? ENOENT : 0;
      visore->erroreAvvio = s == AvvioFallito ? EAGAIN : 0;
      visore->avvii.clear();

      const QString senzaVisore = QStringLiteral("Attenzione non è stato possibile avviare il programma visore (") +
                                  (s == SenzaVisore ? QStringLiteral("file o cartella inesistente")
                                                    : QStringLiteral("risorsa momentaneamente non disponibile")) +
                                  QStringLiteral("): impossibile visualizzare il file di ") + quale + QLatin1Char(' ') +
                                  nome;
      const QString manca = QStringLiteral("Attenzione non è stato trovato il file di ") + quale +
                            QStringLiteral(": creare un nuovo documento?");
      const QString senzaNome = QStringLiteral("Attenzione non è stato specificato il file di ") + quale +
                                QStringLiteral(": creare un nuovo documento?");
      std::vector<fs::path> avvii;
      switch (s) {
        case SenzaVisore: dialogs.expectInfo(senzaVisore, kVisualizzazione); break;
        case MancaOK: dialogs.expectOkCancel(manca, true, kApertura); avvii = {file}; break;
        case MancaAnnulla: dialogs.expectOkCancel(manca, false, kApertura); break;
        case SenzaNomeOK: dialogs.expectOkCancel(senzaNome, true, kApertura); avvii = {fs::path()}; break;
        case SenzaNomeAnnulla: dialogs.expectOkCancel(senzaNome, false, kApertura); break;
        case Esiste: avvii = {file}; break;
        case AvvioFallito: dialogs.expectInfo(senzaVisore, kVisualizzazione); avvii = {file}; break;
      }
      const std::size_t prima = dialogs.prompts().size();
      if (ini) {
        quenzar().modificaFileIni();
      } else {
        testsupport::control(quenzar(), "PannelloOpzioni")->show();
        pulsante(comando.pulsante)->click();
      }
      dialogs.verifyAllUsed();
      EXPECT_EQ(avvii, visore->avvii);
      for (std::size_t k = prima; k < dialogs.prompts().size(); ++k) {
        EXPECT_EQ(ui::Icon::Warning, dialogs.prompts()[k].icon);
      }
      if (s == MancaOK) {
        EXPECT_EQ("", leggiFile(file));
      } else if (s == MancaAnnulla) {
        EXPECT_FALSE(fs::exists(file));
      } else if (s == Esiste) {
        EXPECT_EQ("dati\n", leggiFile(file));
      }
    }
  }
}

// A viewer that starts and then cannot show the file (xdg-open with no
// handler) is told in a box naming the file and why, when it ends; one that
// shows it says nothing.
TEST_F(Visore, AViewerThatFailsAfterItsStartIsTold) {
  testsupport::CartellaProva dati;
  const fs::path relazione = dati / "edif.out";
  std::ofstream(relazione) << "relazione\n";
  quenzar().setFileOutputCalcolo(QString::fromStdString(relazione.string()));
  testsupport::control(quenzar(), "PannelloOpzioni")->show();
  pulsante("CmbMostraOutput")->click();
  ASSERT_EQ(1u, visore->fini.size());
  visore->termina(0);
  EXPECT_TRUE(dialogs.prompts().empty());

  pulsante("CmbMostraOutput")->click();
  dialogs.expectInfo(QStringLiteral("Attenzione il programma visore non ha potuto visualizzare il file di output ") +
                         QString::fromStdString(relazione.string()) +
                         QStringLiteral(": è terminato con il codice 3: nessun metodo per aprire il file."),
                     kVisualizzazione);
  visore->termina(3 << 8, QStringLiteral("nessun metodo per aprire il file"));
  dialogs.verifyAllUsed();
  EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);
}

// The settings command opens the settings file in use, wherever the search
// found it (here a system folder), without a question.
TEST_F(Visore, TheSettingsCommandOpensTheFileInUse) {
  const fs::path cartella = configurazione.sistema() / "brelvox";
  fs::create_directory(cartella);
  std::ofstream(cartella / "quenzar.ini") << "OUTRID=TRUE\n";
  quenzar().modificaFileIni();
  dialogs.verifyAllUsed();
  EXPECT_EQ(std::vector<fs::path>{cartella / "quenzar.ini"}, visore->avvii);
}

// A FIFO where the input is named is no file to view: the program offers to
// make one and, told to, leaves what stands there as it is, never waiting on it.
TEST_F(Visore, SomethingThatIsNoFileIsLeftAloneAndNeverWaitedOn) {
  testsupport::CartellaProva dati;
  const fs::path coda = dati / "edif.inp";
  ASSERT_EQ(0, ::mkfifo(coda.c_str(), 0600));
  quenzar().setFileInputCalcolo(QString::fromStdString(coda.string()));
  dialogs.expectOkCancel(QStringLiteral("Attenzione non è stato trovato il file di input: creare un nuovo documento?"),
                         true, kApertura);
  testsupport::control(quenzar(), "PannelloOpzioni")->show();
  pulsante("CmbMostraInput")->click();
  dialogs.verifyAllUsed();
  EXPECT_TRUE(fs::is_fifo(coda));
  EXPECT_EQ(visore->avvii, std::vector<fs::path>{coda});
}

// "Documentazione" opens the installed README beside the programs' folder,
// where the About box names the seismic forces' document; missing, a box names it.
TEST_F(Visore, DocumentationOpensTheInstalledReadme) {
  // The programs in a bin folder of the test's own, so the documents lie in it too.
  fs::create_directory(programma / "bin");
  context.setProgramFolder(programma / "bin");
  const fs::path cartella = programma / "share/doc/brelvox";
  const fs::path readme = cartella / "README.md";
  dialogs.expectInfo(QStringLiteral("Attenzione non è stato trovato il file della documentazione ") +
                         QString::fromStdString(readme.string()) + QStringLiteral("."),
                     kApertura);
  quenzar().documentazione();
  dialogs.verifyAllUsed();
  EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);
  EXPECT_TRUE(visore->avvii.empty());

  fs::create_directories(cartella);
  std::ofstream(readme) << "# Brelvox\n";
  quenzar().documentazione();
  EXPECT_EQ(std::vector<fs::path>{readme}, visore->avvii);
}

// Run from the build tree, "Documentazione" opens the README of the source
// tree, at its root, where the About box finds the documents too.
TEST_F(Visore, DocumentationFromTheBuildTreeOpensTheTreesReadme) {
  context.setProgramFolder(base::PercorsoApp());  // the test program's folder: the build's programs
  quenzar().documentazione();
  dialogs.verifyAllUsed();
  EXPECT_EQ(std::vector<fs::path>{fs::path(BRELVOX_SOURCE_DIR) / "README.md"}, visore->avvii);
}

}  // namespace
}  // namespace quenzartest
