// The command-line program under resource limits, as a child process: counts
// that the data cannot describe cost no memory, a report that reaches the
// file-size limit is a failed write, and memory that runs out is said as such.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/shell/Calcolo.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "support/CartellaProva.h"
#include "support/DatiGenerati.h"
#include "support/EsempiGolden.h"

namespace {

namespace fs = std::filesystem;
using enginetest::leggiFile;
using enginetest::righeTesto;

struct Limite {
  int risorsa;
  rlim_t valore;
};

struct Uscita {
  int codice = -1;  // exit status, -1 when killed by a signal
  int segnale = 0;  // the signal that killed it
  std::string err;
};

// Runs quenzar in `cartella` with `argomenti` under `limiti`; standard output
// goes nowhere, standard error into the folder.
Uscita quenzarConLimiti(const fs::path& cartella, std::vector<std::string> argomenti, const std::vector<Limite>& limiti) {
  argomenti.insert(argomenti.begin(), QUENZAR_BIN);
  std::vector<char*> argv;
  for (std::string& a : argomenti) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string err = (cartella / "stderr.txt").string();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    for (const Limite& l : limiti) {
      const rlimit r{l.valore, l.valore};
      if (setrlimit(l.risorsa, &r) != 0) _exit(126);
    }
    const int nulla = open("/dev/null", O_RDWR);
    const int errore = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (nulla < 0 || errore < 0 || chdir(cartella.c_str()) != 0) _exit(126);
    dup2(nulla, 0);
    dup2(nulla, 1);
    dup2(errore, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Uscita u;
  int stato = 0;
  if (pid > 0 && waitpid(pid, &stato, 0) == pid) {
    if (WIFEXITED(stato)) u.codice = WEXITSTATUS(stato);
    if (WIFSIGNALED(stato)) u.segnale = WTERMSIG(stato);
  }
  u.err = leggiFile(err);
  return u;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kConAddressSanitizer = true;  // its shadow memory needs far more address space
#else
constexpr bool kConAddressSanitizer = false;
#endif

constexpr rlim_t kSpazioIndirizzi = 512u << 20;

TEST(Limiti, ConteggiCheIDatiNonDescrivonoFinisconoConLaFineDeiDati) {
  if (kConAddressSanitizer) GTEST_SKIP() << "address-space limit under AddressSanitizer";
  const std::string sezioni = "SISTINT\n30000\nR,0.3,0.5\n";
  const struct {
    const char* nome;
    std::string dati;
    const char* ultimaRiga;  // of the report, the log of the records read
  } casi[] = {
      {"maglia di 10000 x 10000", "PLOVET,T\n10000,10000,1,0\n", "numero di tipi di sezione: 1"},
      {"telaio a maglia di 10000 x 10000 nell'insieme spaziale",
       "ZOLMIR,T\n1,1,1\nR,0,0,X\n" + sezioni + "10000,10000,0\n", "numero di piani: 10000"},
      {"100000 impalcati", "ZOLMIR,T\n1,100000,1\nR,0,0,X\n" + sezioni,
       "numero di nodi del graticcio di travi di fondazione "},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    testsupport::CartellaProva cartella;
    std::ofstream(cartella / "dati.inp", std::ios::binary) << c.dati;
    const Uscita u = quenzarConLimiti(cartella.percorso(), {"/TEM=" + cartella.percorso().string(), "dati.inp"},
                                      {{RLIMIT_AS, kSpazioIndirizzi}});
    EXPECT_EQ(u.codice, 1) << u.err;
    EXPECT_NE(u.err.find(std::string("quenzar: errore durante la lettura del file dati: ") + engine::kDatiIncompleti),
              std::string::npos)
        << u.err;
    const std::vector<std::string> report = righeTesto(leggiFile(cartella / "dati.out"));
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.back(), c.ultimaRiga);
  }
}

TEST(Limiti, GraticcioDichiaratoGrandeStessoReport) {
  // The grid example declaring 10000 nodes where its frames use 4: the blocks
  // follow the nodes used, and the report is the reviewed one but for the
  // line of the declared count.
  if (kConAddressSanitizer) GTEST_SKIP() << "address-space limit under AddressSanitizer";
  std::string dati = leggiFile(enginetest::cartellaEsempi("zolmir") / "graticcio.inp");
  const std::size_t conteggi = dati.find("\n4,2,2,4\n");
  ASSERT_NE(conteggi, std::string::npos);
  dati.replace(conteggi, 9, "\n4,2,2,10000\n");
  testsupport::CartellaProva cartella;
  std::ofstream(cartella / "graticcio.inp", std::ios::binary) << dati;
  const Uscita u = quenzarConLimiti(cartella.percorso(),
                                    {"/NOR", "/RIG", "/S=SRSS", "/DE", "/NDT", "/TEM=" + cartella.percorso().string(),
                                     "graticcio.inp"},
                                    {{RLIMIT_AS, kSpazioIndirizzi}});
  ASSERT_EQ(u.codice, 0) << u.err;

  std::vector<std::string> attese = righeTesto(
      leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "tests" / "engine" / "spaceframe" / "golden" / "zolmir_graticcio.out"));
  std::vector<std::string> ottenute = righeTesto(leggiFile(cartella / "graticcio.out"));
  ASSERT_EQ(ottenute.size(), attese.size());
  ottenute[0] = attese[0];  // date and time
  ASSERT_EQ(attese[17], "E' presente un graticcio di travi di fondazione che consta di 4 nodi");
  attese[17] = "E' presente un graticcio di travi di fondazione che consta di 10000 nodi";
  for (std::size_t i = 0; i < attese.size(); ++i) EXPECT_EQ(ottenute[i], attese[i]) << "riga " << i + 1;
}

TEST(Limiti, NodiComuniAssentiRifiutatiSenzaIlLoroBlocco) {
  // 8,000 shared-node records (some 128 KB) naming nodes no frame has: the
  // first frame that should hold one refuses it, and no block of 8,000 x
  // 8,000 (some 500 MB) is made first, under an address space of 100 MB.
  if (kConAddressSanitizer) GTEST_SKIP() << "address-space limit under AddressSanitizer";
  std::string dati = leggiFile(enginetest::cartellaEsempi("zolmir") / "pilastro_su_trave.inp");
  for (const auto& [vecchio, nuovo] : {std::pair<std::string, std::string>{"\n6,3,2,0,1\n", "\n6,3,2,0,8000\n"},
                                       {"\n2,2,5,5,5\n", ""}}) {
    const std::size_t dove = dati.find(vecchio);
    ASSERT_NE(dove, std::string::npos) << vecchio;
    std::string sostituto = nuovo;
    if (sostituto.empty()) {
      for (int s = 1; s <= 8000; ++s)
        sostituto += "\n2,1," + std::to_string(100 + s) + ",2," + std::to_string(100 + s);
      sostituto += "\n";
    }
    dati.replace(dove, vecchio.size(), sostituto);
  }
  testsupport::CartellaProva cartella;
  std::ofstream(cartella / "assenti.inp", std::ios::binary) << dati;
  const Uscita u = quenzarConLimiti(cartella.percorso(),
                                    {"/DE", "/TEM=" + cartella.percorso().string(), "assenti.inp"},
                                    {{RLIMIT_AS, 100u << 20}});
  EXPECT_EQ(u.codice, 1) << u.err;
  EXPECT_NE(u.err.find("Esecuzione interrotta: nodo  101 del telaio  1 (nodo comune  1) inesistente"),
            std::string::npos)
      << u.err;
}

TEST(Limiti, NodiComuniOltreIlLimiteDiMemoriaRifiutatiPrimaDelFattore) {
  // A grid of 25 x 25 columns of 15 storeys with /NC: its sparse system,
  // with the work buffer the BLAS maps at its first call, does not fit in an
  // address space of 150 or 200 MB, though the run up to it does; it is
  // refused by name before the factorization, the report being the log of
  // the records read, as for any refusal, and no temporary left. The processor-time limit ends as a
  // failure a run that would otherwise never end. Under a generous limit the
  // same job gives the same report as without one.
  if (kConAddressSanitizer) GTEST_SKIP() << "address-space limit under AddressSanitizer";
  const std::string dati = testsupport::grigliaZolmir(25, 15);
  struct Esito {
    Uscita uscita;
    std::vector<std::string> report;  // its first line, the date and time, left out
  };
  const auto esegui = [&](const std::vector<Limite>& limiti) {
    testsupport::CartellaProva cartella;
    fs::create_directory(cartella / "tmp");
    std::ofstream(cartella / "griglia.inp", std::ios::binary) << dati;
    Esito e;
    e.uscita = quenzarConLimiti(cartella.percorso(),
                                {"/DE", "/NC", "/TEM=" + (cartella / "tmp").string(), "griglia.inp"}, limiti);
    e.report = righeTesto(leggiFile(cartella / "griglia.out"));
    if (!e.report.empty()) e.report.erase(e.report.begin());
    EXPECT_TRUE(testsupport::temporaneiDi(cartella / "griglia.out").empty());
    EXPECT_TRUE(fs::is_empty(cartella / "tmp"));
    return e;
  };
  constexpr rlim_t kSecondi = 30;
  const Esito libero = esegui({{RLIMIT_CPU, kSecondi}});
  ASSERT_EQ(libero.uscita.codice, 0) << "signal " << libero.uscita.segnale << "\n" << libero.uscita.err;

  for (const rlim_t kb : {150000u, 200000u}) {
    SCOPED_TRACE("address space of " + std::to_string(kb) + " KB");
    const Esito e = esegui({{RLIMIT_AS, kb * 1024}, {RLIMIT_CPU, kSecondi}});
    EXPECT_EQ(e.uscita.codice, 1) << "signal " << e.uscita.segnale << "\n" << e.uscita.err;
    EXPECT_NE(e.uscita.err.find("Esecuzione interrotta: i 9375 nodi comuni a piu' telai richiedono "),
              std::string::npos)
        << e.uscita.err;
    EXPECT_NE(e.uscita.err.find(" MB di memoria, oltre il limite di memoria posto al programma"), std::string::npos)
        << e.uscita.err;
    // The log of the records read ends with the last frame's traverses.
    ASSERT_FALSE(e.report.empty());
    EXPECT_EQ(e.report.back(), "traverso 15 appartenente all'impalcato 15");
  }

  const Esito ampio = esegui({{RLIMIT_AS, rlim_t{2} << 30}, {RLIMIT_CPU, kSecondi}});
  ASSERT_EQ(ampio.uscita.codice, 0) << "signal " << ampio.uscita.segnale << "\n" << ampio.uscita.err;
  EXPECT_TRUE(ampio.report == libero.report);
}

TEST(Limiti, ReportOltreIlLimiteDeiFileErroreDiScrittura) {
  // The space-frame example writes a report of some 24 KB; its temporary
  // files stay under 8 KB each.
  testsupport::CartellaProva cartella;
  fs::create_directory(cartella / "tmp");
  fs::copy_file(enginetest::cartellaEsempi("zolmir") / "quattro_telai.inp", cartella / "quattro_telai.inp");
  const Uscita u = quenzarConLimiti(cartella.percorso(),
                                    {"/TEM=" + (cartella / "tmp").string(), "quattro_telai.inp"},
                                    {{RLIMIT_FSIZE, 8192}});
  EXPECT_EQ(u.codice, 3) << u.err;
  EXPECT_NE(u.err.find("quenzar: errore nell'aperture dei files: " + std::string(engine::kTestoErroreFile)),
            std::string::npos)
      << u.err;
  EXPECT_TRUE(fs::is_empty(cartella / "tmp"));
  // No report, not even a part of one or its temporary.
  EXPECT_FALSE(fs::exists(cartella / "quattro_telai.out"));
  EXPECT_TRUE(testsupport::temporaneiDi(cartella / "quattro_telai.out").empty());
}

TEST(Limiti, MemoriaEsauritaLasciaIlReportPrecedente) {
  // A space frame of 8 frames of 600 storeys needs well over 64 MiB; the
  // previous report, long and not a report of this input, must come through
  // untouched, and no partial report or temporary may be left.
  if (kConAddressSanitizer) GTEST_SKIP() << "address-space limit under AddressSanitizer";
  testsupport::CartellaProva cartella;
  fs::create_directory(cartella / "tmp");
  std::ofstream(cartella / "telai.inp", std::ios::binary) << testsupport::telaiZolmir(8, 600);
  std::string precedente;
  for (int i = 0; i < 20000; ++i) precedente += "riga " + std::to_string(i) + " del report precedente\r\n";
  std::ofstream(cartella / "telai.out", std::ios::binary) << precedente;
  const Uscita u = quenzarConLimiti(cartella.percorso(), {"/TEM=" + (cartella / "tmp").string(), "telai.inp"},
                                    {{RLIMIT_AS, 64u << 20}});
  EXPECT_EQ(u.codice, 4) << u.err;
  EXPECT_EQ(u.err, std::string("quenzar: ") + engine::kMemoriaEsaurita + "\n");
  const std::string dopo = leggiFile(cartella / "telai.out");
  EXPECT_TRUE(dopo == precedente) << "report of " << dopo.size() << " bytes in place of the previous one of "
                                  << precedente.size();
  EXPECT_TRUE(testsupport::temporaneiDi(cartella / "telai.out").empty());
  EXPECT_TRUE(fs::is_empty(cartella / "tmp"));
}

}  // namespace
