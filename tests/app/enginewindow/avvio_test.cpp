// Start-up of the engine window: settings file and command line into the
// controls (only what they set), names, program type, temporary folder.
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>

#include "QuenzarFixture.h"
#include "base/Percorsi.h"
#include "support/qt/Controlli.h"

namespace quenzartest {
namespace {

const QStringList kProgetto = {"OpbSI", "OpbSRSS"};

class Avvio : public QuenzarTest {};

TEST_F(Avvio, SettingsFileAndCommandLineReachTheControlsTheySet) {
  const std::string cartella = (programma / "temporanei di prova").string();
  const std::string input = (programma / "dati/Edif uno.inp").string();
  const struct {
    std::string ini;  // "": no settings file
    std::vector<std::string> argomenti;
    QStringList scelte;
    QString fi, fo;
    std::string tipo, cartellaTemp;
  } casi[] = {
      {"", {}, kProgetto, "", "", "", base::CartellaWindows()},
      // CALCRIG is true by default and still "Stampa rigidezza" stays clear.
      {"OUTRID=TRUE\n", {}, {"OpbSI", "OpbSRSS", "ChbOutRid"}, "", "", "", base::CartellaWindows()},
      {"", {"/ST", "/S=CQC"}, {"OpbST", "OpbCQC"}, "", "", "", base::CartellaWindows()},
      {"DEFEST=FALSE\nCALCRIG=TRUE\nSISTINT=TRUE\n", {"/DT", "/NOR"}, {"ChbDefTag", "OpbSI", "ChbStampaRig", "OpbSRSS"},
       "", "", "", base::CartellaWindows()},
      {"NODICOMUNI=TRUE\n", {"/DE"}, {"ChbDefEst", "OpbSI", "OpbSRSS", "ChbNodiComuni"}, "", "", "",
       base::CartellaWindows()},
      {"", {"/TEM=" + cartella}, kProgetto, "", "", "", cartella},
      {"", {"/PROG=SPA"}, kProgetto, "", "", "SPA", base::CartellaWindows()},
      {"FILEINP = " + input + "\nFILEOUT=/r/edif.out\n", {"/PROG=SPA"}, kProgetto,
       QString::fromStdString(input), "/r/edif.out", "SPA", base::CartellaWindows()},
      {"", {"/INP=/a/b.inp", "/E"}, kProgetto, "/a/b.inp", "", "", base::CartellaWindows()},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.ini + (c.argomenti.empty() ? "" : c.argomenti.front()));
    context.windows().unload<enginewindow::FormQuenzar>();
    fs::remove(programma / "quenzar.ini");
    if (!c.ini.empty()) std::ofstream(programma / "quenzar.ini") << c.ini;
    context.setArgomenti(c.argomenti);

    enginewindow::FormQuenzar& q = quenzar();
    EXPECT_FALSE(q.isVisible());
    EXPECT_EQ("Quenzar", q.windowTitle());
    EXPECT_TRUE(testsupport::control(q, "PannelloOpzioni")->isHidden());
    EXPECT_EQ(c.scelte, scelte());
    EXPECT_EQ(c.fi, q.fileInputCalcolo());
    EXPECT_EQ(c.fo, q.fileOutputCalcolo());
    EXPECT_EQ(c.tipo, q.impostazioni().TipoProgramma);
    EXPECT_EQ(c.cartellaTemp, q.impostazioni().CartellaTemp);
    EXPECT_FALSE(q.inputDaiTelai());
  }
  // Nothing was made at start-up.
  EXPECT_FALSE(fs::exists(cartella));
  EXPECT_FALSE(fs::exists(programma / "temp"));
}

// A settings file too large to read (a sparse file of a terabyte) is said in
// a box at once; the controls keep the defaults.
TEST_F(Avvio, ASettingsFileTooLargeIsSaidAndTheDefaultsStand) {
  const fs::path ini = programma / "quenzar.ini";
  std::ofstream(ini) << "OUTRID=TRUE\n";
  fs::resize_file(ini, std::uintmax_t{1} << 40);
  dialogs.expectInfo(QStringLiteral("Impossibile leggere il file ") + QString::fromStdString(ini.string()) +
                     QStringLiteral(": file troppo grande (oltre 16 MiB)."));
  EXPECT_EQ(kProgetto, scelte());
  dialogs.verifyAllUsed();
}

// An option neither true nor false is said in a box at once, naming the file,
// the key and the value; the controls keep the defaults, lines before it
// included.
TEST_F(Avvio, ASettingsValueNeitherTrueNorFalseIsSaidAndTheDefaultsStand) {
  const fs::path ini = programma / "quenzar.ini";
  std::ofstream(ini) << "OUTRID=TRUE\nSISTINT=1\n";
  dialogs.expectInfo(QStringLiteral("Impossibile leggere il file ") + QString::fromStdString(ini.string()) +
                     QStringLiteral(": valore non ammesso per SISTINT: \"1\" (ammessi TRUE e FALSE)."));
  EXPECT_EQ(kProgetto, scelte());
  dialogs.verifyAllUsed();
}

// A settings file that others may change is said in a box, naming it and
// why, and not read: the controls keep the defaults.
TEST_F(Avvio, ASettingsFileOthersMayChangeIsSaidAndNotRead) {
  const fs::path ini = programma / "quenzar.ini";
  std::ofstream(ini) << "OUTRID=TRUE\n";
  fs::permissions(ini, fs::perms::group_write | fs::perms::others_write, fs::perm_options::add);
  dialogs.expectInfo(QStringLiteral("Impossibile leggere il file ") + QString::fromStdString(ini.string()) +
                     QStringLiteral(": può essere modificato da altri utenti."));
  EXPECT_EQ(kProgetto, scelte());
  dialogs.verifyAllUsed();
}

// The type given by the command line lasts until an input is handed over.
TEST_F(Avvio, ProgramTypeOfTheCommandLineLastsUntilTheFirstHandOver) {
  context.setArgomenti({"/PROG=SPA"});
  lavoroCompleto();
  EXPECT_EQ("SPA", quenzar().impostazioni().TipoProgramma);
  consegna();
  EXPECT_EQ("", quenzar().impostazioni().TipoProgramma);
  EXPECT_EQ(QString::fromStdString(tdb.paths().engineInput().string()), quenzar().fileInputCalcolo());
  EXPECT_EQ(QString::fromStdString(tdb.paths().engineReport().string()), quenzar().fileOutputCalcolo());
  EXPECT_TRUE(quenzar().inputDaiTelai());
}

TEST_F(Avvio, CompilaFromSetsEveryControlAndKeepsTheProgramType) {
  context.setArgomenti({"/PROG=RET"});
  enginewindow::FormQuenzar& q = quenzar();
  q.compilaFrom(true, true, true, true, true, false, "/x/a.inp", "/x/a.out");
  EXPECT_EQ(QStringList({"ChbDefEst", "ChbDefTag", "OpbST", "ChbStampaRig", "OpbCQC", "ChbOutRid"}), scelte());
  EXPECT_EQ("/x/a.inp", q.fileInputCalcolo());
  EXPECT_EQ("/x/a.out", q.fileOutputCalcolo());
  EXPECT_EQ("RET", q.impostazioni().TipoProgramma);
  q.compilaFrom(false, false, false, false, false, true, "/x/b.inp", "");
  EXPECT_EQ(kProgetto, scelte());
  EXPECT_EQ("RET", q.impostazioni().TipoProgramma);
  EXPECT_EQ("", q.fileOutputCalcolo());
  // The object names of the hidden fields.
  EXPECT_EQ("/x/b.inp", control<QLineEdit>("TxtFi")->text());
  EXPECT_FALSE(control<QLineEdit>("TxtFi")->isVisibleTo(&q));
  q.setProgrammaScelto("SPA");
  EXPECT_EQ("SPA", control<QLineEdit>("TxtComodo")->text());

  // Every set of the input name forgets the type, also the same name again.
  q.setFileInputCalcolo("/x/b.inp");
  EXPECT_EQ("", q.impostazioni().TipoProgramma);
}

TEST_F(Avvio, CloseBoxUnloadsAndTheNextTouchStartsAgain) {
  lavoroCompleto();
  consegna();
  pulsante("OpbCQC")->click();
  QCloseEvent chiusura;
  QApplication::sendEvent(&quenzar(), &chiusura);
  EXPECT_FALSE(context.windows().isLoaded<enginewindow::FormQuenzar>());
  EXPECT_TRUE(testsupport::control(quenzar(), "PannelloOpzioni")->isHidden());
  EXPECT_EQ(kProgetto, scelte());
  EXPECT_EQ("", quenzar().fileInputCalcolo());
}

TEST_F(Avvio, MenusAndControls) {
  QStringList voci;
  for (QAction* menu : quenzar().menuBar()->actions()) {
    voci << menu->text();
    for (QAction* a : menu->menu()->actions()) voci << "  " + a->text();
  }
  EXPECT_EQ(QStringList({"&File", "  &Modifica file di inizializazione", "  &Esci", "&?", "  &Licenza",
                         "  &Documentazione", "  &Infotmazioni su Quenzar"}),
            voci);
  const std::pair<const char*, const char*> didascalie[] = {
      {"ChbDefEst", "Deformabilità estensionale"}, {"ChbDefTag", "Deformabilità a taglio"},
      {"OpbSI", "Sistema Internazionale"},         {"OpbST", "Sistema tecnico"},
      {"ChbStampaRig", "Stampa rigidezza"},        {"OpbSRSS", "SRSS"},
      {"OpbCQC", "CQC"},                           {"ChbOutRid", "Output ridotto"},
      {"CmbMostraInput", "Mostra Input"},          {"CmbEseguiCalcolo", "Esegui calcolo"},
      {"CmbMostraOutput", "Mostra Output"},        {"SSCommand3", "&Verifica"},
      {"CmbInterrompiCalcolo", "Interrompi calcolo"},
  };
  for (const auto& [nome, testo] : didascalie) EXPECT_EQ(QString::fromUtf8(testo), pulsante(nome)->text()) << nome;
  QStringList cornici;
  for (const char* nome : {"ChbDefEst", "OpbSI", "ChbStampaRig", "OpbCQC"}) {
    cornici << pulsante(nome)->parentWidget()->property("title").toString();
  }
  EXPECT_EQ(QStringList({"Modalità operative", "Sistema di misura", "Opzioni di output", "Analisi Modale"}), cornici);
}

// A row of the table of docs/engine.md that sets the window's options beside
// quenzar's switches: the option's caption (a radio button pair's two), its
// switches (ticked and clear, or each caption's in turn), the switch the
// window starts with and the one quenzar starts with.
struct RigaDocumento {
  QStringList didascalie, interruttori;
  QString finestra, quenzar;
};

std::vector<RigaDocumento> opzioniDelDocumento() {
  const QString testo =
      QString::fromStdString(leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "docs" / "engine.md"));
  const qsizetype inizio = testo.indexOf(QStringLiteral("\n## The engine window and `quenzar`\n"));
  EXPECT_GE(inizio, 0);
  const QString sezione = testo.mid(inizio, testo.indexOf(QStringLiteral("\n## "), inizio + 1) - inizio);
  const auto tra = [](const QString& cella, const QString& segno) {
    QStringList out;
    const QRegularExpression e(segno + QStringLiteral("([^") + segno + QStringLiteral("]+)") + segno);
    for (const QRegularExpressionMatch& m : e.globalMatch(cella)) out << m.captured(1);
    return out;
  };
  std::vector<RigaDocumento> righe;
  for (const QString& riga : sezione.split(QLatin1Char('\n'))) {
    if (!riga.startsWith(QStringLiteral("| \""))) continue;
    const QStringList celle = riga.split(QLatin1Char('|'));
    if (celle.size() < 5) continue;
    const QStringList finestra = tra(celle[3], QStringLiteral("`"));
    const QStringList quenzar = tra(celle[4], QStringLiteral("`"));
    righe.push_back({tra(celle[1], QStringLiteral("\"")), tra(celle[2], QStringLiteral("`")),
                     finestra.value(0), quenzar.value(0)});
  }
  return righe;
}

// docs/engine.md says what the window's options are as the window has them:
// the switch each stands for, which its tooltip names with the one quenzar
// takes without switches; the state the window starts in; and the switches
// quenzar starts with, which its defaults already hold.
TEST_F(Avvio, TheEngineDocumentStatesTheOptionsAsTheWindowHasThem) {
  engine::ImpostazioniCalcolo predefinite;
  engine::ImpostazioniPredefinite(predefinite);
  const auto opzione = [this](const QString& didascalia) -> QAbstractButton* {
    for (QAbstractButton* b : testsupport::control(quenzar(), "PannelloOpzioni")->findChildren<QAbstractButton*>()) {
      if (b->text() == didascalia) return b;
    }
    return nullptr;
  };
  QStringList documentate;
  for (const RigaDocumento& r : opzioniDelDocumento()) {
    SCOPED_TRACE(r.didascalie.join(QStringLiteral(", ")).toStdString());
    const bool casella = r.didascalie.size() == 1;
    ASSERT_EQ(casella ? 2 : r.didascalie.size(), r.interruttori.size());
    QString stato;
    for (qsizetype k = 0; k < r.didascalie.size(); ++k) {
      QAbstractButton* b = opzione(r.didascalie[k]);
      ASSERT_NE(nullptr, b);
      documentate << r.didascalie[k];
      const QString suggerimento = b->toolTip();
      if (casella) {
        stato = r.interruttori[b->isChecked() ? 0 : 1];
        EXPECT_TRUE(suggerimento.contains(QStringLiteral("Interruttore di quenzar: %1 se spuntata, %2 se no")
                                              .arg(r.interruttori[0], r.interruttori[1])))
            << suggerimento.toStdString();
      } else {
        if (b->isChecked()) stato = r.interruttori[k];
        EXPECT_TRUE(suggerimento.contains(QStringLiteral("Interruttore di quenzar: %1 (").arg(r.interruttori[k])))
            << suggerimento.toStdString();
      }
      EXPECT_TRUE(suggerimento.contains(QStringLiteral("senza interruttori quenzar usa %1)").arg(r.quenzar)))
          << suggerimento.toStdString();
    }
    EXPECT_EQ(r.finestra, stato);
    // The switch quenzar starts with changes nothing of its defaults; the other does.
    for (const QString& interruttore : r.interruttori) {
      engine::ImpostazioniCalcolo dopo = predefinite;
      EXPECT_TRUE(engine::LeggiRigaComando(dopo, {interruttore.toStdString()}).empty()) << interruttore.toStdString();
      EXPECT_EQ(interruttore == r.quenzar, dopo == predefinite) << interruttore.toStdString();
    }
  }
  // Every option of the window is in the table.
  for (QAbstractButton* b : testsupport::control(quenzar(), "PannelloOpzioni")->findChildren<QAbstractButton*>()) {
    if (b->isCheckable()) {
      EXPECT_TRUE(documentate.contains(b->text())) << b->text().toStdString();
    }
  }
}

}  // namespace
}  // namespace quenzartest
