// The DASKEL examples run through the command-line program, from their own
// folder with their relative names, against the reviewed reports of
// tests/engine/golden (the date and time of line 1 masked); and the exit code
// of a run that a numerical failure stops.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CartellaProva.h"

// The child gets the test's own environment through this.
extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kEsempi = fs::path(BRELVOX_SOURCE_DIR) / "examples" / "daskel";
const fs::path kGolden = fs::path(BRELVOX_SOURCE_DIR) / "tests" / "engine" / "golden";

// codice stays -1 when the spawn fails or the child does not exit normally.
struct Uscita {
  int codice = -1;
  std::string err;
};

std::string leggi(const fs::path& percorso) {
  // Binary mode keeps CR LF as written; a missing file yields an empty string.
  std::ifstream in(percorso, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> righe(const std::string& testo) {
  std::vector<std::string> r;
  std::istringstream in(testo);
  // This splits on LF only, so a CR ends each line of a CRLF file on both sides of the comparison;
  // a final LF adds no empty line.
  for (std::string riga; std::getline(in, riga);) r.push_back(riga);
  return r;
}

// Runs quenzar in `cartella` with `argomenti`, standard input /dev/null.
Uscita quenzar(const fs::path& cartella, const std::vector<std::string>& argomenti, const fs::path& stderrFile) {
  std::vector<std::string> tutti = {QUENZAR_BIN};
  tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
  std::vector<char*> argv;
  // The pointers point into tutti, which must outlive the posix_spawn call.
  for (std::string& a : tutti) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  // The child changes into cartella, so the input and any relative names it holds resolve there;
  // addchdir_np is a non-standard extension of the C library.
  posix_spawn_file_actions_addchdir_np(&azioni, cartella.c_str());
  posix_spawn_file_actions_addopen(&azioni, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&azioni, 1, "/dev/null", O_WRONLY, 0);
  // Standard error alone is kept, in a truncated file that is read back after the child ends.
  posix_spawn_file_actions_addopen(&azioni, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  Uscita u;
  if (posix_spawn(&pid, argv[0], &azioni, nullptr, argv.data(), environ) == 0) {
    int stato = 0;
    waitpid(pid, &stato, 0);
    if (WIFEXITED(stato)) u.codice = WEXITSTATUS(stato);
  }
  posix_spawn_file_actions_destroy(&azioni);
  u.err = leggi(stderrFile);
  return u;
}

struct Esempio {
  const char* input;
  std::vector<std::string> interruttori;
  const char* golden;
};

TEST(EsempiDaskel, ReportComeIGolden) {
  // Settings must come from the defaults and the switches below only.
  ASSERT_FALSE(fs::exists(fs::path(QUENZAR_BIN).parent_path() / "quenzar.ini"));
  const Esempio esempi[] = {
      {"portale.inp", {"/NOR", "/NDT"}, "daskel_portale.out"},
      {"portale_molle.inp", {"/NOR", "/DT"}, "daskel_portale_molle.out"},
  };
  const std::regex dataOra(R"(data: \d\d/\d\d/\d{4}     ora: \d\d:\d\d)");
  for (const Esempio& e : esempi) {
    testsupport::CartellaProva cartella;
    const fs::path report = cartella / "report.out";
    std::vector<std::string> argomenti = e.interruttori;
    // /OUT puts the report in the scratch folder, while the input is named relative to kEsempi,
    // where the run starts.
    argomenti.push_back("/OUT=" + report.string());
    argomenti.push_back(e.input);
    const Uscita u = quenzar(kEsempi, argomenti, cartella / "stderr.txt");
    ASSERT_EQ(u.codice, 0) << e.input << ": " << u.err;
    EXPECT_EQ(u.err, "") << e.input;

    std::vector<std::string> ottenute = righe(leggi(report));
    const std::vector<std::string> attese = righe(leggi(kGolden / e.golden));
    ASSERT_FALSE(ottenute.empty()) << e.input;
    ASSERT_TRUE(std::regex_search(ottenute[0], dataOra)) << ottenute[0];
    ottenute[0] = std::regex_replace(ottenute[0], dataOra, "data: ##/##/####     ora: ##:##");
    // Lines are compared over the common length first so a difference is reported with its line
    // number, then the counts are compared.
    for (std::size_t i = 0; i < std::min(ottenute.size(), attese.size()); ++i)
      EXPECT_EQ(ottenute[i], attese[i]) << e.golden << " line " << i + 1;
    EXPECT_EQ(ottenute.size(), attese.size()) << e.golden;
  }
}

TEST(EsempiDaskel, MeccanismoUscita2) {
  testsupport::CartellaProva cartella;
  // This is a small input with CR LF endings whose model leaves a zero on the diagonal of KTT, so
  // the solver stops.
  std::ofstream(cartella / "labile.inp", std::ios::binary)
      << "DASKEL,Labile\r\n4,3,1,1\r\n0,0,110\r\n0,3,000\r\n5,3,000\r\n5,0,110\r\n2,3,0\r\nSISTINT\r\n3E4\r\n"
         "R,0.3,0.5\r\nT,1,2,1\r\nP,2,3,1\r\nT,3,4,1\r\n1,0\r\n2,10,0,0\r\n";
  const Uscita u = quenzar(cartella.percorso(), {"labile.inp"}, cartella / "stderr.txt");
  EXPECT_EQ(u.codice, 2);
  EXPECT_EQ(u.err, "Brelvox: ERRORE 6 in TriangK2 - valore 0 nella diagonale principale di KTT\n");
  // With no /OUT the report takes the input's name with .out in the run folder, and it ends with
  // the same error text.
  const std::string report = leggi(cartella / "labile.out");
  EXPECT_TRUE(report.starts_with("Programma: DASKEL 2.0"));
  EXPECT_TRUE(report.ends_with("\nERRORE 6 in TriangK2 - valore 0 nella diagonale principale di KTT\n"));
}

}  // namespace
