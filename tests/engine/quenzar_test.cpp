// The command-line program, run as a child process on files in a temporary folder.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CartellaProva.h"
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
  std::string dati = "ZOLMIR,Quattro telai\n4,12,2\nR,0,0,X\nR,0,5,X\nR,0,0,Y\nR,5,0,Y\nSISTINT\n3E4\nR,0.6,0.6\nR,0.3,0.6\n";
  for (int t = 0; t < 4; ++t) {
    dati += "4,12,0\n1,2,3,4\n3.2,3.2,3.2,3.2,3.2,3.2,3.2,3.2,3.2,3.2,3.2,3.2\n5,5,5\n";
    for (int p = 0; p < 12; ++p) dati += "2,2,2\n";
    for (int p = 0; p < 12; ++p) dati += "1,1,1,1\n";
    dati += "1,2,3,4,5,6,7,8,9,10,11,12\n";
  }
  dati += "1,0\n";
  for (int k = 12; k >= 1; --k) dati += "2.5,2.5," + std::to_string(10 * k) + ",0,0\n";
  const std::string inp = scrivi("telai.inp", dati);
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

}  // namespace
