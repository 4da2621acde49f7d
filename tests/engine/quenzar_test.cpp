// The command-line program, run as a child process on files in a temporary folder.
#include <signal.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CartellaProva.h"
#include "support/DatiGenerati.h"
#include "support/Processo.h"

namespace {

namespace fs = std::filesystem;

using Uscita = testsupport::EsitoProcesso;

using testsupport::leggiFile;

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

  std::vector<std::string> contenuto(const fs::path& cartella) const {
    std::vector<std::string> nomi;
    for (const auto& voce : fs::directory_iterator(cartella)) nomi.push_back(voce.path().filename().string());
    std::sort(nomi.begin(), nomi.end());
    return nomi;
  }

  static constexpr const char* kPrlimit = "/usr/bin/prlimit";

  testsupport::CartellaProva prova_;
  const fs::path cartella_ = prova_.percorso();
};

TEST_F(Quenzar, AiutoEVersione) {
  const Uscita aiuto = quenzar({"--help"});
  EXPECT_EQ(aiuto.codice, 0);
  EXPECT_TRUE(aiuto.out.starts_with("uso: quenzar [switches] [input-file]\n"));
  for (const char* s : {"/PROG=GEN|RET|SPA", "/INP=", "/OUT=", "/TEM=", "/S=CQC", "/NDT", "-h, --help"}) {
    EXPECT_NE(aiuto.out.find(s), std::string::npos) << s;
  }
  const Uscita breve = quenzar({"-h"});
  EXPECT_EQ(breve.codice, 0);
  EXPECT_EQ(breve.out, aiuto.out);
  EXPECT_EQ(breve.err, "");
  const Uscita versione = quenzar({"--version"});
  EXPECT_EQ(versione.codice, 0);
  EXPECT_EQ(versione.out, "quenzar 1.0.0\n");
}

TEST_F(Quenzar, UsoErrato) {
  const std::string a = scrivi("a.inp", "DASKEL,A\r\n");
  const std::string b = scrivi("b.inp", "DASKEL,B\r\n");
  for (const std::vector<std::string>& argomenti :
       {std::vector<std::string>{}, {"/OR"}, {a, b}, {"/INP=" + a, a, b}}) {
    const Uscita u = quenzar(argomenti);
    EXPECT_EQ(u.codice, 3);
    EXPECT_EQ(u.err, "uso: quenzar [switches] [input-file]\n");
    EXPECT_EQ(u.out, "");
  }
}

TEST_F(Quenzar, SwitchSconosciuto) {
  const std::string inp = scrivi("a.inp", "DASKEL,A\r\n");
  for (const char* sconosciuto : {"/xyz", "--verbose", "-v"}) {
    SCOPED_TRACE(sconosciuto);
    const Uscita u = quenzar({sconosciuto, "/OR", inp});
    EXPECT_EQ(u.codice, 3);
    EXPECT_EQ(u.err, std::string("quenzar: opzione sconosciuta: ") + sconosciuto +
                         "\nuso: quenzar [switches] [input-file]\n");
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
  const struct {
    std::vector<std::string> argomenti;
    std::string riga;
  } casi[] = {
      {{manca}, "quenzar: " + manca + ": No such file or directory\n"},
      {{cartella}, "quenzar: " + cartella + ": Is a directory\n"},
      {{vuoto}, "quenzar: " + vuoto + ": is empty\n"},
      {{"/OUT=" + coda, inp}, "quenzar: " + coda + ": is not a regular file\n"},
      {{"/OUT=" + sospeso, inp}, "quenzar: " + sospeso + ": No such file or directory\n"},
      {{"/OUT=" + versoCoda, inp}, "quenzar: " + versoCoda + ": is not a regular file\n"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.riga);
    const Uscita u = quenzar(c.argomenti);
    EXPECT_FALSE(u.scaduto);
    EXPECT_EQ(u.codice, 3);
    EXPECT_EQ(u.err,
              "Errore nell'aperture dei files: Attenzione si è verificato un errore nell'accesso o "
              "nella lettura dei files di input o di output: impossibile effettuare il calcolo\n" +
                  c.riga);
    EXPECT_EQ(u.out, "");
  }
  // Nothing was made: no report, nothing where the dangling link points.
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"cartella", "coda.out", "edif.inp", "sospeso.out",
                                                            "versocoda.out", "vuoto.inp"}));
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

const std::string kErroreFile =
    "Errore nell'aperture dei files: Attenzione si è verificato un errore nell'accesso o nella lettura dei "
    "files di input o di output: impossibile effettuare il calcolo\n";

// A report that the file-size limit cuts short is not put in place: the
// previous one stays whole, the report and the reason are named, exit 3.
TEST_F(Quenzar, ReportInteroSottoUnLimiteDiDimensione) {
  if (!fs::exists(kPrlimit)) GTEST_SKIP() << "prlimit non disponibile";
  const std::string inp = scrivi("portale.inp", leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "examples/daskel/portale.inp"));
  const std::string out = (cartella_ / "portale.out").string();
  // Without a previous report, none is left.
  const Uscita prima = quenzar({inp}, 2000);
  EXPECT_EQ(prima.codice, 3);
  EXPECT_EQ(prima.err, kErroreFile + "quenzar: " + out + ": File too large\n");
  EXPECT_EQ(contenuto(cartella_), std::vector<std::string>{"portale.inp"});

  ASSERT_EQ(quenzar({inp}).codice, 0);
  const std::string precedente = leggiFile(out);
  ASSERT_GT(precedente.size(), 4000u);
  const Uscita u = quenzar({inp}, 2000);
  EXPECT_EQ(u.codice, 3);
  EXPECT_EQ(u.err, kErroreFile + "quenzar: " + out + ": File too large\n");
  EXPECT_EQ(u.out, "");
  EXPECT_EQ(leggiFile(out), precedente);
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"portale.inp", "portale.out"}));
}

// A space-frame temporary file that the limit cuts short ends the run the
// same way, naming that file; the run's folder goes, the report stays.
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
  EXPECT_TRUE(u.err.starts_with(kErroreFile + "quenzar: " + (cartella_ / "tem" / "quenzar-").string())) << u.err;
  EXPECT_TRUE(u.err.ends_with("/MATRSPA.TMP: File too large\n")) << u.err;
  EXPECT_EQ(leggiFile(out), precedente);
  EXPECT_TRUE(fs::is_empty(cartella_ / "tem"));
}

TEST_F(Quenzar, FileSenzaParolaChiaveESenzaProg) {
  const std::string inp = scrivi("telaio.inp", "Telaio\r\n1\r\n");
  const Uscita u = quenzar({inp});
  EXPECT_EQ(u.codice, 3);
  EXPECT_EQ(u.err,
            "Tipologia del file di input non riconosciuta: usare /PROG=GEN, /PROG=RET o "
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
  EXPECT_EQ(u.err, "Errore durante la lettura del file dati: Lettura dati impossibile: il File dati è incompleto\n");
  EXPECT_EQ(leggiFile(out), "intestazione: \"Edificio\"\n");
  // The run's temporary folder is gone with the run.
  EXPECT_EQ(std::distance(fs::directory_iterator(cartella_), fs::directory_iterator()), 2);  // input and report
}

// The names in `cartella` that are not in `prima`.
std::vector<std::string> nuovi(const std::vector<std::string>& cartella, const std::vector<std::string>& prima) {
  std::vector<std::string> n;
  for (const std::string& nome : cartella) {
    if (std::find(prima.begin(), prima.end(), nome) == prima.end()) n.push_back(nome);
  }
  return n;
}

// Whether a run writing `report` is well on: a temporary of the report not in
// `giaLi` holds more than the first buffer, and, with `tem`, a run's folder
// not in `giaLi` holds files. Each is registered for removal before it is
// seen so.
bool calcoloAvviato(const fs::path& report, const fs::path& tem = {}, const std::vector<std::string>& giaLi = {}) {
  std::error_code ec;
  bool scritto = false;
  for (const std::string& nome : nuovi(testsupport::temporaneiDi(report), giaLi)) {
    const std::uintmax_t dimensione = fs::file_size(report.parent_path() / nome, ec);
    scritto = scritto || (!ec && dimensione > 0);
  }
  if (tem.empty() || !scritto) return scritto;
  for (const auto& voce : fs::directory_iterator(tem, ec)) {
    const std::string nome = voce.path().filename().string();
    if (nuovi({nome}, giaLi).size() == 1 && !fs::is_empty(voce.path(), ec)) return true;
  }
  return false;
}

// SIGINT, SIGTERM or SIGHUP in the middle of a long run: the report's
// temporary and the run's folder go, the previous report stays whole, and the
// program ends as the signal ends a program.
TEST_F(Quenzar, UnSegnaleFermaIlCalcoloSenzaLasciareFile) {
  const std::string plovet = scrivi("maglia.inp", testsupport::magliaPlovet(800, 30, false));
  const std::string zolmir = scrivi("telai.inp", testsupport::telaiZolmir(8, 600));
  fs::create_directory(cartella_ / "tem");
  const std::string tem = "/TEM=" + (cartella_ / "tem").string();
  for (const std::string& inp : {plovet, zolmir}) {
    for (const int segnale : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(inp + " " + strsignal(segnale));
      const fs::path out = fs::path(inp).replace_extension(".out");
      scrivi(out.filename(), "rapporto precedente");
      testsupport::ProcessoInCorso run({QUENZAR_BIN, tem, inp});
      const fs::path cartellaRun = inp == zolmir ? cartella_ / "tem" : fs::path();
      ASSERT_TRUE(testsupport::entroBreve([&] { return calcoloAvviato(out, cartellaRun) || !run.inCorso(); }));
      ASSERT_TRUE(run.inCorso()) << run.err();
      ASSERT_EQ(0, ::kill(run.pid(), segnale));
      const Uscita u = run.attendi(std::chrono::seconds(60));
      EXPECT_FALSE(u.scaduto);
      EXPECT_EQ(segnale, u.segnale);
      EXPECT_EQ("rapporto precedente", leggiFile(out));
      EXPECT_EQ(testsupport::temporaneiDi(out), std::vector<std::string>{});
      EXPECT_TRUE(fs::is_empty(cartella_ / "tem"));
    }
  }
}

// A run killed outright leaves its report's temporary and its folder behind;
// the next run removes them, but not what a run still going holds.
TEST_F(Quenzar, QuelloCheLasciaUnCalcoloUccisoLoRimuoveIlSeguente) {
  const std::string grande = scrivi("telai.inp", testsupport::telaiZolmir(8, 600));
  const std::string piccolo = scrivi("piccolo.inp", testsupport::telaiZolmir(4, 12));
  const fs::path tem = cartella_ / "tem";
  fs::create_directory(tem);
  const fs::path out = cartella_ / "edificio.out";
  const std::vector<std::string> grandeSuOut = {QUENZAR_BIN, "/TEM=" + tem.string(), "/OUT=" + out.string(), grande};
  {
    testsupport::ProcessoInCorso ucciso(grandeSuOut);
    ASSERT_TRUE(testsupport::entroBreve([&] { return calcoloAvviato(out, tem) || !ucciso.inCorso(); }));
    ASSERT_TRUE(ucciso.inCorso()) << ucciso.err();
    EXPECT_EQ(SIGKILL, ucciso.termina(SIGKILL).segnale);
  }
  std::vector<std::string> resti = contenuto(tem);
  ASSERT_EQ(1u, resti.size());
  const std::vector<std::string> restiDelReport = testsupport::temporaneiDi(out);
  ASSERT_EQ(1u, restiDelReport.size());
  resti.push_back(restiDelReport.front());

  // Another run of the same report in the same folder, still going.
  testsupport::ProcessoInCorso vivo(grandeSuOut);
  ASSERT_TRUE(testsupport::entroBreve([&] { return calcoloAvviato(out, tem, resti) || !vivo.inCorso(); }));
  ASSERT_TRUE(vivo.inCorso()) << vivo.err();
  const std::vector<std::string> suoi = nuovi(contenuto(tem), resti);
  const std::vector<std::string> suoiDelReport = nuovi(testsupport::temporaneiDi(out), resti);

  const Uscita u = quenzar({"/TEM=" + tem.string(), "/OUT=" + out.string(), piccolo});
  EXPECT_EQ(u.codice, 0) << u.err;
  EXPECT_EQ(contenuto(tem), suoi);
  EXPECT_EQ(testsupport::temporaneiDi(out), suoiDelReport);
  const std::string report = leggiFile(out);
  EXPECT_NE(report.find("ZOLMIR"), std::string::npos);

  ASSERT_TRUE(vivo.inCorso());
  ASSERT_EQ(0, ::kill(vivo.pid(), SIGTERM));
  EXPECT_EQ(SIGTERM, vivo.attendi(std::chrono::seconds(60)).segnale);
  EXPECT_TRUE(fs::is_empty(tem));
  EXPECT_EQ(testsupport::temporaneiDi(out), std::vector<std::string>{});
  EXPECT_EQ(leggiFile(out), report);
}

}  // namespace
