// The command-line program, run as a child process on files in a temporary folder.
#include <fcntl.h>
#include <grp.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <signal.h>
#include <sys/inotify.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <filesystem>
#include <iterator>
#include <memory>
#include <map>
#include <set>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Descrittore.h"
#include "base/ErroreFile.h"
#include "base/NomiUtenti.h"
#include "engine/shell/Calcolo.h"
#include "engine/shell/Numformat.h"
#include "support/CartellaProva.h"
#include "support/ConfigurazioneProva.h"
#include "support/DatiGenerati.h"
#include "support/Processo.h"
#include "support/TestoItaliano.h"

namespace {

namespace fs = std::filesystem;

using Uscita = testsupport::EsitoProcesso;

using testsupport::leggiFile;
using testsupport::contenuto;

const std::string kErroreFile =
    "quenzar: errore nell'aperture dei files: Attenzione si è verificato un errore nell'accesso o nella lettura dei "
    "files di input o di output: impossibile effettuare il calcolo\n";

class Quenzar : public ::testing::Test {
 protected:
  std::string scrivi(const std::string& nome, const std::string& testo) {
    std::ofstream(cartella_ / nome, std::ios::binary) << testo;
    return (cartella_ / nome).string();
  }

  // Runs quenzar with `argomenti`, standard input /dev/null, output captured;
  // with `limite`, under that file-size limit in bytes.
  Uscita quenzar(const std::vector<std::string>& argomenti, long limite = 0) {
    std::vector<std::string> tutti = {QUENZAR_BIN};
    if (limite > 0) tutti = {kPrlimit, "--fsize=" + std::to_string(limite), QUENZAR_BIN};
    tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
    return testsupport::eseguiProcesso(tutti);
  }


  static constexpr const char* kPrlimit = "/usr/bin/prlimit";

  // No settings file of the user's or the system's reaches the program.
  testsupport::ConfigurazioneProva configurazione_;
  testsupport::CartellaProva prova_;
  const fs::path cartella_ = prova_.percorso();
};

TEST_F(Quenzar, AiutoEVersione) {
  const Uscita aiuto = quenzar({"--help"});
  EXPECT_EQ(aiuto.codice, 0);
  EXPECT_TRUE(aiuto.out.starts_with("usage: quenzar [switches] [input-file]\n"));
  for (const char* s : {"/PROG=GEN|RET|SPA", "/INP=", "/OUT=", "/TEM=", "/S=CQC", "/NDT", "-h, --help"}) {
    EXPECT_NE(aiuto.out.find(s), std::string::npos) << s;
  }
  // Each pair of switches names, on its line, the one the program takes by default.
  const struct {
    const char* coppia;
    const char* predefinito;
  } coppie[] = {{"/OR    /NOR", "/NOR"}, {"/RIG   /NRIG", "/RIG"}, {"/S=CQC /S=SRSS", "/S=SRSS"},
                {"/DE    /NDE", "/DE"},  {"/DT    /NDT", "/NDT"},  {"/SI    /ST", "/SI"},
                {"/NC    /NNC", "/NNC"}};
  for (const auto& c : coppie) {
    const std::size_t inizio = aiuto.out.find(std::string("  ") + c.coppia);
    ASSERT_NE(inizio, std::string::npos) << c.coppia;
    const std::string riga = aiuto.out.substr(inizio, aiuto.out.find('\n', inizio) - inizio);
    EXPECT_TRUE(riga.ends_with(std::string("; default ") + c.predefinito)) << riga;
  }
  // What the help says of extensibility and units besides.
  const std::string bianchi(24, ' ');
  EXPECT_NE(aiuto.out.find("/DE    /NDE           extensional deformability, or not; default /DE\n" + bianchi +
                           "of rectangular-mesh frames, and of generic ones (G) with a shared node\n"),
            std::string::npos);
  EXPECT_NE(aiuto.out.find("/SI    /ST            international / technical units; default /SI\n" + bianchi +
                           "the input's SISTINT or SISTEC overrides both\n"),
            std::string::npos);
  const Uscita breve = quenzar({"-h"});
  EXPECT_EQ(breve.codice, 0);
  EXPECT_EQ(breve.out, aiuto.out);
  EXPECT_EQ(breve.err, "");
  const Uscita versione = quenzar({"--version"});
  EXPECT_EQ(versione.codice, 0);
  EXPECT_EQ(versione.out, "quenzar 1.0.0\n");
}

// The default the help names is what the program does: the report without
// either switch of a pair is the report with the one named, and differs
// from the other's; units are the input's when it names them (SISTINT here).
TEST_F(Quenzar, IlPredefinitoDellAiutoEQuelloDelCalcolo) {
  const std::string inp =
      scrivi("telai.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/zolmir/quattro_telai.inp"));
  const auto relazione = [&](const std::vector<std::string>& interruttori) {
    const std::string out = (cartella_ / "telai.out").string();
    std::vector<std::string> argomenti = interruttori;
    argomenti.insert(argomenti.end(), {"/OUT=" + out, inp});
    const Uscita u = quenzar(argomenti);
    EXPECT_EQ(u.codice, 0) << u.err;
    const std::string testo = leggiFile(out);
    return testo.substr(testo.find('\n'));  // the first line holds the date and time
  };
  const std::string predefinita = relazione({});
  const struct {
    const char* predefinito;
    const char* altro;
    bool uguali;  // the other switch gives the same report
  } coppie[] = {{"/NOR", "/OR", false},   {"/RIG", "/NRIG", false}, {"/S=SRSS", "/S=CQC", false},
                {"/DE", "/NDE", false},   {"/NDT", "/DT", false},   {"/SI", "/ST", true},
                {"/NNC", "/NC", false}};
  for (const auto& c : coppie) {
    SCOPED_TRACE(c.predefinito);
    EXPECT_EQ(predefinita, relazione({c.predefinito}));
    EXPECT_EQ(c.uguali, predefinita == relazione({c.altro}));
  }
}

// No input file, or more than one: the reason, then the usage line.
TEST_F(Quenzar, UsoErrato) {
  const std::string a = scrivi("a.inp", "DASKEL,A\r\n");
  const std::string b = scrivi("b.inp", "DASKEL,B\r\n");
  const std::string nessuno = "quenzar: nessun file di input\n";
  const std::string due = "quenzar: un file di input per volta, non 2: " + a + ", " + b + "\n";
  const struct {
    std::vector<std::string> argomenti;
    std::string motivo;
  } casi[] = {{{}, nessuno},
              {{"/OR"}, nessuno},
              {{"/INP="}, nessuno},
              {{a, b}, due},
              {{"/INP=" + a, a, b}, due},
              {{"", a}, "quenzar: un file di input per volta, non 2: \"\", " + a + "\n"},
              {{a, ""}, "quenzar: un file di input per volta, non 2: " + a + ", \"\"\n"}};
  for (const auto& c : casi) {
    const Uscita u = quenzar(c.argomenti);
    EXPECT_EQ(u.codice, 3);
    EXPECT_EQ(u.err, c.motivo + "usage: quenzar [switches] [input-file]\n");
    EXPECT_EQ(u.out, "");
  }
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"a.inp", "b.inp"}));
}

// Every refusal of a run, a file's or the command line's, is said in the
// user's words: no English sentence on standard error beyond the usage line
// (English, as the manual page is) and the system's own reasons. A file's
// refusal is the text the engine window's box gives after its warning: the
// file check's own reason.
TEST_F(Quenzar, OgniRifiutoEDettoInItaliano) {
  const std::string inp = scrivi("portale.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  const std::string vuoto = scrivi("vuoto.inp", "");
  const std::string fifo = (cartella_ / "tubo.inp").string();
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  const struct {
    std::vector<std::string> argomenti;
    std::string ingresso, report;  // the file check's, for a file's refusal
  } casi[] = {
      {{(cartella_ / "manca.inp").string()}, (cartella_ / "manca.inp").string(), ""},
      {{vuoto}, vuoto, ""},
      {{fifo}, fifo, ""},
      {{"/OUT=" + inp, inp}, inp, inp},
      {{"/OUT=" + (cartella_ / "manca" / "r.out").string(), inp}, inp, (cartella_ / "manca" / "r.out").string()},
      {{"/OUT=" + cartella_.string(), inp}, inp, cartella_.string()},
      {{}, "", ""},
      {{"--xyz", inp}, "", ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.argomenti.empty() ? "" : c.argomenti.back());
    const Uscita u = quenzar(c.argomenti);
    EXPECT_EQ(u.codice, 3);
    std::istringstream righe(u.err);
    for (std::string riga; std::getline(righe, riga);) {
      if (riga.starts_with("usage: ")) continue;
      EXPECT_EQ("", testsupport::paroleInglesi(riga, {cartella_.string()})) << riga;
    }
    if (c.ingresso.empty()) continue;
    std::string report = c.report, motivo;
    ASSERT_FALSE(engine::VerificaFile(c.ingresso, report, motivo));
    EXPECT_EQ(u.err, kErroreFile + "quenzar: " + motivo + "\n");
  }
}

// An input read through a descriptor (/dev/stdin) has no name to make the
// report's from (it would be /dev/stdin.out): the report must be named. The
// descriptor is read as any input, from a regular file: a pipe is refused
// before anything is written.
TEST_F(Quenzar, UnIngressoDaUnDescrittoreVuoleIlNomeDelReport) {
  const std::string inp = scrivi("portale.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  const std::string out = (cartella_ / "portale.out").string();
  // The shell gives the program its input (the file, or a pipe from it), then the arguments.
  const auto conIngresso = [&](const std::string& comando, const std::vector<std::string>& argomenti) {
    std::vector<std::string> tutti = {"/bin/sh", "-c", comando, QUENZAR_BIN};
    tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
    return testsupport::eseguiProcesso(tutti, {{}, {"INGRESSO=" + inp}});
  };
  const auto daIngresso = [&](const std::vector<std::string>& argomenti) {
    return conIngresso("exec \"$0\" \"$@\" < \"$INGRESSO\"", argomenti);
  };
  const Uscita daTubo = conIngresso("cat \"$INGRESSO\" | \"$0\" \"$@\"", {"/OUT=" + out, "/dev/stdin"});
  EXPECT_EQ(daTubo.codice, 3);
  EXPECT_EQ(daTubo.err, kErroreFile + "quenzar: /dev/stdin: non è un file regolare\n");
  EXPECT_EQ(contenuto(cartella_), std::vector<std::string>{"portale.inp"});

  const Uscita senzaNome = daIngresso({"/dev/stdin"});
  EXPECT_EQ(senzaNome.codice, 3);
  EXPECT_EQ(senzaNome.err, kErroreFile + "quenzar: /dev/stdin: " + std::string(engine::kIngressoSenzaNome) + "\n");
  EXPECT_EQ(senzaNome.out, "");
  EXPECT_EQ(contenuto(cartella_), std::vector<std::string>{"portale.inp"});

  const Uscita nominato = daIngresso({"/OUT=" + out, "/dev/stdin"});
  EXPECT_EQ(nominato.codice, 0) << nominato.err;
  EXPECT_EQ(nominato.out, out + "\n");
  EXPECT_NE(leggiFile(out).find("DASKEL"), std::string::npos);
}

TEST_F(Quenzar, SwitchSconosciuto) {
  const std::string inp = scrivi("a.inp", "DASKEL,A\r\n");
  for (const char* sconosciuto : {"/xyz", "--verbose", "-v"}) {
    SCOPED_TRACE(sconosciuto);
    const Uscita u = quenzar({sconosciuto, "/OR", inp});
    EXPECT_EQ(u.codice, 3);
    EXPECT_EQ(u.err, std::string("quenzar: opzione sconosciuta: ") + sconosciuto +
                         "\nusage: quenzar [switches] [input-file]\n");
    EXPECT_EQ(u.out, "");
    EXPECT_FALSE(fs::exists(cartella_ / "a.out"));
  }
  // A file whose name starts with '-' is still a file.
  scrivi("-meno.inp", "DASKEL,A\r\n");
  const fs::path prima = fs::current_path();
  fs::current_path(cartella_);
  const Uscita file = quenzar({"-meno.inp"});
  fs::current_path(prima);
  EXPECT_EQ(file.err.find("opzione sconosciuta"), std::string::npos) << file.err;
  EXPECT_TRUE(fs::exists(cartella_ / "-meno.out"));  // read and reported
}

TEST_F(Quenzar, FileRifiutatoNominatoConIlMotivo) {
  const std::string inp = scrivi("edif.inp", "DASKEL,T\r\n");
  const std::string coda = (cartella_ / "coda.out").string();  // a FIFO nobody reads
  ASSERT_EQ(mkfifo(coda.c_str(), 0600), 0);
  fs::create_directory(cartella_ / "cartella");
  const std::string manca = (cartella_ / "manca.inp").string();
  const std::string cartella = (cartella_ / "cartella").string();
  const std::string vuoto = scrivi("vuoto.inp", "");
  const std::string sospeso = (cartella_ / "sospeso.out").string();  // a link to nothing
  fs::create_symlink("altrove.txt", sospeso);
  const std::string versoCoda = (cartella_ / "versocoda.out").string();
  fs::create_symlink("coda.out", versoCoda);
  struct Caso {
    std::vector<std::string> argomenti;
    std::string riga;
  };
  std::vector<Caso> casi = {
      {{manca}, "quenzar: " + manca + ": file o cartella inesistente\n"},
      {{cartella}, "quenzar: " + cartella + ": è una cartella\n"},
      {{vuoto}, "quenzar: " + vuoto + ": il file è vuoto\n"},
      {{"/OUT=" + coda, inp}, "quenzar: " + coda + ": non è un file regolare\n"},
      {{"/OUT=" + sospeso, inp},
       "quenzar: " + sospeso + ": è un collegamento a altrove.txt, che non porta a nessun file (file o cartella "
       "inesistente)\n"},
      {{"/OUT=" + versoCoda, inp}, "quenzar: " + versoCoda + ": non è un file regolare\n"},
      {{"/OUT=/dev/stdin", inp}, "quenzar: /dev/stdin: descrittore non utilizzabile\n"},  // open only for reading
  };
  std::vector<std::string> nomi = {"cartella", "coda.out", "edif.inp", "sospeso.out", "versocoda.out", "vuoto.inp"};
  if (::geteuid() == 0) {  // a device of the test's own, never the system's
    ASSERT_EQ(0, ::mknod((cartella_ / "nullo").c_str(), S_IFCHR | 0666, makedev(1, 3)));
    const std::string versoNullo = (cartella_ / "versonullo.out").string();
    fs::create_symlink("nullo", versoNullo);
    casi.push_back({{"/OUT=" + versoNullo, inp}, "quenzar: " + versoNullo + ": non è un file regolare\n"});
    nomi.insert(nomi.begin() + 3, "nullo");
    nomi.insert(nomi.end() - 1, "versonullo.out");
  }
  for (const auto& c : casi) {
    SCOPED_TRACE(c.riga);
    const Uscita u = quenzar(c.argomenti);
    EXPECT_FALSE(u.scaduto);
    EXPECT_EQ(u.codice, 3);
    EXPECT_EQ(u.err,
              "quenzar: errore nell'aperture dei files: Attenzione si è verificato un errore nell'accesso o "
              "nella lettura dei files di input o di output: impossibile effettuare il calcolo\n" +
                  c.riga);
    EXPECT_EQ(u.out, "");
  }
  // Nothing was made: no report, nothing where the dangling link points; the nodes are as they were.
  EXPECT_EQ(contenuto(cartella_), nomi);
  EXPECT_TRUE(fs::is_fifo(coda));
  EXPECT_EQ(::geteuid() == 0, fs::is_character_file(cartella_ / "nullo"));
}

// An input that the disk fails to give (here the program's own memory, read
// where nothing is mapped: a real I/O error) is a file that cannot be read:
// exit 3, the file and the system's reason, the earlier report as it was.
TEST_F(Quenzar, UnErroreDiLetturaDellIngressoLasciaIlReportPrecedente) {
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "/proc non disponibile";
  const std::string out = scrivi("edif.out", "report precedente\n");
  const Uscita u = quenzar({"/OUT=" + out, "/proc/self/mem"});
  EXPECT_EQ(u.codice, 3);
  EXPECT_TRUE(u.err.ends_with("\nquenzar: /proc/self/mem: errore di lettura o scrittura sul disco\n")) << u.err;
  EXPECT_EQ(u.out, "");
  EXPECT_EQ(leggiFile(out), "report precedente\n");
  EXPECT_EQ(contenuto(cartella_), std::vector<std::string>{"edif.out"});
}

// The settings file beside the program: one that cannot be read counts as
// missing, but one too large to read (here a sparse file of a terabyte) is
// refused at once, named with the reason, and nothing is run or written.
TEST_F(Quenzar, UnFileDiImpostazioniTroppoGrandeERifiutato) {
  const fs::path programma = cartella_ / "quenzar";
  fs::copy_file(QUENZAR_BIN, programma);
  const fs::path ini = cartella_ / "quenzar.ini";
  std::ofstream(ini, std::ios::binary) << "OUTRID=TRUE\n";
  fs::resize_file(ini, std::uintmax_t{1} << 40);
  const std::string inp = scrivi("edif.inp", "DASKEL,T\r\n");
  const Uscita u = testsupport::eseguiProcesso({programma.string(), inp});
  EXPECT_FALSE(u.scaduto);
  EXPECT_EQ(u.codice, 3);
  EXPECT_EQ(u.err, "quenzar: " + ini.string() + ": file troppo grande (oltre 16 MiB)\n");
  EXPECT_EQ(u.out, "");
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"edif.inp", "quenzar", "quenzar.ini"}));
}

// An option of the settings file that says neither TRUE nor FALSE (here the
// units, which would switch to technical ones) stops the program before the
// run, naming the file, the key and the value; a file in the user's
// configuration folder is read when none is beside the program.
TEST_F(Quenzar, UnValoreNeVeroNeFalsoNelleImpostazioniERifiutato) {
  const fs::path cartella = configurazione_.utente() / "brelvox";
  fs::create_directory(cartella);
  const fs::path ini = cartella / "quenzar.ini";
  std::ofstream(ini, std::ios::binary) << "OUTRID=TRUE\nSISTINT=1\n";
  const std::string inp = scrivi("edif.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  const Uscita u = quenzar({inp});
  EXPECT_EQ(u.codice, 3);
  EXPECT_EQ(u.err, "quenzar: " + ini.string() + ": valore non ammesso per SISTINT: \"1\" (ammessi TRUE e FALSE)\n");
  EXPECT_EQ(u.out, "");
  EXPECT_EQ(contenuto(cartella_), std::vector<std::string>{"edif.inp"});

  // FALSE is a value.
  std::ofstream(ini, std::ios::binary) << "SISTINT=FALSE\n";
  const Uscita falso = quenzar({inp});
  EXPECT_EQ(falso.codice, 0) << falso.err;
  EXPECT_EQ(falso.out, (cartella_ / "edif.out").string() + "\n");
}

// A folder of the system's settings that anyone may write: a quenzar.ini put
// there (its FILEOUT aimed at another file of the user's) is passed over,
// named on stderr, and the run goes on with the next place's settings.
TEST_F(Quenzar, UnaCartellaDiImpostazioniApertaATuttiESaltata) {
  const fs::path aperta = cartella_ / "aperta", cartella = aperta / "brelvox";
  fs::create_directories(cartella);
  ASSERT_EQ(0, ::chmod(cartella.c_str(), 0777));
  const std::string vittima = scrivi("vittima.txt", "dati dell'utente\n");
  std::ofstream(cartella / "quenzar.ini", std::ios::binary) << "FILEOUT=" << vittima << "\n";
  fs::create_directories(configurazione_.sistema() / "brelvox");
  std::ofstream(configurazione_.sistema() / "brelvox" / "quenzar.ini", std::ios::binary) << "OUTRID=TRUE\n";
  configurazione_.dirs().imposta(aperta.string() + ":" + configurazione_.sistema().string());
  const std::string inp = scrivi("edif.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  const Uscita u = quenzar({inp});
  EXPECT_EQ(u.codice, 0) << u.err;
  EXPECT_EQ(u.err, "quenzar: " + (cartella / "quenzar.ini").string() + ": la cartella " + cartella.string() +
                       " può essere modificata da altri utenti\n");
  EXPECT_EQ(u.out, (cartella_ / "edif.out").string() + "\n");
  EXPECT_EQ(leggiFile(vittima), "dati dell'utente\n");
}

// Without /proc (a private mount namespace with an empty /proc) the
// program's folder cannot be known: no settings file is looked for beside
// it, and the working folder's quenzar.ini, which could be anyone's, is
// never read in its place.
TEST_F(Quenzar, SenzaProcLaCartellaDiLavoroNonDaImpostazioni) {
#ifdef __SANITIZE_ADDRESS__
  // The sanitizers' runtime reads its options and the threads for its leak
  // check from /proc, and fails the program at the exit without it.
  GTEST_SKIP() << "the sanitizers' runtime needs /proc";
#endif
  const std::string senzaProc = "mount -t tmpfs none /proc && exec \"$0\" \"$@\"";
  const Uscita prova = testsupport::eseguiProcesso({"/usr/bin/unshare", "-rm", "/bin/sh", "-c", senzaProc, "/bin/true"});
  if (prova.codice != 0) GTEST_SKIP() << "nessuno spazio dei mount privato: " << prova.err;

  scrivi("quenzar.ini", "FILEOUT=" + (cartella_ / "altrui.out").string() + "\nSISTINT=1\n");
  scrivi("portale.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  testsupport::OpzioniProcesso opzioni;
  opzioni.cartella = cartella_;
  const Uscita u = testsupport::eseguiProcesso(
      {"/usr/bin/unshare", "-rm", "/bin/sh", "-c", senzaProc, QUENZAR_BIN, "portale.inp"}, opzioni);
  EXPECT_EQ(u.codice, 0) << u.err;
  EXPECT_EQ(u.out, "portale.out\n");
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"portale.inp", "portale.out", "quenzar.ini"}));
}

// A report path that is a link to a file: the report takes the place of the
// link's final target, beside which it was written; the link stays.
TEST_F(Quenzar, ReportAttraversoUnCollegamento) {
  const std::string portale = leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp");
  const std::string inp = scrivi("portale.inp", portale);
  ASSERT_EQ(quenzar({inp}).codice, 0);
  const std::string diretto = leggiFile(cartella_ / "portale.out");
  fs::create_directory(cartella_ / "archivio");
  scrivi("archivio/bersaglio.out", "precedente");
  fs::create_symlink("archivio/bersaglio.out", cartella_ / "collegamento.out");
  const std::string collegamento = (cartella_ / "collegamento.out").string();

  const Uscita u = quenzar({"/OUT=" + collegamento, inp});
  EXPECT_EQ(u.codice, 0) << u.err;
  EXPECT_EQ(u.out, collegamento + "\n");
  EXPECT_EQ(fs::read_symlink(collegamento), "archivio/bersaglio.out");
  const std::string report = leggiFile(cartella_ / "archivio" / "bersaglio.out");
  // The same report (line 1 holds the date and time).
  EXPECT_EQ(report.substr(report.find('\n')), diretto.substr(diretto.find('\n')));
  EXPECT_EQ(contenuto(cartella_ / "archivio"), std::vector<std::string>{"bersaglio.out"});
}

// A report that the file-size limit cuts short is not put in place: the
// previous one stays whole, the report and the reason are named, exit 3.
TEST_F(Quenzar, ReportInteroSottoUnLimiteDiDimensione) {
  if (!fs::exists(kPrlimit)) GTEST_SKIP() << "prlimit non disponibile";
  const std::string inp = scrivi("portale.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  const std::string out = (cartella_ / "portale.out").string();
  // Without a previous report, none is left.
  const Uscita prima = quenzar({inp}, 2000);
  EXPECT_EQ(prima.codice, 3);
  EXPECT_EQ(prima.err, kErroreFile + "quenzar: " + out + ": file troppo grande\n");
  EXPECT_EQ(contenuto(cartella_), std::vector<std::string>{"portale.inp"});

  ASSERT_EQ(quenzar({inp}).codice, 0);
  const std::string precedente = leggiFile(out);
  ASSERT_GT(precedente.size(), 4000u);
  const Uscita u = quenzar({inp}, 2000);
  EXPECT_EQ(u.codice, 3);
  EXPECT_EQ(u.err, kErroreFile + "quenzar: " + out + ": file troppo grande\n");
  EXPECT_EQ(u.out, "");
  EXPECT_EQ(leggiFile(out), precedente);
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"portale.inp", "portale.out"}));
}

// A space-frame temporary file that the limit cuts short ends the run the
// same way, naming what that file was for and the temporary folder (it has
// no name there to look for); the report stays.
TEST_F(Quenzar, FileTemporaneoSottoUnLimiteDiDimensione) {
  if (!fs::exists(kPrlimit)) GTEST_SKIP() << "prlimit non disponibile";
  // Four frames of 3 spans and 12 storeys, one static case.
  const std::string inp = scrivi("telai.inp", testsupport::telaiZolmir(4, 12));
  const std::string out = (cartella_ / "telai.out").string();
  fs::create_directory(cartella_ / "tem");
  const std::string tem = "/TEM=" + (cartella_ / "tem").string();
  ASSERT_EQ(quenzar({tem, inp}).codice, 0);
  const std::string precedente = leggiFile(out);

  const Uscita u = quenzar({tem, inp}, 16000);
  EXPECT_EQ(u.codice, 3);
  EXPECT_EQ(u.err, kErroreFile + "quenzar: file temporaneo delle matrici dei telai (MATRSPA.TMP), senza nome nella "
                                 "cartella " + (cartella_ / "tem").string() + ": file troppo grande\n");
  EXPECT_EQ(leggiFile(out), precedente);
  EXPECT_TRUE(fs::is_empty(cartella_ / "tem"));
}

// A limit too low for a run is said before anything is read or written,
// exit 3; a soft limit of open files the hard one lets rise is raised.
TEST_F(Quenzar, UnLimiteTroppoBassoEDettoPrimaDelCalcolo) {
  if (!fs::exists(kPrlimit)) GTEST_SKIP() << "prlimit non disponibile";
  const std::string inp = scrivi("telai.inp", testsupport::telaiZolmir(4, 12));
  const std::string out = (cartella_ / "telai.out").string();
  const struct {
    const char* limite;
    int codice;
    std::string err;
  } casi[] = {
      {"--nofile=8", 3, "quenzar: limite dei file aperti troppo basso (8; ne servono almeno 32): aumentarlo con ulimit -n\n"},
      {"--stack=65536", 3,
       "quenzar: limite dello stack troppo basso (64 KiB; ne servono almeno 256 KiB): aumentarlo con ulimit -s\n"},
      {"--nofile=8:4096", 0, ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.limite);
    const Uscita u = testsupport::eseguiProcesso({kPrlimit, c.limite, QUENZAR_BIN, inp});
    EXPECT_EQ(u.codice, c.codice);
    EXPECT_EQ(u.err, c.err);
    EXPECT_EQ(fs::exists(out), c.codice == 0);
    fs::remove(out);
  }
}

// Short of descriptors (a limit just above the minimum, most of it taken
// by descriptors the program was started with), a run stops naming the
// lack: it never calls its input empty, and the previous report stays.
TEST_F(Quenzar, SenzaDescrittoriLiberiLIngressoNonEDettoVuoto) {
  if (!fs::exists(kPrlimit)) GTEST_SKIP() << "prlimit non disponibile";
  const std::string inp = scrivi("telai.inp", testsupport::telaiZolmir(4, 12));
  const fs::path out = cartella_ / "telai.out";
  // Descriptors 3 to 34 open on /dev/null, then the limit; bash, as a plain sh takes one digit only.
  const std::string apri = "for i in $(seq 3 34); do eval \"exec $i</dev/null\"; done; exec \"$0\" \"$@\"";
#ifdef __SANITIZE_ADDRESS__
  // The sanitizers' runtime checks a type with a pipe of its own, two descriptors.
  constexpr int kPrimoLimite = 37;
#else
  constexpr int kPrimoLimite = 36;  // at 35 not even the loader has one
#endif
  for (int limite = kPrimoLimite; limite <= 45; ++limite) {
    SCOPED_TRACE(limite);
    scrivi("telai.out", "rapporto precedente");
    const Uscita u = testsupport::eseguiProcesso(
        {"/bin/bash", "-c", apri, kPrlimit, "--nofile=" + std::to_string(limite), QUENZAR_BIN, inp});
    EXPECT_EQ(std::string::npos, u.err.find("il file è vuoto")) << u.err;
    if (u.codice != 0) {
      EXPECT_EQ(3, u.codice) << u.err;
      EXPECT_EQ("rapporto precedente", leggiFile(out));
    }
  }
}

// TMPDIR naming no folder is not passed over for another: the run stops and
// names it, and no report is made.
TEST_F(Quenzar, UnTmpdirInutilizzabileENominato) {
  const std::string inp = scrivi("telai.inp", testsupport::telaiZolmir(4, 12));
  const struct {
    std::string tmpdir;
    const char* motivo;
  } casi[] = {
      {(cartella_ / "manca").string(), "file o cartella inesistente"},
      {scrivi("file", "x"), "non è una cartella"},
  };
  for (const auto& c : casi) {
    const Uscita u = testsupport::eseguiProcesso({QUENZAR_BIN, inp}, {{}, {"TMPDIR=" + c.tmpdir}});
    EXPECT_EQ(u.codice, 3);
    EXPECT_EQ(u.err, kErroreFile + "quenzar: " + c.tmpdir + ": " + c.motivo + "\n");
    EXPECT_FALSE(fs::exists(cartella_ / "telai.out"));
  }
}

TEST_F(Quenzar, FileSenzaParolaChiaveESenzaProg) {
  const std::string inp = scrivi("telaio.inp", "Telaio\r\n1\r\n");
  const Uscita u = quenzar({inp});
  EXPECT_EQ(u.codice, 3);
  EXPECT_EQ(u.err,
            "quenzar: tipologia del file di input non riconosciuta: usare /PROG=GEN, /PROG=RET o "
            "/PROG=SPA\n");
  EXPECT_EQ(u.out, "");
  EXPECT_FALSE(fs::exists(cartella_ / "telaio.out"));  // no run, no report
}

TEST_F(Quenzar, ProgrammaSpazialeRegistrato) {
  // Every program type has its driver: a ZOLMIR file runs the space frame,
  // which here meets the end of the data after its first count.
  const std::string inp = scrivi("spaziale.inp", "ZOLMIR,Edificio\r\n1\r\n");
  const std::string out = (cartella_ / "Report.OUT").string();
  const Uscita u = quenzar({"/out=" + out, "/TEM=" + cartella_.string(), inp});
  EXPECT_EQ(u.codice, 1);
  EXPECT_EQ(u.err, "quenzar: errore durante la lettura del file dati: Lettura dati impossibile: il File dati è incompleto\n");
  EXPECT_EQ(leggiFile(out), "intestazione: \"Edificio\"\n");
  // The run's temporary files are gone with the run.
  EXPECT_EQ(std::distance(fs::directory_iterator(cartella_), fs::directory_iterator()), 2);  // input and report
}

// Stops the run (SIGSTOP) once `pronto` holds: the moment the test wants,
// whatever the machine's speed. False when the run ended first.
bool fermaQuando(testsupport::ProcessoInCorso& run, const std::function<bool()>& pronto) {
  if (!testsupport::entroBreve([&] { return pronto() || !run.inCorso(); }) || !run.inCorso()) return false;
  ::kill(run.pid(), SIGSTOP);
  return testsupport::entroBreve([&] { return testsupport::statoProcesso(run.pid()) == 'T'; });
}

// Whether the run holds files without a name in `cartella`: the report on its
// way, a space frame's temporary files.
bool scriveIn(const testsupport::ProcessoInCorso& run, const fs::path& cartella) {
  return !testsupport::fileSenzaNome(run.pid(), cartella).empty();
}

// The report but for its first line (date and time).
std::string senzaData(const std::string& report) { return report.substr(std::min(report.size(), report.find('\n'))); }

// SIGINT, SIGTERM or SIGHUP in the middle of a long run (stopped there, then
// signalled): nothing of the run is left, the previous report stays whole,
// and the program ends as the signal ends a program.
TEST_F(Quenzar, UnSegnaleFermaIlCalcoloSenzaLasciareFile) {
  const std::string plovet = scrivi("maglia.inp", testsupport::magliaPlovet(800, 30, false));
  const std::string zolmir = scrivi("telai.inp", testsupport::telaiZolmir(8, 600));
  const fs::path tem = cartella_ / "tem";
  fs::create_directory(tem);
  for (const std::string& inp : {plovet, zolmir}) {
    for (const int segnale : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(inp + " " + strsignal(segnale));
      const fs::path out = fs::path(inp).replace_extension(".out");
      scrivi(out.filename(), "rapporto precedente");
      const std::vector<std::string> prima = contenuto(cartella_);
      testsupport::ProcessoInCorso run({QUENZAR_BIN, "/TEM=" + tem.string(), inp});
      ASSERT_TRUE(fermaQuando(run, [&] { return scriveIn(run, cartella_) && (inp == plovet || scriveIn(run, tem)); }))
          << run.err();
      ASSERT_EQ(0, ::kill(run.pid(), segnale));
      ASSERT_EQ(0, ::kill(run.pid(), SIGCONT));
      const Uscita u = run.attendi(std::chrono::seconds(60));
      EXPECT_FALSE(u.scaduto);
      EXPECT_EQ(segnale, u.segnale);
      EXPECT_EQ("rapporto precedente", leggiFile(out));
      EXPECT_EQ(contenuto(cartella_), prima);
      EXPECT_TRUE(fs::is_empty(tem));
    }
  }
}

// SIGTERM at any moment of a short run, from its first instant to its end:
// either the run is whole or nothing of it is left, and never a file beside
// the report or in the temporary folder.
TEST_F(Quenzar, UnSegnaleInQualunqueMomentoNonLasciaNulla) {
  const std::string inp = scrivi("telai.inp", testsupport::telaiZolmir(4, 12));
  const fs::path out = cartella_ / "telai.out";
  const fs::path tem = cartella_ / "tem";
  fs::create_directory(tem);
  const std::vector<std::string> argomenti = {QUENZAR_BIN, "/TEM=" + tem.string(), inp};
  ASSERT_EQ(testsupport::eseguiProcesso(argomenti).codice, 0);
  const std::string intero = senzaData(leggiFile(out));
  for (int i = 0; i < 240; ++i) {
    SCOPED_TRACE(i);
    scrivi("telai.out", "rapporto precedente");
    testsupport::ProcessoInCorso run(argomenti);
    // The signal at once, once the report is on its way, once the temporary files are.
    // Asked as often as can be: a short run is over in a few milliseconds.
    const fs::path dove = i % 3 == 1 ? cartella_ : tem;
    while (i % 3 != 0 && run.inCorso() && !scriveIn(run, dove)) std::this_thread::yield();
    ::kill(run.pid(), SIGTERM);
    const Uscita u = run.attendi(std::chrono::seconds(60));
    ASSERT_FALSE(u.scaduto);
    ASSERT_TRUE(u.segnale == SIGTERM || u.codice == 0) << u.codice << " " << u.err;
    const std::string report = leggiFile(out);
    if (report != "rapporto precedente") {
      ASSERT_EQ(senzaData(report), intero);
    }
    ASSERT_EQ(contenuto(cartella_), (std::vector<std::string>{"telai.inp", "telai.out", "tem"}));
    ASSERT_TRUE(fs::is_empty(tem));
  }
}

// A run killed outright leaves nothing behind either: its files had no name.
TEST_F(Quenzar, UnCalcoloUccisoNonLasciaNulla) {
  const std::string inp = scrivi("telai.inp", testsupport::telaiZolmir(8, 600));
  const fs::path tem = cartella_ / "tem";
  fs::create_directory(tem);
  scrivi("telai.out", "rapporto precedente");
  {
    testsupport::ProcessoInCorso ucciso({QUENZAR_BIN, "/TEM=" + tem.string(), inp});
    ASSERT_TRUE(fermaQuando(ucciso, [&] { return scriveIn(ucciso, cartella_) && scriveIn(ucciso, tem); }))
        << ucciso.err();
    EXPECT_EQ(SIGKILL, ucciso.termina(SIGKILL).segnale);
  }
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"telai.inp", "telai.out", "tem"}));
  EXPECT_EQ("rapporto precedente", leggiFile(cartella_ / "telai.out"));
  EXPECT_TRUE(fs::is_empty(tem));
}

// On a file system without files without a name the report is written under
// a temporary name beside it. Each signal that ends a program, sent while
// that name exists (the run stopped there), removes it: the previous report
// stays whole and the program ends as the signal ends it. A signal ignored
// when the program started stays ignored: the run goes on to its end.
TEST_F(Quenzar, OgniSegnaleDiTermineTogliIlTemporaneoConNome) {
  const std::string inp = scrivi("maglia.inp", testsupport::magliaPlovet(800, 30, false));
  const fs::path out = cartella_ / "maglia.out";
  testsupport::OpzioniProcesso opzioni;
  opzioni.con = testsupport::senzaFileAnonimi();
  const auto temporaneo = [&] {
    const std::vector<std::string> nomi = contenuto(cartella_);
    return std::any_of(nomi.begin(), nomi.end(), [](const std::string& n) { return n.starts_with(".brelvox-tmp-"); });
  };
  // Through a shell that sets what the program starts with: no core file, the signals it ignores.
  const auto avvia = [&](const std::string& prima) {
    return std::make_unique<testsupport::ProcessoInCorso>(
        std::vector<std::string>{"/bin/sh", "-c", "ulimit -c 0; " + prima + " exec \"$0\" \"$@\"", QUENZAR_BIN, inp},
        opzioni);
  };
  for (const int segnale : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                            SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP}) {
    SCOPED_TRACE(sigabbrev_np(segnale));
    scrivi("maglia.out", "rapporto precedente");
    const std::vector<std::string> prima = contenuto(cartella_);
    const auto run = avvia("");
    ASSERT_TRUE(fermaQuando(*run, temporaneo)) << run->err();
    ASSERT_EQ(0, ::kill(run->pid(), segnale));
    ASSERT_EQ(0, ::kill(run->pid(), SIGCONT));
    const Uscita u = run->attendi(std::chrono::seconds(60));
    EXPECT_FALSE(u.scaduto);
#ifdef __SANITIZE_ADDRESS__
    // There the sanitizer's own handler of a fault was the previous action: it reports and exits.
    if (segnale == SIGSEGV || segnale == SIGBUS || segnale == SIGFPE) {
      EXPECT_NE(0, u.codice);
    } else
#endif
      EXPECT_EQ(segnale, u.segnale) << u.codice << " " << u.err;
    EXPECT_EQ("rapporto precedente", leggiFile(out));
    EXPECT_EQ(contenuto(cartella_), prima);
  }
  scrivi("maglia.out", "rapporto precedente");
  const auto ignorato = avvia("trap '' USR1;");
  ASSERT_TRUE(fermaQuando(*ignorato, temporaneo)) << ignorato->err();
  ASSERT_EQ(0, ::kill(ignorato->pid(), SIGUSR1));
  ASSERT_EQ(0, ::kill(ignorato->pid(), SIGCONT));
  const Uscita u = ignorato->attendi(std::chrono::seconds(120));
  EXPECT_EQ(0, u.codice) << u.err;
  EXPECT_NE(leggiFile(out).find("PLOVET"), std::string::npos);
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"maglia.inp", "maglia.out"}));
}

// On a file system without files without a name, a run killed outright
// (SIGKILL) while it writes its report, or in the instant after it made its
// temporary, leaves the report's temporary: the next run that writes a
// report there removes it, and nothing else (the user's own file of such a
// name stays).
TEST_F(Quenzar, IlTemporaneoDiUnCalcoloUccisoVaViaColCalcoloSeguente) {
  const std::string grande = scrivi("maglia.inp", testsupport::magliaPlovet(800, 30, false));
  const std::string piccolo = scrivi("portale.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  const fs::path out = cartella_ / "maglia.out";
  scrivi("maglia.out", "rapporto precedente");
  scrivi(".brelvox-tmp-backup", "dell'utente");
  testsupport::OpzioniProcesso opzioni;
  opzioni.con = testsupport::senzaFileAnonimi();
  const auto temporanei = [&] {
    std::vector<std::string> nomi = contenuto(cartella_);
    std::erase_if(nomi, [](const std::string& n) { return !n.starts_with(".brelvox-tmp-") || n.ends_with("backup"); });
    return nomi;
  };
  {
    testsupport::ProcessoInCorso ucciso({QUENZAR_BIN, grande}, opzioni);
    ASSERT_TRUE(fermaQuando(ucciso, [&] { return !temporanei().empty(); })) << ucciso.err();
    EXPECT_EQ(SIGKILL, ucciso.termina(SIGKILL).segnale);
  }
  const std::vector<std::string> lasciato = temporanei();
  ASSERT_EQ(1u, lasciato.size());
  EXPECT_EQ("rapporto precedente", leggiFile(out));

  // Killed in the instant after its temporary's making (another report of the folder): the one left before is
  // gone, and the new one is marked from its making on.
  testsupport::OpzioniProcesso allaCreazione = opzioni;
  allaCreazione.con.push_back("BRELVOX_UCCISO_ALLA_CREAZIONE=1");
  EXPECT_EQ(SIGKILL, testsupport::eseguiProcesso({QUENZAR_BIN, piccolo}, allaCreazione).segnale);
  ASSERT_EQ(1u, temporanei().size());
  EXPECT_NE(lasciato, temporanei());
  struct stat info {};
  ASSERT_EQ(0, ::stat((cartella_ / temporanei().front()).c_str(), &info));
  EXPECT_NE(0u, info.st_mode & S_ISVTX);

  const Uscita u = testsupport::eseguiProcesso({QUENZAR_BIN, "/OUT=" + out.string(), piccolo}, opzioni);
  EXPECT_EQ(u.codice, 0) << u.err;
  EXPECT_NE(leggiFile(out).find("DASKEL"), std::string::npos);
  EXPECT_EQ(contenuto(cartella_),
            (std::vector<std::string>{".brelvox-tmp-backup", "maglia.inp", "maglia.out", "portale.inp"}));
  EXPECT_EQ("dell'utente", leggiFile(cartella_ / ".brelvox-tmp-backup"));
}

mode_t permessi(const fs::path& file) {
  struct stat info {};
  ::stat(file.c_str(), &info);
  return info.st_mode & 07777;
}

// Reports whose names are as long as the system allows and share their first
// 249 bytes (the start of a temporary's name, were it cut from the report's)
// are never taken for temporaries: a run killed just after its report took
// its name leaves it whole with a normal run's permissions, and neither the
// next run of the other report nor a run that fails on the file-size limit
// takes it away. With and without files without a name.
TEST_F(Quenzar, UnReportDalNomeLungoNonEMaiPresoPerUnTemporaneo) {
  if (!fs::exists(kPrlimit)) GTEST_SKIP() << "prlimit non disponibile";
  const fs::path portale = fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp";
  const std::string inp = scrivi("portale.inp", leggiFile(portale));
  const std::string comune(249, 'r');
  const fs::path m = cartella_ / (comune + "Ab3xY9");
  const fs::path n = cartella_ / (comune + "Zz9Yy8");
  for (const bool senzaAnonimi : {false, true}) {
    SCOPED_TRACE(senzaAnonimi ? "senza file anonimi" : "con file anonimi");
    fs::remove(m);
    fs::remove(n);
    ASSERT_EQ(quenzar({"/OUT=" + m.string(), inp}).codice, 0);
    const mode_t normali = permessi(m);
    const std::string intero = senzaData(leggiFile(m));
    const Uscita ucciso = testsupport::eseguiProcesso({QUENZAR_BIN, "/OUT=" + m.string(), inp},
                                                      {{}, testsupport::uccisoAllaRinomina(true, senzaAnonimi)});
    EXPECT_EQ(SIGKILL, ucciso.segnale) << ucciso.codice << " " << ucciso.err;
    EXPECT_EQ(normali, permessi(m));
    const std::string dopoLUcciso = leggiFile(m);
    EXPECT_EQ(senzaData(dopoLUcciso), intero);

    const Uscita altro = quenzar({"/OUT=" + n.string(), inp});
    EXPECT_EQ(altro.codice, 0) << altro.err;
    const Uscita limitato = quenzar({"/OUT=" + m.string(), inp}, 2000);
    EXPECT_EQ(limitato.codice, 3);
    EXPECT_EQ(dopoLUcciso, leggiFile(m)) << "the report is lost or changed";
    EXPECT_EQ(contenuto(cartella_),
              (std::vector<std::string>{"portale.inp", m.filename().string(), n.filename().string()}));
  }
}

// A run killed outright at the very instant its whole report, under its
// temporary name, would take the previous one's place (the report there, so
// a temporary with a name even where files without a name exist): the
// temporary is still marked as a killed writer's, so the next run removes
// it; the previous report stays whole until then.
TEST_F(Quenzar, UnCalcoloUccisoAllaRinominaNonLasciaIlTemporaneoPerSempre) {
  const std::string inp = scrivi("portale.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  const fs::path out = cartella_ / "portale.out";
  scrivi("portale.out", "rapporto precedente");
  const Uscita ucciso = testsupport::eseguiProcesso({QUENZAR_BIN, inp}, {{}, testsupport::uccisoAllaRinomina()});
  EXPECT_EQ(SIGKILL, ucciso.segnale) << ucciso.codice << " " << ucciso.err;
  EXPECT_EQ("rapporto precedente", leggiFile(out));
  ASSERT_EQ(3u, contenuto(cartella_).size());

  const Uscita u = quenzar({inp});
  EXPECT_EQ(u.codice, 0) << u.err;
  EXPECT_NE(leggiFile(out).find("DASKEL"), std::string::npos);
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"portale.inp", "portale.out"}));
}

// Runs, one of them killed, touch nothing of the user's, whatever its name:
// folders and files named like the program's temporaries in the temporary
// folder (the system's or /TEM='s), a copy beside the report.
TEST_F(Quenzar, IFileDellUtenteRestano) {
  const std::string inp = scrivi("q.inp", testsupport::telaiZolmir(4, 12));
  const std::string grande = scrivi("grande.inp", testsupport::telaiZolmir(8, 600));
  const fs::path tmp = cartella_ / "tmp";
  const fs::path tem = cartella_ / "tem";
  std::vector<fs::path> restano = {cartella_ / "q.out.tmp-backup", cartella_ / "grande.out.tmp-latest"};
  for (const fs::path& cartella : {tmp, tem}) {
    for (const char* sotto : {"quenzar-master", "quenzar-backup", "quenzar-output"}) {
      fs::create_directories(cartella / sotto);
      restano.push_back(cartella / sotto / "NOTES.txt");
    }
    fs::create_directories(cartella / "quenzar-backup" / "sotto");
    restano.push_back(cartella / "quenzar-backup" / "sotto" / "data.txt");
    restano.push_back(cartella / "quenzar-source");
  }
  for (const fs::path& file : restano) std::ofstream(file) << "dell'utente";
  const testsupport::OpzioniProcesso conTmpdir{{}, {"TMPDIR=" + tmp.string()}};
  {
    testsupport::ProcessoInCorso ucciso({QUENZAR_BIN, "/TEM=" + tem.string(), grande}, conTmpdir);
    ASSERT_TRUE(fermaQuando(ucciso, [&] { return scriveIn(ucciso, tem); })) << ucciso.err();
    ucciso.termina(SIGKILL);
  }
  EXPECT_EQ(testsupport::eseguiProcesso({QUENZAR_BIN, inp}, conTmpdir).codice, 0);
  EXPECT_EQ(testsupport::eseguiProcesso({QUENZAR_BIN, "/TEM=" + tem.string(), inp}, conTmpdir).codice, 0);
  for (const fs::path& file : restano) EXPECT_EQ("dell'utente", leggiFile(file)) << file;
}

// A report that names a descriptor is written through it as it stands: after
// what a log open for appending holds, down a pipe; the path line is not
// added to the report it follows.
TEST_F(Quenzar, UnReportSuUnDescrittoreVaDoveQuelloPunta) {
  const std::string inp = scrivi("portale.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  ASSERT_EQ(quenzar({inp}).codice, 0);
  const std::string report = senzaData(leggiFile(cartella_ / "portale.out"));
  fs::remove(cartella_ / "portale.out");

  const fs::path log = cartella_ / "log.txt";
  scrivi("log.txt", "righe precedenti\n");
  struct stat prima {};
  ::stat(log.c_str(), &prima);
  // Every spelling of standard output, the program's own pid and thread id
  // among them (the shell's, which the program takes over by exec).
  const std::vector<std::string> uscite = {"/dev/stdout",           "/proc/self/fd/1",         "/proc/thread-self/fd/1",
                                           "/proc/$$/fd/1",         "/proc/self/task/$$/fd/1", "/proc/$$/task/$$/fd/1"};
  {
    const base::Descrittore aggiunta(::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    testsupport::OpzioniProcesso opzioni;
    opzioni.uscita = aggiunta.fd();
    for (const std::string& out : uscite) {
      const Uscita u = testsupport::eseguiProcesso(
          {"/bin/sh", "-c", "exec \"$0\" \"/OUT=" + out + "\" \"$1\"", QUENZAR_BIN, inp}, opzioni);
      EXPECT_EQ(u.codice, 0) << out << ": " << u.err;
    }
  }
  struct stat dopo {};
  ::stat(log.c_str(), &dopo);
  EXPECT_EQ(prima.st_ino, dopo.st_ino);
  const std::string scritto = leggiFile(log);
  ASSERT_TRUE(scritto.starts_with("righe precedenti\n"));
  // The reports, of the same length, one after the other, and no path line among them.
  const std::string reports = scritto.substr(17);
  const std::size_t lunghezza = reports.size() / uscite.size();
  for (std::size_t i = 0; i < uscite.size(); ++i) {
    EXPECT_EQ(senzaData(reports.substr(i * lunghezza, lunghezza)), report) << uscite[i];
  }

  int tubo[2];
  ASSERT_EQ(0, ::pipe2(tubo, O_CLOEXEC));
  base::Descrittore lettura(tubo[0]), scrittura(tubo[1]);
  testsupport::OpzioniProcesso opzioni;
  opzioni.uscita = scrittura.fd();
  testsupport::ProcessoInCorso run({QUENZAR_BIN, "/OUT=/dev/stdout", inp}, opzioni);
  scrittura.chiudi();
  std::string ricevuto;
  ASSERT_TRUE(base::leggiTutto(lettura.fd(), ricevuto));
  EXPECT_EQ(run.attendi(std::chrono::seconds(60)).codice, 0);
  EXPECT_EQ(senzaData(ricevuto), report);
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"log.txt", "portale.inp"}));
}

// An input name with a line end stays on the report's "File dati:" line,
// quoted and escaped; the rest of the report is the one of a plain name.
// Standard output and error name such a file in the same form.
TEST_F(Quenzar, UnNomeConUnACapoRestaSullaRigaDelReport) {
  const std::string portale = leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp");
  const std::string semplice = scrivi("portale.inp", portale);
  const std::string aCapo = scrivi("por\ntale.inp", portale);
  ASSERT_EQ(quenzar({semplice}).codice, 0);
  const Uscita u = quenzar({aCapo});
  ASSERT_EQ(u.codice, 0) << u.err;
  const std::string atteso = senzaData(leggiFile(cartella_ / "portale.out"));
  const std::string report = senzaData(leggiFile(cartella_ / "por\ntale.out"));
  const std::string riga = "\nFile dati: \"" + cartella_.string() + "/por\\ntale.inp\"\n";
  ASSERT_TRUE(report.starts_with(riga)) << report.substr(0, 200);
  EXPECT_EQ(report.substr(riga.size()), atteso.substr(atteso.find('\n', 1) + 1));
  // The report's path on standard output is one line, quoted and escaped as that line; a /OUT= name the same.
  EXPECT_EQ(u.out, "\"" + cartella_.string() + "/por\\ntale.out\"\n");
  const Uscita nominato = quenzar({"/OUT=" + (cartella_ / "r\tx\ny.out").string(), semplice});
  ASSERT_EQ(nominato.codice, 0) << nominato.err;
  EXPECT_EQ(nominato.out, "\"" + cartella_.string() + "/r\\tx\\ny.out\"\n");
  EXPECT_TRUE(fs::exists(cartella_ / "r\tx\ny.out"));
  // A name refused on standard error is one line too: an input, a report's folder, a temporary folder that
  // are not there.
  const std::string spaziale = scrivi("spaziale.inp", testsupport::telaiZolmir(2, 2));
  const struct {
    std::vector<std::string> argomenti;
    std::string nome;
  } rifiutati[] = {
      {{(cartella_ / "man\ncante.inp").string()}, "/man\\ncante.inp"},
      {{"/OUT=" + (cartella_ / "nuo\nva" / "r.out").string(), semplice}, "/nuo\\nva/r.out"},
      {{"/TEM=" + (cartella_ / "t\nem").string(), spaziale}, "/t\\nem"},
  };
  for (const auto& r : rifiutati) {
    const Uscita rifiutato = quenzar(r.argomenti);
    EXPECT_EQ(rifiutato.codice, 3);
    EXPECT_EQ(rifiutato.err,
              kErroreFile + "quenzar: \"" + cartella_.string() + r.nome + "\": file o cartella inesistente\n");
  }
}

// A closed standard output or error is a failed write like any other: the
// program says so by its status (3), never dies of it, and leaves nothing.
TEST_F(Quenzar, UnaUscitaChiusaNonUccideIlProgramma) {
  const std::string buono = scrivi("buono.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  const std::string cattivo = scrivi("cattivo.inp", "ZOLMIR,Edificio\r\n1\r\n");
  const fs::path tem = cartella_ / "tem";
  fs::create_directory(tem);
  int tubo[2];
  ASSERT_EQ(0, ::pipe2(tubo, O_CLOEXEC));
  base::Descrittore chiuso(tubo[1]);
  ::close(tubo[0]);  // nobody reads
  for (const bool suErrori : {false, true}) {
    for (const std::string& inp : {buono, cattivo}) {
      SCOPED_TRACE(inp + (suErrori ? " stderr" : " stdout"));
      testsupport::OpzioniProcesso opzioni;
      (suErrori ? opzioni.errori : opzioni.uscita) = chiuso.fd();
      const Uscita u = testsupport::eseguiProcesso({QUENZAR_BIN, "/TEM=" + tem.string(), inp}, opzioni);
      EXPECT_EQ(u.segnale, 0);
      // Whatever could not be said makes it 3; a refusal said in full is 1, a good run 0.
      EXPECT_TRUE(u.codice == 3 || (u.codice == 0 && suErrori && inp == buono) || (u.codice == 1 && !suErrori))
          << u.codice;
    }
  }
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"buono.inp", "buono.out", "cattivo.inp", "cattivo.out", "tem"}));
  EXPECT_TRUE(fs::is_empty(tem));
}

// Every failure once the report is in place is said: a standard output that
// takes no more (a full disk, a pipe nobody reads), the report's folder whose
// synchronisation fails (a disk's fault, a full disk: a power cut could
// still undo the report's name). The report stays, named on standard error
// with the reason, exit 3, whatever the run's own outcome. A synchronisation
// interrupted by a signal is tried again, and a file system that has none
// for folders (EINVAL) has none to give: nothing to say.
TEST_F(Quenzar, OgniGuastoDopoIlReportEDetto) {
  const fs::path portale = fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp";
  const std::string buono = scrivi("buono.inp", leggiFile(portale));
  const std::string cattivo = scrivi("cattivo.inp", "ZOLMIR,Edificio\r\n1\r\n");
  ASSERT_EQ(quenzar({buono}).codice, 0);
  const std::string intero = senzaData(leggiFile(cartella_ / "buono.out"));
  int tubo[2];
  ASSERT_EQ(0, ::pipe2(tubo, O_CLOEXEC));
  base::Descrittore chiuso(tubo[1]);
  ::close(tubo[0]);  // nobody reads
  const base::Descrittore pieno(::open("/dev/full", O_WRONLY | O_CLOEXEC));
  ASSERT_TRUE(pieno.valido());
  const std::string uscita = "impossibile scrivere sullo standard output: ";
  const std::string cartella = "impossibile sincronizzare la cartella del report: ";
  const std::string aRischio = ", ma un'interruzione di corrente potrebbe ancora perderlo";
  const struct {
    int uscita;                    // a descriptor for standard output, -1 for the captured one
    std::vector<std::string> con;  // the fault injected
    std::string detto;             // "" when nothing is said
    std::string seguito;           // after the report's path
  } casi[] = {
      {pieno.fd(), {}, uscita + "disco pieno", ""},
      {chiuso.fd(), {}, uscita + "chi leggeva ha chiuso il canale", ""},
      {-1, testsupport::guastoSincronizzazione(EIO), cartella + "errore di lettura o scrittura sul disco", aRischio},
      {-1, testsupport::guastoSincronizzazione(ENOSPC), cartella + "disco pieno", aRischio},
      {-1, testsupport::guastoSincronizzazione(EINTR), "", ""},
      {-1, testsupport::guastoSincronizzazione(EINVAL), "", ""},
  };
  for (const auto& c : casi) {
    for (const std::string& inp : {buono, cattivo}) {
      SCOPED_TRACE(inp + " " + c.detto);
      const fs::path out = fs::path(inp).replace_extension(".out");
      scrivi(out.filename(), "rapporto precedente");
      testsupport::OpzioniProcesso opzioni;
      opzioni.uscita = c.uscita;
      opzioni.con = c.con;
      const Uscita r = testsupport::eseguiProcesso({QUENZAR_BIN, "/TEM=" + cartella_.string(), inp}, opzioni);
      EXPECT_EQ(r.segnale, 0);
      if (c.uscita < 0) {
        EXPECT_EQ(r.out, out.string() + "\n");
      }
      if (c.detto.empty()) {
        EXPECT_EQ(r.codice, inp == buono ? 0 : 1);
        EXPECT_EQ(r.err.find("sincronizzare"), std::string::npos) << r.err;
      } else {
        EXPECT_EQ(r.codice, 3);
        EXPECT_TRUE(r.err.ends_with("quenzar: " + c.detto + " (il report " + out.string() + " è stato scritto" +
                                    c.seguito + ")\n"))
            << r.err;
      }
      if (inp == buono) {
        EXPECT_EQ(senzaData(leggiFile(out)), intero);
      } else {
        EXPECT_EQ(leggiFile(out), "intestazione: \"Edificio\"\n");
      }
    }
  }
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"buono.inp", "buono.out", "cattivo.inp", "cattivo.out"}));
}

// Each seek of a run failing in turn, as a disk's fault fails it (the first
// line's seek back to the input's start among them): the run either goes on
// to the same report, or stops naming the file and the reason, exit 3, the
// previous report whole; never a read from the wrong place, an input called
// incomplete.
TEST_F(Quenzar, UnPosizionamentoFallitoNonFaLeggereDalPostoSbagliato) {
  const std::string daskel = scrivi("portale.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  const std::string zolmir = scrivi("telai.inp", testsupport::telaiZolmir(4, 2));
  const fs::path tem = cartella_ / "tem";
  fs::create_directory(tem);
  const fs::path fatto = cartella_ / "fatto";
  for (const std::string& inp : {daskel, zolmir}) {
    const fs::path out = fs::path(inp).replace_extension(".out");
    const std::vector<std::string> argomenti = {QUENZAR_BIN, "/TEM=" + tem.string(), inp};
    ASSERT_EQ(testsupport::eseguiProcesso(argomenti).codice, 0);
    const std::string intero = senzaData(leggiFile(out));
    int fermati = 0;
    long quale = 1;
    for (;; ++quale) {
      SCOPED_TRACE(inp + " seek " + std::to_string(quale));
      scrivi(out.filename(), "rapporto precedente");
      fs::remove(fatto);
      const Uscita u = testsupport::eseguiProcesso(argomenti, {{}, testsupport::guastoPosizionamento(quale, fatto)});
      if (!fs::exists(fatto)) {  // fewer seeks than that: a whole run
        ASSERT_EQ(u.codice, 0) << u.err;
        break;
      }
      ASSERT_NE(u.codice, 1) << u.err;
      if (u.codice == 0) {
        EXPECT_EQ(senzaData(leggiFile(out)), intero);
        continue;
      }
      ++fermati;
      EXPECT_EQ(u.codice, 3);
      EXPECT_TRUE(u.err.ends_with(": errore di lettura o scrittura sul disco\n")) << u.err;
      EXPECT_EQ(leggiFile(out), "rapporto precedente");
      ASSERT_LT(quale, 1000);
    }
    EXPECT_GT(fermati, 0) << quale - 1 << " seeks";
    EXPECT_TRUE(fs::is_empty(tem));
  }
}

// Started with descriptors 0, 1 and 2 closed (by cron, a daemon), the
// program first opens them on /dev/null: no file of its takes their numbers,
// so a refusal's message never goes into the report, which ends with the
// records read; the exit status is the run's.
TEST_F(Quenzar, SenzaDescrittoriStandardIlMessaggioNonFinisceNelReport) {
  const std::string buono = scrivi("buono.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  const std::string cattivo = scrivi("cattivo.inp", "ZOLMIR,Edificio\r\n1\r\n");
  const fs::path tem = cartella_ / "tem";
  fs::create_directory(tem);
  testsupport::OpzioniProcesso chiusi;
  chiusi.chiusi = true;
  EXPECT_EQ(1, testsupport::eseguiProcesso({QUENZAR_BIN, "/TEM=" + tem.string(), cattivo}, chiusi).codice);
  EXPECT_EQ("intestazione: \"Edificio\"\n", leggiFile(cartella_ / "cattivo.out"));
  EXPECT_EQ(0, testsupport::eseguiProcesso({QUENZAR_BIN, buono}, chiusi).codice);
  EXPECT_EQ(senzaData(leggiFile(cartella_ / "buono.out")).find("Errore"), std::string::npos);
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"buono.inp", "buono.out", "cattivo.inp", "cattivo.out", "tem"}));
  EXPECT_TRUE(fs::is_empty(tem));
}

// A standard output or error that is a non-blocking pipe (its reader's
// runtime set O_NONBLOCK), full when the program writes: the program waits
// for the reader and everything arrives whole, the report (/OUT=/dev/stdout)
// as a refusal's message, with the run's exit status.
TEST_F(Quenzar, UnTuboNonBloccantePienoRiceveTuttoQuandoSiSvuota) {
  const std::string buono = scrivi("buono.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  const std::string cattivo = scrivi("cattivo.inp", "ZOLMIR,Edificio\r\n1\r\n");
  ASSERT_EQ(quenzar({buono}).codice, 0);
  const std::string report = senzaData(leggiFile(cartella_ / "buono.out"));
  const fs::path tem = cartella_ / "tem";
  fs::create_directory(tem);
  const std::string riempito(4096, 'x');
  const struct {
    bool suErrori;
    std::vector<std::string> argomenti;
    int codice;
  } casi[] = {{false, {QUENZAR_BIN, "/OUT=/dev/stdout", buono}, 0},
              {true, {QUENZAR_BIN, "/TEM=" + tem.string(), cattivo}, 1}};
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.suErrori ? "stderr" : "stdout");
    int tubo[2];
    ASSERT_EQ(0, ::pipe2(tubo, O_CLOEXEC));
    base::Descrittore lettura(tubo[0]), scrittura(tubo[1]);
    ASSERT_EQ(4096, ::fcntl(scrittura.fd(), F_SETPIPE_SZ, 4096));
    ASSERT_EQ(0, ::fcntl(scrittura.fd(), F_SETFL, O_NONBLOCK));
    ASSERT_EQ(4096, ::write(scrittura.fd(), riempito.data(), riempito.size()));
    testsupport::OpzioniProcesso opzioni;
    (caso.suErrori ? opzioni.errori : opzioni.uscita) = scrittura.fd();
    testsupport::ProcessoInCorso run(caso.argomenti, opzioni);
    scrittura.chiudi();
    // Read only once the program waits for room (or has ended, having failed).
    EXPECT_TRUE(testsupport::entroBreve([&] { return testsupport::statoProcesso(run.pid()) == 'S' || !run.inCorso(); }));
    std::string ricevuto;
    ASSERT_TRUE(base::leggiTutto(lettura.fd(), ricevuto));
    const Uscita u = run.attendi(std::chrono::seconds(60));
    EXPECT_EQ(caso.codice, u.codice) << u.err;
    ASSERT_TRUE(ricevuto.starts_with(riempito));
    if (caso.suErrori) {
      EXPECT_EQ(ricevuto.substr(4096),
                "quenzar: errore durante la lettura del file dati: Lettura dati impossibile: il File dati è incompleto\n");
    } else {
      EXPECT_EQ(senzaData(ricevuto.substr(4096)), report);
    }
  }
}

// The users of the runs below: another user than root, and the owner of the
// links and folders that lure them.
constexpr uid_t kUtente = 61000;
constexpr uid_t kAltro = 65534;

class QuenzarUtenti : public Quenzar {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "other users, their files and links need root to be made";
    ASSERT_EQ(0, ::chmod(cartella_.c_str(), 0755));
    inp_ = scrivi("portale.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
    ASSERT_EQ(0, ::chmod(inp_.c_str(), 0644));
  }

  // quenzar run by `utente`: root, or another user through setpriv.
  Uscita quenzarCome(uid_t utente, const std::vector<std::string>& argomenti) {
    std::vector<std::string> tutti;
    if (utente != 0) {
      const std::string id = std::to_string(utente);
      tutti = {"/usr/bin/setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
    }
    tutti.push_back(QUENZAR_BIN);
    tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
    return testsupport::eseguiProcesso(tutti);
  }

  // A folder `nome` of `utente`, private to them.
  fs::path cartellaDi(uid_t utente, const std::string& nome, mode_t modo = 0700) {
    const fs::path cartella = cartella_ / nome;
    fs::create_directory(cartella);
    EXPECT_EQ(0, ::chown(cartella.c_str(), utente, utente));
    EXPECT_EQ(0, ::chmod(cartella.c_str(), modo));
    return cartella;
  }

  // `testo` as the file `file` of `utente`.
  void fileDi(uid_t utente, const fs::path& file, const std::string& testo, mode_t modo = 0644) {
    std::ofstream(file, std::ios::binary) << testo;
    EXPECT_EQ(0, ::chown(file.c_str(), utente, utente));
    EXPECT_EQ(0, ::chmod(file.c_str(), modo));
  }

  // The link `collegamento` -> `bersaglio`, of `utente`.
  void collegamentoDi(uid_t utente, const fs::path& bersaglio, const fs::path& collegamento) {
    fs::create_symlink(bersaglio, collegamento);
    EXPECT_EQ(0, ::lchown(collegamento.c_str(), utente, utente));
  }

  std::string inp_;
};

// What a folder holds, each entry with its inode, type, permissions, device
// number and content: any write through it, or any replacement, shows.
std::map<std::string, std::string> impronta(const fs::path& cartella) {
  std::map<std::string, std::string> voci;
  for (const auto& voce : fs::directory_iterator(cartella)) {
    struct stat info {};
    ::lstat(voce.path().c_str(), &info);
    voci[voce.path().filename().string()] = std::to_string(info.st_ino) + " " + std::to_string(info.st_mode) + " " +
                                            std::to_string(info.st_rdev) + " " +
                                            (S_ISREG(info.st_mode) ? leggiFile(voce.path()) : "");
  }
  return voci;
}

// Another user's link in a sticky folder open to all, root's (as the
// system's temporary folder is) or that user's own (where the system's rule
// would follow it): the report's own or one of its folders (".." after it
// included), a folder of the input's path, the temporary folder. It is not
// followed, whoever runs the program: exit 3 naming the link, its owner and
// a folder others may write that is not the user's; nothing of the victim's
// touched.
TEST_F(QuenzarUtenti, IlCollegamentoDiUnAltroUtenteERifiutato) {
  const fs::path condivisa = cartellaDi(0, "condivisa", 01777);
  const fs::path sua = cartellaDi(kAltro, "sua", 01777);
  const std::string spaziale = scrivi("spaziale.inp", testsupport::telaiZolmir(2, 2));
  ASSERT_EQ(0, ::chmod(spaziale.c_str(), 0644));
  const std::string altro = base::nomeUtente(kAltro);
  for (const uid_t utente : {uid_t{0}, kUtente}) {
    for (const fs::path& pubblica : {condivisa, sua}) {
      SCOPED_TRACE(std::to_string(utente) + " " + pubblica.filename().string());
      const std::string u = std::to_string(utente) + pubblica.filename().string();
      const fs::path privata = cartellaDi(utente, "privata-" + u);
      fileDi(utente, privata / "r.out", "della vittima");
      fileDi(utente, privata / "in.inp", leggiFile(inp_));
      fs::create_directory(privata / "tem");
      ASSERT_EQ(0, ::chown((privata / "tem").c_str(), utente, utente));
      const auto prima = impronta(privata);
      const fs::path file = pubblica / ("r-" + u + ".out");
      const fs::path proj = pubblica / ("proj-" + u);
      const fs::path tem = pubblica / ("tem-" + u);
      collegamentoDi(kAltro, privata / "r.out", file);
      collegamentoDi(kAltro, privata, proj);
      collegamentoDi(kAltro, privata / "tem", tem);
      const struct {
        std::vector<std::string> argomenti;
        fs::path collegamento;
      } casi[] = {
          {{"/OUT=" + file.string(), inp_}, file},
          {{"/OUT=" + (proj / "r.out").string(), inp_}, proj},
          {{"/OUT=" + (proj / ".." / privata.filename() / "r.out").string(), inp_}, proj},
          {{(proj / "in.inp").string()}, proj},
          {{"/OUT=" + (privata / "s.out").string(), "/TEM=" + tem.string(), spaziale}, tem},
      };
      // The folder is named to a user who does not own it.
      const std::string proprietario = pubblica == sua ? altro : "root";
      const std::string cartella = pubblica == condivisa && utente == 0
                                       ? ""
                                       : " (la cartella è di " + proprietario + " e altri utenti possono scrivervi)";
      for (const auto& c : casi) {
        const Uscita r = quenzarCome(utente, c.argomenti);
        EXPECT_EQ(r.codice, 3) << c.argomenti.front();
        EXPECT_EQ(r.err, kErroreFile + "quenzar: " + c.collegamento.string() + ": collegamento simbolico dell'utente " +
                             altro + ", non seguito" + cartella + "\n");
      }
      EXPECT_EQ(prima, impronta(privata));
    }
  }
}

// Another user's report, writable by all, in a sticky folder open to all
// (root's, as the system's temporary folder is): the system would refuse to
// replace it only once the whole analysis had run. The run is refused before
// it starts, as another user's file, and the file stays as it was.
TEST_F(QuenzarUtenti, IlReportDiUnAltroUtenteInUnaCartellaCondivisaERifiutatoPrimaDelCalcolo) {
  const fs::path condivisa = cartellaDi(0, "condivisa", 01777);
  const fs::path report = condivisa / "r.out";
  fileDi(kAltro, report, "suo", 0666);
  const Uscita r = quenzarCome(kUtente, {"/OUT=" + report.string(), inp_});
  EXPECT_EQ(r.codice, 3);
  EXPECT_EQ(r.err, kErroreFile + "quenzar: " + report.string() + ": " + base::kFileDiAltroUtente + "\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ("suo", leggiFile(report));
  // The user's own report there is replaced as any other.
  fileDi(kUtente, report, "mio", 0644);
  const Uscita mio = quenzarCome(kUtente, {"/OUT=" + report.string(), inp_});
  EXPECT_EQ(mio.codice, 0) << mio.err;
  EXPECT_NE("mio", leggiFile(report));
}

// Each cause of a refusal or a failure has its words, and every line
// begins with the program's name: a system's error said by its Italian
// reason, another user's report refused alike in any folder (here another
// member's in the group's folder), the memory run out and a numerical
// failure named by the program, not by the product. Each case's standard
// error whole, word for word.
TEST_F(QuenzarUtenti, OgniCausaHaLeSueParoleSuOgniRiga) {
  const fs::path manca = cartella_ / "manca.inp";
  const fs::path cartella = cartellaDi(0, "cartella", 0755);
  const fs::path mia = cartellaDi(kUtente, "mia", 0755);  // the reports that may be written
  const fs::path privata = cartellaDi(kAltro, "privata", 0755);
  fileDi(kAltro, privata / "sua.inp", leggiFile(inp_), 0600);
  // The group's folder, 2775, and another member's report in it.
  constexpr gid_t kGruppo = kUtente;
  const fs::path gruppo = cartellaDi(kAltro, "gruppo", 02775);
  ASSERT_EQ(0, ::chown(gruppo.c_str(), kAltro, kGruppo));
  ASSERT_EQ(0, ::chmod(gruppo.c_str(), 02775));
  fileDi(kAltro, gruppo / "r.out", "suo", 0644);
  ASSERT_EQ(0, ::chown((gruppo / "r.out").c_str(), kAltro, kGruppo));
  // A space frame of 8 frames of 600 storeys needs well over 64 MiB.
  const std::string grande = scrivi("grande.inp", testsupport::telaiZolmir(8, 600));
  const std::string numerico =
      (fs::path(BRELVOX_SOURCE_DIR) / "tests" / "engine" / "corpus" / "daskel" / "spettro_q_nullo.inp").string();
  const struct {
    const char* nome;
    std::vector<std::string> comando;  // after the program, or before it with prlimit
    int codice;
    std::string err;
  } casi[] = {
      {"ingresso mancante", {manca.string()}, 3, kErroreFile + "quenzar: " + manca.string() + ": file o cartella inesistente\n"},
      {"ingresso cartella", {cartella.string()}, 3, kErroreFile + "quenzar: " + cartella.string() + ": è una cartella\n"},
      {"ingresso altrui", {(privata / "sua.inp").string()}, 3,
       kErroreFile + "quenzar: " + (privata / "sua.inp").string() + ": accesso negato\n"},
      {"cartella del report altrui", {"/OUT=" + (privata / "r.out").string(), inp_}, 3,
       kErroreFile + "quenzar: " + (privata / "r.out").string() + ": accesso negato\n"},
      {"report di un altro membro", {"/OUT=" + (gruppo / "r.out").string(), inp_}, 3,
       kErroreFile + "quenzar: " + (gruppo / "r.out").string() + ": " + base::kFileDiAltroUtente + "\n"},
      {"descrittore di sola lettura", {"/OUT=/dev/stdin", inp_}, 3,
       kErroreFile + "quenzar: /dev/stdin: descrittore non utilizzabile\n"},
      {"errore di lettura", {"/OUT=" + (mia / "m.out").string(), "/proc/self/mem"}, 3,
       kErroreFile + "quenzar: /proc/self/mem: errore di lettura o scrittura sul disco\n"},
      {"file troppo grande", {"--fsize=2000", "/OUT=" + (mia / "g.out").string(), inp_}, 3,
       kErroreFile + "quenzar: " + (mia / "g.out").string() + ": file troppo grande\n"},
#ifndef __SANITIZE_ADDRESS__  // the sanitizers' runtime needs more address space than the run
      {"memoria esaurita", {"--as=67108864", "/OUT=" + (mia / "z.out").string(), "/TEM=" + mia.string(), grande}, 4,
       "quenzar: memoria esaurita\n"},
#endif
      {"errore numerico", {"/OUT=" + (mia / "n.out").string(), "/PROG=GEN", numerico}, 2,
       std::string("quenzar: ") + engine::kErroreNumformat + "\n"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    std::vector<std::string> tutti = {"/usr/bin/setpriv", "--reuid=" + std::to_string(kUtente),
                                      "--regid=" + std::to_string(kGruppo), "--clear-groups"};
    std::vector<std::string> comando = c.comando;
    if (comando.front().starts_with("--")) {
      tutti.push_back(kPrlimit);
      tutti.push_back(comando.front());
      comando.erase(comando.begin());
    }
    tutti.push_back(QUENZAR_BIN);
    tutti.insert(tutti.end(), comando.begin(), comando.end());
    const Uscita u = testsupport::eseguiProcesso(tutti);
    EXPECT_EQ(u.codice, c.codice);
    EXPECT_EQ(u.err, c.err);
  }
  EXPECT_EQ("suo", leggiFile(gruppo / "r.out"));
}

// A process of user `utente` exchanging the names `a` and `b` (renameat2,
// RENAME_EXCHANGE) as fast as it can, until stopped.
class ScambioContinuo {
 public:
  ScambioContinuo(const fs::path& a, const fs::path& b, uid_t utente) : a_(a.string()), b_(b.string()) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(utente, utente, utente) != 0 ||
        ::setresuid(utente, utente, utente) != 0)
      ::_exit(1);
    for (;;) ::renameat2(AT_FDCWD, a_.c_str(), AT_FDCWD, b_.c_str(), RENAME_EXCHANGE);
  }
  ~ScambioContinuo() { ferma(); }
  ScambioContinuo(const ScambioContinuo&) = delete;
  ScambioContinuo& operator=(const ScambioContinuo&) = delete;

  // Whether it is still exchanging.
  bool inCorso() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
  void ferma() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  std::string a_, b_;
  pid_t pid_ = -1;
};

// The report's folder, owned by another user who keeps exchanging it with his
// link to a folder of the user running the program, during hundreds of runs:
// each run writes in the real folder or fails by name, and nothing of the
// victim's folder, a device node of the test's own there included, is ever
// touched.
TEST_F(QuenzarUtenti, UnaCartellaScambiataConUnCollegamentoNonDeviaLaScrittura) {
  const fs::path sua = cartellaDi(kAltro, "sua", 0755);
  const fs::path proj = sua / "proj";
  const fs::path esca = sua / "esca";
  fs::create_directory(proj);
  ASSERT_EQ(0, ::chown(proj.c_str(), kAltro, kAltro));
  ASSERT_EQ(0, ::chmod(proj.c_str(), 0777));
  fileDi(kAltro, proj / "in.inp", leggiFile(inp_));
  for (const uid_t utente : {uid_t{0}, kUtente}) {
    SCOPED_TRACE(utente);
    const fs::path vittima = cartellaDi(utente, "vittima-" + std::to_string(utente));
    fileDi(utente, vittima / "in.out", "della vittima");
    ASSERT_EQ(0, ::mknod((vittima / "nullo").c_str(), S_IFCHR | 0666, makedev(1, 3)));
    ASSERT_EQ(0, ::lchown((vittima / "nullo").c_str(), utente, utente));
    const auto prima = impronta(vittima);
    fileDi(kAltro, proj / "nullo", "suo", 0666);
    collegamentoDi(kAltro, vittima, esca);
    int riusciti = 0;
    {
      const ScambioContinuo scambio(proj, esca, kAltro);
      for (int i = 0; i < 150; ++i) {
        const std::string in = (proj / "in.inp").string();
        const std::string out = "/OUT=" + (proj / "nullo").string();
        const Uscita r = quenzarCome(utente, i % 2 == 0 ? std::vector<std::string>{in}  // report in.out
                                                        : std::vector<std::string>{out, in});
        ASSERT_TRUE(r.codice == 0 || r.codice == 3) << r.codice << " " << r.err;
        riusciti += r.codice == 0 ? 1 : 0;
      }
      EXPECT_TRUE(scambio.inCorso());
    }
    EXPECT_EQ(prima, impronta(vittima)) << riusciti << " of 150 runs wrote their report";
    EXPECT_GT(riusciti, 0);  // the real folder was reached, and written
    // The names as they were, for the next user.
    if (fs::is_symlink(proj)) {
      ASSERT_EQ(0, ::renameat2(AT_FDCWD, proj.c_str(), AT_FDCWD, esca.c_str(), RENAME_EXCHANGE));
    }
    fs::remove(esca);
  }
}

// A report that replaces another user's file with set-id bits keeps its
// permissions, never those bits.
TEST_F(QuenzarUtenti, UnReportSostituitoNonPortaBitSetId) {
  const fs::path rapporti = cartellaDi(0, "rapporti", 0777);
  for (const uid_t utente : {uid_t{0}, kUtente}) {
    SCOPED_TRACE(utente);
    const fs::path out = rapporti / ("r-" + std::to_string(utente) + ".out");
    fileDi(kAltro, out, "precedente", 06777);
    const Uscita r = quenzarCome(utente, {"/OUT=" + out.string(), inp_});
    EXPECT_EQ(r.codice, 0) << r.err;
    struct stat info {};
    ASSERT_EQ(0, ::stat(out.c_str(), &info));
    EXPECT_EQ(0777u, info.st_mode & 07777);
    EXPECT_EQ(utente, info.st_uid);
    EXPECT_NE(leggiFile(out).find("DASKEL"), std::string::npos);
  }
}

// A folder its user may write in and pass through but not list (as cp writes
// there) takes the report, a previous one replaced whole, and nothing else.
TEST_F(QuenzarUtenti, UnaCartellaNonLeggibileRiceveIlReport) {
  const Uscita riferimento = quenzarCome(0, {"/OUT=" + (cartella_ / "riferimento.out").string(), inp_});
  ASSERT_EQ(riferimento.codice, 0) << riferimento.err;
  const std::string atteso = senzaData(leggiFile(cartella_ / "riferimento.out"));
  for (const bool precedente : {false, true}) {
    SCOPED_TRACE(precedente);
    const fs::path cartella = cartellaDi(kUtente, precedente ? "sola-scrittura-p" : "sola-scrittura", 0333);
    const fs::path out = cartella / "r.out";
    if (precedente) fileDi(kUtente, out, "precedente");
    const Uscita r = quenzarCome(kUtente, {"/OUT=" + out.string(), inp_});
    ASSERT_EQ(r.codice, 0) << r.err;
    EXPECT_EQ(senzaData(leggiFile(out)), atteso);
    EXPECT_EQ(impronta(cartella).size(), 1u);  // no temporary left beside it
  }
}

// Root runs in a folder of another user, who, watching it, swaps whatever
// name the run gives its report for a link of theirs to a file of root's:
// the run writes only its own file, and root's file stays as it was.
TEST_F(Quenzar, UnNomeScambiatoNonDeviaLaScrittura) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's folder and links need root to be made";
  const std::string inp = scrivi("portale.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  fs::create_directory(cartella_ / "rapporti");
  scrivi("vittima.txt", "da non toccare");
  const fs::path out = cartella_ / "rapporti" / "r.out";
  scrivi("rapporti/r.out", "precedente");
  ASSERT_EQ(0, ::chown((cartella_ / "rapporti").c_str(), kAltro, kAltro));
  const int osservatore = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(osservatore, 0);
  ASSERT_GE(::inotify_add_watch(osservatore, (cartella_ / "rapporti").c_str(), IN_CREATE | IN_MOVED_TO), 0);
  std::atomic<bool> fine{false};
  std::atomic<int> scambi{0};
  std::thread scambia([&] {
    alignas(inotify_event) char eventi[4096];
    std::set<std::string> presi;
    while (!fine) {
      const ssize_t n = ::read(osservatore, eventi, sizeof eventi);
      for (ssize_t p = 0; p < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(eventi + p);
        p += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        const std::string nome = e->len > 0 ? e->name : "";
        // Each new name once: not its own links, nor the names it moved.
        if (!nome.starts_with("r.out.") || nome.ends_with(".preso") || !presi.insert(nome).second) continue;
        const fs::path nuovo = cartella_ / "rapporti" / nome;
        if (::rename(nuovo.c_str(), (nuovo.string() + ".preso").c_str()) == 0 &&
            ::symlink((cartella_ / "vittima.txt").c_str(), nuovo.c_str()) == 0 &&
            ::lchown(nuovo.c_str(), kAltro, kAltro) == 0)
          ++scambi;
      }
      if (n <= 0) std::this_thread::yield();
    }
  });
  for (int i = 0; i < 40; ++i) {
    // A report in place each time, so that each run gives its report a passing name.
    if (fs::is_symlink(out)) fs::remove(out);
    if (!fs::exists(out)) scrivi("rapporti/r.out", "precedente");
    const Uscita u = quenzar({"/OUT=" + out.string(), inp});
    EXPECT_TRUE(u.codice == 0 || u.codice == 3) << u.err;
  }
  fine = true;
  scambia.join();
  ::close(osservatore);
  EXPECT_EQ("da non toccare", leggiFile(cartella_ / "vittima.txt")) << scambi << " names swapped";
}

// A report name as long as the system allows.
TEST_F(Quenzar, UnNomeDiReportLungoQuantoIlSistemaConsente) {
  const std::string inp = scrivi("portale.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  for (const std::size_t lunghezza : {250u, 255u}) {
    const fs::path out = cartella_ / (std::string(lunghezza - 4, 'r') + ".out");
    const Uscita u = quenzar({"/OUT=" + out.string(), inp});
    EXPECT_EQ(u.codice, 0) << u.err;
    EXPECT_NE(leggiFile(out).find("DASKEL"), std::string::npos);
    fs::remove(out);
  }
  EXPECT_EQ(contenuto(cartella_), std::vector<std::string>{"portale.inp"});
}

}  // namespace
