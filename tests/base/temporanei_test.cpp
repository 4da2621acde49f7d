// Files without a name, and the names a termination signal removes: only the
// files this process made, only in this process.
#include "base/Temporanei.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/CartellaProva.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CartellaProva;
using testsupport::leggiFile;

void scriviTesto(const fs::path& file, const std::string& testo) { std::ofstream(file, std::ios::binary) << testo; }

std::vector<std::string> contenuto(const fs::path& cartella) {
  std::vector<std::string> nomi;
  for (const auto& voce : fs::directory_iterator(cartella)) nomi.push_back(voce.path().filename().string());
  std::sort(nomi.begin(), nomi.end());
  return nomi;
}

// How a child process running `corpo` ended: its exit status, or 128 + the
// signal that ended it.
int inUnFiglio(const std::function<void()>& corpo) {
  const pid_t figlio = ::fork();
  if (figlio == 0) {
    corpo();
    ::_exit(0);
  }
  int stato = 0;
  ::waitpid(figlio, &stato, 0);
  return WIFSIGNALED(stato) ? 128 + WTERMSIG(stato) : WEXITSTATUS(stato);
}

class SenzaFileAnonimi {
 public:
  explicit SenzaFileAnonimi(bool si) { base::simulaSenzaFileAnonimi(si); }
  ~SenzaFileAnonimi() { base::simulaSenzaFileAnonimi(false); }
};

// Written and read back through its descriptor, it never shows in the folder,
// whether the file system has files without a name or not.
TEST(Temporanei, AFileWithoutANameNeverShowsInTheFolder) {
  for (const bool senzaAnonimi : {false, true}) {
    SCOPED_TRACE(senzaAnonimi ? "nominato e subito tolto" : "senza nome");
    const SenzaFileAnonimi simulazione(senzaAnonimi);
    CartellaProva prova;
    scriviTesto(prova / "vicino.txt", "resta");
    const base::Descrittore cartella(::open(prova.percorso().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    base::Descrittore fd = base::creaFileAnonimo(cartella.fd());
    ASSERT_TRUE(fd.valido()) << std::strerror(errno);
    EXPECT_TRUE(::fcntl(fd.fd(), F_GETFD) & FD_CLOEXEC);
    struct stat info {};
    ASSERT_EQ(0, ::fstat(fd.fd(), &info));
    EXPECT_EQ(0600u, info.st_mode & 07777);
    EXPECT_EQ(0u, info.st_nlink);
    ASSERT_EQ(5, ::write(fd.fd(), "12345", 5));
    char letto[5] = {};
    ASSERT_EQ(5, ::pread(fd.fd(), letto, 5, 0));
    EXPECT_EQ("12345", std::string(letto, 5));
    EXPECT_EQ(contenuto(prova.percorso()), std::vector<std::string>{"vicino.txt"});
  }
  // A folder that cannot hold it: the reason.
  const base::Descrittore nessuna(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  errno = 0;
  EXPECT_FALSE(base::creaFileAnonimo(nessuna.fd()).valido());
  EXPECT_NE(errno, 0);
}

TEST(Temporanei, ARandomNameKeepsItsPrefixAndItsLength) {
  const std::string nome = base::nomeCasuale("edif.out.tmp-", 255);
  ASSERT_EQ(nome.size(), 19u);
  EXPECT_TRUE(nome.starts_with("edif.out.tmp-"));
  for (const char c : nome.substr(13)) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << nome;
  EXPECT_NE(nome, base::nomeCasuale("edif.out.tmp-", 255));
  const std::string lungo = base::nomeCasuale(std::string(250, 'r') + ".tmp-", 255);
  EXPECT_EQ(lungo.size(), 255u);
  EXPECT_TRUE(lungo.starts_with(std::string(249, 'r')));
}

// A termination signal removes the registered name of this process's file,
// then ends the process with the action the signal had before: the handler
// there before runs.
TEST(Temporanei, ASignalRemovesTheNameAndThenActsAsBefore) {
  CartellaProva prova;
  const int esito = inUnFiglio([&] {
    std::signal(SIGTERM, [](int) { ::_exit(42); });
    base::rimuoviTemporaneiAlSegnale();
    const base::Descrittore cartella(::open(prova.percorso().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const base::Descrittore fd(::openat(cartella.fd(), "r.out.tmp-Ab3xY9", O_WRONLY | O_CREAT | O_EXCL, 0600));
    const base::NomeTemporaneo nome(cartella.fd(), "r.out.tmp-Ab3xY9", fd.fd());
    ::raise(SIGTERM);
    ::_exit(1);
  });
  EXPECT_EQ(42, esito);
  EXPECT_EQ(contenuto(prova.percorso()), std::vector<std::string>{});

  // With the default action: the process ends by the signal.
  EXPECT_EQ(128 + SIGHUP, inUnFiglio([&] {
              std::signal(SIGHUP, SIG_DFL);
              base::rimuoviTemporaneiAlSegnale();
              ::raise(SIGHUP);
            }));
}

// Only the very file made goes: a name that now names another file stays,
// and a forked child's signal removes nothing of its parent's.
TEST(Temporanei, ASignalRemovesNothingThatIsNotThisProcesssOwn) {
  CartellaProva prova;
  EXPECT_EQ(128 + SIGTERM, inUnFiglio([&] {
              base::rimuoviTemporaneiAlSegnale();
              const base::Descrittore cartella(::open(prova.percorso().c_str(), O_RDONLY | O_DIRECTORY));
              const base::Descrittore fd(::openat(cartella.fd(), "scambiato", O_WRONLY | O_CREAT | O_EXCL, 0600));
              const base::NomeTemporaneo nome(cartella.fd(), "scambiato", fd.fd());
              // Another file takes the name meanwhile.
              fs::rename(prova / "scambiato", prova / "spostato");
              scriviTesto(prova / "scambiato", "di un altro");
              ::raise(SIGTERM);
            }));
  EXPECT_EQ("di un altro", leggiFile(prova / "scambiato"));
  EXPECT_TRUE(fs::exists(prova / "spostato"));

  EXPECT_EQ(0, inUnFiglio([&] {
              base::rimuoviTemporaneiAlSegnale();
              const base::Descrittore cartella(::open(prova.percorso().c_str(), O_RDONLY | O_DIRECTORY));
              const base::Descrittore fd(::openat(cartella.fd(), "del.padre", O_WRONLY | O_CREAT | O_EXCL, 0600));
              const base::NomeTemporaneo nome(cartella.fd(), "del.padre", fd.fd());
              const int figlio = inUnFiglio([] { ::raise(SIGTERM); });
              const bool resta = fs::exists(prova / "del.padre");
              ::_exit(figlio == 128 + SIGTERM && resta ? 0 : 1);
            }));
}

// Held back, a termination signal waits for the end of the span, then acts.
TEST(Temporanei, SignalsHeldBackActAtTheEndOfTheSpan) {
  EXPECT_EQ(128 + SIGTERM, inUnFiglio([] {
              std::signal(SIGTERM, SIG_DFL);
              {
                const base::SegnaliTrattenuti trattenuti;
                ::raise(SIGTERM);
                sigset_t attesi;
                ::sigpending(&attesi);
                if (!::sigismember(&attesi, SIGTERM)) ::_exit(3);
              }
              ::_exit(4);
            }));
}

}  // namespace
