// The command-line program, run as a child process on files in a temporary folder.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Processo.h"

namespace {

namespace fs = std::filesystem;

using Uscita = testsupport::EsitoProcesso;

std::string leggi(const fs::path& percorso) {
  std::ifstream in(percorso, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Quenzar : public ::testing::Test {
 protected:
  void SetUp() override {
    cartella_ = fs::temp_directory_path() /
                ("brelvox-quenzar-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(cartella_);
    fs::create_directories(cartella_);
  }
  void TearDown() override { fs::remove_all(cartella_); }

  std::string scrivi(const std::string& nome, const std::string& testo) {
    std::ofstream(cartella_ / nome, std::ios::binary) << testo;
    return (cartella_ / nome).string();
  }

  // Runs quenzar with `argomenti`, standard input /dev/null, output captured.
  Uscita quenzar(const std::vector<std::string>& argomenti) {
    std::vector<std::string> tutti = {QUENZAR_BIN};
    tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
    return testsupport::eseguiProcesso(tutti);
  }

  fs::path cartella_;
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
  const struct {
    std::vector<std::string> argomenti;
    std::string riga;
  } casi[] = {
      {{manca}, "quenzar: " + manca + ": No such file or directory\n"},
      {{cartella}, "quenzar: " + cartella + ": Is a directory\n"},
      {{vuoto}, "quenzar: " + vuoto + ": is empty\n"},
      {{"/OUT=" + coda, inp}, "quenzar: " + coda + ": is not a regular file\n"},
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
}

TEST_F(Quenzar, FileSenzaParolaChiaveESenzaProg) {
  const std::string inp = scrivi("telaio.inp", "Telaio\r\n1\r\n");
  const Uscita u = quenzar({inp});
  EXPECT_EQ(u.codice, 3);
  EXPECT_EQ(u.err,
            "Tipologia del file di input non riconosciuta: usare /PROG=GEN, /PROG=RET o "
            "/PROG=SPA\n");
  EXPECT_EQ(u.out, "");
  EXPECT_TRUE(fs::is_regular_file(cartella_ / "telaio.out"));
  EXPECT_EQ(leggi(cartella_ / "telaio.out"), "");
}

TEST_F(Quenzar, ProgrammaSpazialeRegistrato) {
  // Every program type has its driver: a ZOLMIR file runs the space frame,
  // which here meets the end of the data after its first count.
  const std::string inp = scrivi("spaziale.inp", "ZOLMIR,Edificio\r\n1\r\n");
  const std::string out = (cartella_ / "Report.OUT").string();
  const Uscita u = quenzar({"/out=" + out, "/TEM=" + cartella_.string(), inp});
  EXPECT_EQ(u.codice, 1);
  EXPECT_EQ(u.err, "Errore durante la lettura del file dati: Lettura dati impossibile: il File dati è incompleto\n");
  EXPECT_EQ(leggi(out), "intestazione: \"Edificio\"\n");
  // The run's temporary folder is gone with the run.
  EXPECT_EQ(std::distance(fs::directory_iterator(cartella_), fs::directory_iterator()), 2);  // input and report
}

}  // namespace
