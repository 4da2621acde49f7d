// The database, the files SQLite keeps beside it and the lock are the files
// the walk of their paths reached: a name changed afterwards, by anyone who
// may write the folder, leads none of them elsewhere.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "app/db/AppPaths.h"
#include "app/db/Database.h"
#include "app/db/FolderLock.h"
#include "base/Descrittore.h"
#include "base/DescrittoriEreditati.h"
#include "base/NomiUtenti.h"
#include "base/SostituzioneFile.h"
#include "support/CartellaProva.h"
#include "support/db/FailureOf.h"
#include "support/db/FileBytes.h"
#include "support/db/JobBuilder.h"

namespace {

namespace fs = std::filesystem;
using db::Reason;
using testsupport::CartellaProva;
using testsupport::failureOf;
using testsupport::jobCount;

constexpr uid_t kUtente = 61000;  // an ordinary user, the victim of the swaps
constexpr uid_t kAltro = 65534;   // another user, who makes them

// Each entry of a folder with its inode, size and time of change: anything
// made, written or replaced in it shows.
std::map<std::string, std::string> impronta(const fs::path& cartella) {
  std::map<std::string, std::string> voci;
  for (const auto& voce : fs::directory_iterator(cartella)) {
    struct stat info {};
    ::lstat(voce.path().c_str(), &info);
    voci[voce.path().filename().string()] = std::to_string(info.st_ino) + " " + std::to_string(info.st_size) + " " +
                                            std::to_string(info.st_ctim.tv_sec) + "." +
                                            std::to_string(info.st_ctim.tv_nsec);
  }
  return voci;
}

// A child process of user `utente` running `lavoro`; its exit status.
pid_t comeUtente(uid_t utente, const std::function<int()>& lavoro) {
  const pid_t figlio = ::fork();
  if (figlio != 0) return figlio;
  if (::setgroups(0, nullptr) != 0 || ::setresgid(utente, utente, utente) != 0 ||
      ::setresuid(utente, utente, utente) != 0)
    ::_exit(100);
  ::_exit(lavoro());
}

int attendi(pid_t figlio) {
  int stato = 0;
  while (::waitpid(figlio, &stato, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
}

// Another user, in a data folder open to everyone (0777, not sticky), keeps
// putting at Dati.db, its journal and brelvox.lock links of theirs to a file
// that is not there and to an empty file in the victim's private folder, and
// taking them away, while the victim, root or an ordinary user, holds the
// folder and opens the database some hundred times: no open creates, opens
// or writes anything in the private folder (the walk refuses the links, and
// SQLite opens nothing by a name changed after it).
TEST(WalkedFiles, LinksSwappedInAtTheDatabasesNamesNeverLeadOutOfTheFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's links need root to be made";
  for (const uid_t vittima : {uid_t{0}, kUtente}) {
    SCOPED_TRACE(vittima);
    CartellaProva folder;
    ASSERT_EQ(0, ::chmod(folder.percorso().c_str(), 0755));
    const fs::path condivisa = folder / "condivisa";
    const fs::path privata = folder / "privata";
    fs::create_directory(condivisa);
    fs::create_directory(privata);
    ASSERT_EQ(0, ::chmod(condivisa.c_str(), 0777));
    std::ofstream(privata / "vuoto").close();
    ASSERT_EQ(0, ::chown(privata.c_str(), vittima, vittima));
    ASSERT_EQ(0, ::chown((privata / "vuoto").c_str(), vittima, vittima));
    ASSERT_EQ(0, ::chmod(privata.c_str(), 0700));
    const auto prima = impronta(privata);

    const pid_t scambi = comeUtente(kAltro, [&] {
      const fs::path bersagli[] = {privata / "nuovo.db", privata / "vuoto"};
      const char* nomi[] = {"Dati.db", "Dati.db-journal", "brelvox.lock"};
      const fs::path appoggio = condivisa / ".scambio";
      for (unsigned giro = 0;; ++giro) {
        for (const char* nome : nomi) {
          ::unlink(appoggio.c_str());
          if (::symlink(bersagli[giro % 2].c_str(), appoggio.c_str()) == 0)
            ::rename(appoggio.c_str(), (condivisa / nome).c_str());
        }
        // Now there, now not: the opens meet the names both ways, and in between.
        std::this_thread::sleep_for(std::chrono::microseconds(giro % 200));
        for (const char* nome : nomi) ::unlink((condivisa / nome).c_str());
        std::this_thread::sleep_for(std::chrono::microseconds(giro % 3000));
      }
      return 0;
    });
    ASSERT_GT(scambi, 0);
    const pid_t aperture = comeUtente(vittima, [&] {
      const db::AppPaths paths(condivisa);
      int oltre = 0;  // opens that got past the walk, to SQLite
      for (int i = 0; i < 300; ++i) {
        const db::FolderLockAttempt lock = db::FolderLock::acquire(paths);
        const db::Status status = failureOf([&] { db::Database::open(paths.database()); });
        if (status.systemError != EACCES) ++oltre;
      }
      return oltre > 0 ? 0 : 1;
    });
    const int esito = attendi(aperture);
    ::kill(scambi, SIGKILL);
    attendi(scambi);
    EXPECT_EQ(0, esito) << "the opens ran, some of them past the walk";
    EXPECT_EQ(prima, impronta(privata));
  }
}

// SQLite is given a short name of the file in the walked folder, so the
// folder's own path may be of any length the system takes: a data folder of
// more than 1,000 bytes holds its lock and a database that keeps its job.
TEST(WalkedFiles, ADataFolderOfAThousandBytesOpens) {
  CartellaProva folder;
  fs::path dati = folder.percorso();
  while (dati.native().size() < 1000) dati /= std::string(100, 'c');
  const db::AppPaths paths(dati);
  const db::FolderLockAttempt lock = db::FolderLock::acquire(paths);
  ASSERT_TRUE(std::holds_alternative<db::FolderLock>(lock));
  EXPECT_TRUE(std::get<db::FolderLock>(lock).holds());
  testsupport::JobBuilder(*db::Database::open(paths.database())).name("Scuola").storeys(1).grid(1, 1).build();
  EXPECT_EQ(1, jobCount(*db::Database::open(paths.database())));
  EXPECT_TRUE(fs::is_regular_file(dati / "Dati.db"));
}

// The descriptor this process holds on `file`; -1 when none.
int descrittoreDi(const fs::path& file) {
  struct stat cercato {};
  if (::stat(file.c_str(), &cercato) != 0) return -1;
  for (int fd = 0; fd < 1024; ++fd) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && base::stessoFile(info, cercato)) return fd;
  }
  return -1;
}

// The highest descriptor open, with every free one below it taken (on
// /dev/null, by `tappi`): only those above it are left.
int piuAlto(std::vector<base::Descrittore>& tappi) {
  int alto = 0;
  for (int fd = 0; fd < 1024; ++fd)
    if (::fcntl(fd, F_GETFD) >= 0) alto = fd;
  for (int fd = 0; fd < alto; ++fd)
    if (::fcntl(fd, F_GETFD) < 0) tappi.emplace_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  return alto;
}

// /proc/self/fd/N of the database's own descriptor, with the descriptors
// nearly all taken (a few, then one more each time), is refused every time:
// a question /proc could not answer for want of a descriptor never lets the
// path be taken for an ordinary link, so the database is neither read nor
// replaced.
TEST(WalkedFiles, TheDatabasesOwnDescriptorIsRefusedWhenDescriptorsRunShort) {
  base::registraDescrittoriEreditati();  // what the program's main does first
  CartellaProva folder;
  const fs::path file = folder / "Dati.db";
  const std::unique_ptr<db::Database> database = db::Database::open(file);
  testsupport::JobBuilder(*database).name("Scuola").storeys(1).grid(1, 1).build();
  const std::string bytes = testsupport::fileBytes(file);
  const int fd = descrittoreDi(file);
  ASSERT_GE(fd, 0);
  const std::string percorso = "/proc/self/fd/" + std::to_string(fd);
  rlimit limite{};
  ASSERT_EQ(0, ::getrlimit(RLIMIT_NOFILE, &limite));
  std::vector<base::Descrittore> tappi;
  const int alto = piuAlto(tappi);
  for (int liberi = 0; liberi <= 12; ++liberi) {
    SCOPED_TRACE(liberi);
    rlimit stretto = limite;
    stretto.rlim_cur = rlim_t(alto + 1 + liberi);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &stretto));
    const std::optional<base::ErroreFile> scritto = base::sostituisciFile(percorso, "rapporto\n");
    std::string letto;
    base::ErroreFile errore;
    const bool lettoBene = base::leggiFileRegolare(percorso, letto, errore);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &limite));
    EXPECT_TRUE(scritto);
    EXPECT_FALSE(lettoBene);
  }
  EXPECT_TRUE(bytes == testsupport::fileBytes(file)) << "the database was written over";
  EXPECT_EQ(1, jobCount(*database));
}

// A writer of a FIFO waiting in its open, as a program waiting for a reader:
// the open of any reader (or of anyone for reading and writing) lets it go.
class ScrittoreInAttesa {
 public:
  explicit ScrittoreInAttesa(const fs::path& fifo) : fifo_(fifo) {
    EXPECT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    scrittore_ = std::thread([this] {
      const int fd = ::open(fifo_.c_str(), O_WRONLY);
      lasciato_ = true;
      if (fd >= 0) ::close(fd);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // into its open
  }
  ~ScrittoreInAttesa() {
    // Let go by this test's own opens, the FIFO stays.
    while (!lasciato_) {
      const int fd = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (fd >= 0) ::close(fd);
    }
    scrittore_.join();
  }
  ScrittoreInAttesa(const ScrittoreInAttesa&) = delete;
  ScrittoreInAttesa& operator=(const ScrittoreInAttesa&) = delete;

  // Whether an open of the FIFO let it go, given the time to show.
  bool lasciato() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return lasciato_;
  }

 private:
  fs::path fifo_;
  std::atomic<bool> lasciato_{false};
  std::thread scrittore_;
};

// A FIFO at the lock's, the database's or the journal's name is known for
// what it is before anything opens it: the start is refused naming it, and a
// writer waiting on it is never let go.
TEST(WalkedFiles, AFifoAtALockDatabaseOrJournalNameIsNeverOpened) {
  const struct {
    const char* nome;
    bool database;  // a database with a job stands beside it
  } casi[] = {{"brelvox.lock", false}, {"Dati.db", false}, {"Dati.db-journal", true}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    CartellaProva folder;
    const db::AppPaths paths(folder.percorso());
    if (c.database)
      testsupport::JobBuilder(*db::Database::open(paths.database())).name("Scuola").storeys(1).grid(1, 1).build();
    ScrittoreInAttesa scrittore(folder / c.nome);
    const db::FolderLockAttempt lock = db::FolderLock::acquire(paths);
    const db::Status status = failureOf([&] { db::Database::open(paths.database()); });
    if (std::string(c.nome) == "brelvox.lock") {
      ASSERT_TRUE(std::holds_alternative<db::LockRefusal>(lock));
      EXPECT_EQ("il file non è un file regolare", std::get<db::LockRefusal>(lock).reason);
    } else {
      EXPECT_EQ(int(Reason::NotARegularFile), int(status.reason)) << status.message;
      EXPECT_EQ((folder / c.nome).string(), status.file);
    }
    EXPECT_FALSE(scrittore.lasciato());
  }
}

// Another user's link at Dati.db, in a data folder others may write, is
// refused as every link of someone else's, whether it leads to a file or
// to nothing: naming the link and its owner, and nothing made where it
// leads.
TEST(WalkedFiles, AnotherUsersLinkAtTheDatabaseIsRefusedNamingItsOwnerDanglingOrNot) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's links need root to be made";
  for (const char* bersaglio : {"altrove.db", "manca/nuovo.db"}) {
    SCOPED_TRACE(bersaglio);
    CartellaProva folder;
    std::ofstream(folder / "altrove.db").close();
    const fs::path file = folder / "Dati.db";
    fs::create_symlink(folder / bersaglio, file);
    ASSERT_EQ(0, ::lchown(file.c_str(), kAltro, kAltro));
    const db::Status status = failureOf([&] { db::Database::open(file); });
    EXPECT_EQ(int(Reason::AccessDenied), int(status.reason)) << status.message;
    EXPECT_EQ(EACCES, status.systemError);
    EXPECT_EQ(file.string(), status.file);
    const std::string rifiuto = "collegamento simbolico dell'utente " + base::nomeUtente(kAltro) + ", non seguito";
    EXPECT_EQ(file.string() + ": " + rifiuto, status.message);
    EXPECT_EQ(rifiuto, db::reasonText(status));
    EXPECT_EQ("", testsupport::fileBytes(folder / "altrove.db"));
    EXPECT_FALSE(fs::exists(folder / "manca"));
  }
}

// A database named through a descriptor the program was started with
// (/dev/fd/N, or Dati.db a link to /proc/self/fd/N) is refused by that
// reason, its file and folder left as they were: a descriptor gives no
// folder for the journal and the stamp.
TEST(WalkedFiles, ADatabaseNamedByAnInheritedDescriptorIsRefusedAsSuch) {
  CartellaProva elsewhere;
  const fs::path held = elsewhere / "Dati.db";
  testsupport::JobBuilder(*db::Database::open(held)).name("Scuola").build();
  fs::remove(db::verifiedStampPath(held));
  const std::string bytes = testsupport::fileBytes(held);
  const int fd = ::open(held.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  base::registraDescrittoriEreditati();  // as if the program had been started with it
  CartellaProva folder;
  const db::AppPaths paths(folder.percorso());
  fs::create_symlink("/proc/self/fd/" + std::to_string(fd), paths.database());
  for (const fs::path& named : {fs::path("/dev/fd/" + std::to_string(fd)), paths.database()}) {
    SCOPED_TRACE(named);
    const db::Status refused = failureOf([&] { db::Database::open(named); });
    EXPECT_EQ(Reason::OpenDescriptor, refused.reason) << refused.message;
    EXPECT_EQ(named.string(), refused.file);
    EXPECT_EQ("il database non può essere un descrittore aperto: indicare la cartella dei dati",
              db::reasonText(refused));
  }
  ::close(fd);
  base::registraDescrittoriEreditati();
  EXPECT_TRUE(bytes == testsupport::fileBytes(held));
  EXPECT_EQ(std::vector<std::string>{"Dati.db"}, testsupport::contenuto(elsewhere.percorso()));
  EXPECT_EQ(std::vector<std::string>{"Dati.db"}, testsupport::contenuto(folder.percorso()));
}

}  // namespace
