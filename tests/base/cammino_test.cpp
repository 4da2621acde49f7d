// The walk of a path, one component at a time from a folder descriptor.
#include "base/Cammino.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "base/DescrittoriEreditati.h"
#include "base/NomiUtenti.h"
#include "support/CartellaProva.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CartellaProva;

void scriviTesto(const fs::path& file, const std::string& testo) { std::ofstream(file, std::ios::binary) << testo; }

bool stessoFile(const base::Cammino& cammino, const fs::path& file) {
  struct stat info {};
  return cammino.esiste() && ::stat(file.c_str(), &info) == 0 && info.st_dev == cammino.info.st_dev &&
         info.st_ino == cammino.info.st_ino;
}

// ".." is the parent of the folder the walk reached, not of the text before
// it; the end of the walk names what stands there, or nothing.
TEST(Cammino, EndsWhereTheFoldersReachedLead) {
  CartellaProva cartella;
  fs::create_directories(cartella / "dati" / "sotto");
  scriviTesto(cartella / "dati" / "x", "dati");
  scriviTesto(cartella / "x", "accanto al collegamento");
  fs::create_symlink("dati/sotto", cartella / "scorciatoia");
  fs::create_symlink("manca", cartella / "sospeso");
  fs::create_symlink("anello", cartella / "anello");

  // Links to a folder as one writes them by hand: with a last '/', or "." or "/" itself.
  fs::create_symlink("dati/", cartella / "barra");
  fs::create_symlink("./", cartella / "qui");
  fs::create_symlink("/", cartella / "radice");

  base::Cammino cammino;
  for (const fs::path& x : {cartella / "scorciatoia" / ".." / "x", cartella / "barra" / "x",
                            cartella / "qui" / "dati" / "x",
                            cartella / "radice" / cartella.percorso().relative_path() / "dati" / "x"}) {
    ASSERT_FALSE(base::cammina(x, cammino)) << x;
    EXPECT_EQ("x", cammino.nome) << x;
    EXPECT_TRUE(stessoFile(cammino, cartella / "dati" / "x")) << x;
  }

  ASSERT_FALSE(base::cammina(cartella / "dati" / "nuovo.out", cammino));
  EXPECT_EQ("nuovo.out", cammino.nome);
  EXPECT_FALSE(cammino.esiste());

  for (const fs::path& stessa : {cartella / "dati/", cartella / "dati" / ".", cartella / "dati" / "sotto" / "..",
                              cartella / "barra"}) {
    ASSERT_FALSE(base::cammina(stessa, cammino)) << stessa;
    EXPECT_EQ(".", cammino.nome);
    EXPECT_TRUE(stessoFile(cammino, cartella / "dati")) << stessa;
  }

  // A link at the path's own name that leads nowhere is said so, with its text.
  const struct {
    fs::path percorso;
    const char* motivo;
    std::optional<std::string> interrotto;
  } rifiutati[] = {
      {cartella / "sospeso", "file o cartella inesistente", "manca"},
      {cartella / "anello", "troppi collegamenti simbolici in sequenza", "anello"},
      {cartella / "sospeso" / "x", "file o cartella inesistente", std::nullopt},
      {cartella / "manca" / "x", "file o cartella inesistente", std::nullopt},
      {cartella / "x" / "y", "non è una cartella", std::nullopt},
      {"", "file o cartella inesistente", std::nullopt},
  };
  for (const auto& r : rifiutati) {
    const auto errore = base::cammina(r.percorso, cammino);
    ASSERT_TRUE(errore) << r.percorso;
    EXPECT_EQ(r.percorso, errore->file);
    EXPECT_EQ(r.motivo, errore->motivo);
    EXPECT_EQ(r.interrotto, errore->collegamentoInterrotto) << r.percorso;
  }
}

// Another user's link, a folder's as much as the last one's, is never
// followed, whoever owns the folder that holds it and whatever its mode (the
// system's rule for sticky folders lets their owner's links be followed);
// root's links and the user's own are followed anywhere. A refusal names the
// link and its owner, and a folder others may write that is not the user's.
TEST(Cammino, AnotherUsersLinkIsNeverFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root to be made";
  constexpr uid_t kAltro = 65534;
  const std::string altro = base::nomeUtente(kAltro);
  const std::string rifiuto = "collegamento simbolico dell'utente " + altro + ", non seguito";
  CartellaProva cartella;
  fs::create_directories(cartella / "privata" / "x");
  scriviTesto(cartella / "privata" / "r.out", "della vittima");
  const struct {
    const char* nome;
    mode_t modo;
    uid_t proprietarioCartella;
    uid_t proprietarioCollegamento;
    std::string motivo;  // "" when followed
  } casi[] = {
      // The tests' user is root: a folder of root's is the user's own, whose mode is the user's to mind.
      {"condivisa", 01777, 0, kAltro, rifiuto},
      {"sua", 01777, kAltro, kAltro, rifiuto + " (la cartella è di " + altro + " e altri utenti possono scrivervi)"},
      {"gruppo", 02775, kAltro, kAltro, rifiuto + " (la cartella è di " + altro + " e altri utenti possono scrivervi)"},
      {"comune", 01777, 0, 0, ""},
      {"aperta", 0777, 0, kAltro, rifiuto},
      {"propria", 0755, kAltro, kAltro, rifiuto},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const fs::path pubblica = cartella / c.nome;
    fs::create_directory(pubblica);
    ASSERT_EQ(0, ::chown(pubblica.c_str(), c.proprietarioCartella, c.proprietarioCartella));
    ASSERT_EQ(0, ::chmod(pubblica.c_str(), c.modo));
    fs::create_symlink(cartella / "privata", pubblica / "proj");
    ASSERT_EQ(0, ::lchown((pubblica / "proj").c_str(), c.proprietarioCollegamento, c.proprietarioCollegamento));
    for (const fs::path& percorso : {pubblica / "proj" / "r.out", pubblica / "proj" / "x" / ".." / "r.out",
                                     pubblica / "proj" / ".." / "privata" / "r.out"}) {
      base::Cammino cammino;
      const auto errore = base::cammina(percorso, cammino);
      if (c.motivo.empty()) {
        EXPECT_FALSE(errore) << percorso;
        EXPECT_TRUE(stessoFile(cammino, cartella / "privata" / "r.out")) << percorso;
      } else {
        ASSERT_TRUE(errore) << percorso;
        EXPECT_EQ(pubblica / "proj", errore->file);
        EXPECT_EQ(c.motivo, errore->motivo);
        EXPECT_EQ(EACCES, errore->numero);
      }
    }
  }
}

// A path that reaches a descriptor of this process names it, by whatever
// spelling, when the process was started with it; one it opened afterwards,
// or a number since given to another file, is no such path.
TEST(Cammino, ADescriptorPathNamesOnlyADescriptorTheProcessStartedWith) {
  CartellaProva cartella;
  scriviTesto(cartella / "log.txt", "");
  const base::Descrittore log(::open((cartella / "log.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  base::Descrittore riusato(::open((cartella / "log.txt").c_str(), O_RDONLY | O_CLOEXEC));
  base::registraDescrittoriEreditati();
  const std::string n = std::to_string(log.fd());
  const std::string pid = std::to_string(::getpid());
  const std::string tid = std::to_string(::gettid());
  // Another thread of this process, which shares its descriptors, under its own /proc/<tid>.
  std::promise<pid_t> numeroThread;
  std::promise<void> fine;
  std::thread thread([&] {
    numeroThread.set_value(::gettid());
    fine.get_future().wait();
  });
  const std::string secondo = std::to_string(numeroThread.get_future().get());
  fs::create_symlink("/proc/self/fd/" + n, cartella / "verso.out");
  for (const std::string& percorso :
       {"/dev/fd/" + n, "/proc/self/fd/" + n, "/proc/thread-self/fd/" + n, "/proc/" + pid + "/fd/" + n,
        "/proc/" + pid + "/task/" + tid + "/fd/" + n, "/proc/self/task/" + tid + "/fd/" + n,
        "/proc/self/../self/fd/" + n, (cartella / "verso.out").string(), "/proc/" + secondo + "/fd/" + n,
        "/proc/" + secondo + "/task/" + tid + "/fd/" + n, "/proc/self/task/" + secondo + "/fd/" + n}) {
    base::Cammino cammino;
    EXPECT_FALSE(base::cammina(percorso, cammino)) << percorso;
    EXPECT_EQ(log.fd(), cammino.ereditato) << percorso;
  }
  fine.set_value();
  thread.join();

  // Another process's descriptors are not this one's, though it holds the same file at the same number.
  int tubo[2];
  ASSERT_EQ(0, ::pipe2(tubo, O_CLOEXEC));
  const pid_t figlio = ::fork();
  if (figlio == 0) {
    ::close(tubo[1]);
    char c;
    // Waits for the parent to close its end; what the read returns does not matter.
    [[maybe_unused]] const ssize_t letti = ::read(tubo[0], &c, 1);
    ::_exit(0);
  }
  ::close(tubo[0]);
  {
    base::Cammino cammino;
    EXPECT_FALSE(base::cammina("/proc/" + std::to_string(figlio) + "/fd/" + n, cammino));
    EXPECT_EQ(-1, cammino.ereditato);
  }
  ::close(tubo[1]);
  ASSERT_EQ(figlio, ::waitpid(figlio, nullptr, 0));

  // Opened after the record; a recorded number given to another file.
  const base::Descrittore dopo(::open((cartella / "log.txt").c_str(), O_WRONLY | O_CLOEXEC));
  const int numero = riusato.fd();
  riusato.chiudi();
  const base::Descrittore altro(::open(cartella.percorso().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_EQ(numero, altro.fd());
  for (const int fd : {dopo.fd(), altro.fd(), 9999}) {
    const std::string percorso = "/proc/self/fd/" + std::to_string(fd);
    base::Cammino cammino;
    const auto errore = base::cammina(percorso, cammino);
    ASSERT_TRUE(errore) << percorso;
    EXPECT_EQ("descrittore non utilizzabile", errore->motivo);
  }
}

}  // namespace
