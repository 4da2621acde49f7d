// Files replaced whole: through a file without a name where the file system
// has them, else through a temporary of their own; never anything the writer
// did not make.
#include "base/SostituzioneFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/DescrittoriEreditati.h"
#include "base/FileSenzaNome.h"
#include "base/NomiUtenti.h"
#include "support/CartellaProva.h"
#include "support/SenzaPrivilegi.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CartellaProva;
using testsupport::leggiFile;
using testsupport::contenuto;
using testsupport::scriviTesto;

mode_t permessi(const fs::path& file) {
  struct stat info {};
  ::stat(file.c_str(), &info);
  return info.st_mode & 07777;
}

// Each case runs on a file system with files without a name, and as on one
// without (a temporary of its own beside the file).
class SostituzioneFile : public ::testing::TestWithParam<bool> {
 protected:
  SostituzioneFile() { base::simulaSenzaFileAnonimi(GetParam()); }
  ~SostituzioneFile() override { base::simulaSenzaFileAnonimi(false); }

  CartellaProva cartella;
};

INSTANTIATE_TEST_SUITE_P(Modi, SostituzioneFile, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ConTemporaneo" : "SenzaNome"; });

TEST_P(SostituzioneFile, ReplacesTheWholeFileAndLeavesNothingElse) {
  const fs::path file = cartella / "edif.inp";
  scriviTesto(file, "vecchio contenuto, più lungo del nuovo\n");
  ::chmod(file.c_str(), 0640);
  // The user's own files beside it, whatever their names, a temporary's form without its mark included.
  scriviTesto(cartella / "edif.inp.tmp-backup", "copia dell'utente");
  scriviTesto(cartella / ".brelvox-tmp-Ab3xY9", "altra copia");

  EXPECT_FALSE(base::sostituisciFile(file, "nuovo\n"));
  EXPECT_EQ("nuovo\n", leggiFile(file));
  EXPECT_EQ(0640u, permessi(file));  // the replaced file's permissions are kept
  EXPECT_EQ(contenuto(cartella.percorso()),
            (std::vector<std::string>{".brelvox-tmp-Ab3xY9", "edif.inp", "edif.inp.tmp-backup"}));
  EXPECT_EQ("copia dell'utente", leggiFile(cartella / "edif.inp.tmp-backup"));

  const fs::path nuovo = cartella / "nuovo.out";
  EXPECT_FALSE(base::sostituisciFile(nuovo, "x", 0600));
  EXPECT_EQ(0600u, permessi(nuovo));
  // A new file is open to nobody but its owner in a folder of the user's
  // (a group's folder is tried as members, in test_db).
  const mode_t maschera = ::umask(0);
  EXPECT_FALSE(base::sostituisciFile(cartella / "predefinito.out", "x"));
  ::umask(maschera);
  EXPECT_EQ(0600u, permessi(cartella / "predefinito.out"));

  // The permissions, never a set-id or sticky bit, pass to the new file.
  for (const auto& [prima, dopo] : {std::pair<mode_t, mode_t>{06777, 0777}, {01640, 0640}}) {
    ASSERT_EQ(0, ::chmod(file.c_str(), prima));
    EXPECT_FALSE(base::sostituisciFile(file, "nuovo\n"));
    EXPECT_EQ(dopo, permessi(file));
  }
  EXPECT_FALSE(base::sostituisciFile(file, "nuovo\n", 06755));
  EXPECT_EQ(0755u, permessi(file));
}

// Until confirmed, the file replaced keeps its content, and a writer that
// gives up (or two writers of one file) leave only what was there.
TEST_P(SostituzioneFile, TheOldFileStaysUntilConfirmedAndWritersDoNotMeet) {
  const fs::path file = cartella / "edif.out";
  scriviTesto(file, "rapporto precedente\n");
  {
    base::FileSostitutivo abbandonato(file);
    abbandonato.scrivi("a metà");
    EXPECT_FALSE(abbandonato.completa());
  }
  EXPECT_EQ("rapporto precedente\n", leggiFile(file));
  EXPECT_EQ(contenuto(cartella.percorso()), std::vector<std::string>{"edif.out"});

  base::FileSostitutivo primo(file);
  base::FileSostitutivo secondo(file);
  ASSERT_TRUE(primo.valido() && secondo.valido());
  primo.scrivi("primo\n");
  secondo.scrivi("secondo\n");
  EXPECT_FALSE(primo.completa());
  EXPECT_EQ("rapporto precedente\n", leggiFile(file));
  EXPECT_FALSE(primo.conferma());
  EXPECT_EQ("primo\n", leggiFile(file));
  EXPECT_FALSE(secondo.conferma());
  EXPECT_FALSE(secondo.conferma());  // the first outcome again
  EXPECT_EQ("secondo\n", leggiFile(file));
  EXPECT_EQ(contenuto(cartella.percorso()), std::vector<std::string>{"edif.out"});
}

// Through the user's own links the link's final target is replaced; the
// links stay links, and nothing beside the target is touched.
TEST_P(SostituzioneFile, ALinkStaysALinkAndItsTargetIsReplaced) {
  fs::create_directory(cartella / "dati");
  const fs::path bersaglio = cartella / "dati" / "edif.out";
  scriviTesto(bersaglio, "precedente\n");
  scriviTesto(cartella / "dati" / "edif.out.tmp-Morto1", "dell'utente");
  fs::create_symlink("dati/edif.out", cartella / "primo.out");
  fs::create_symlink("primo.out", cartella / "secondo.out");
  EXPECT_FALSE(base::sostituisciFile(cartella / "secondo.out", "nuovo\n"));
  EXPECT_EQ("nuovo\n", leggiFile(bersaglio));
  EXPECT_EQ("primo.out", fs::read_symlink(cartella / "secondo.out"));
  EXPECT_EQ("dati/edif.out", fs::read_symlink(cartella / "primo.out"));
  EXPECT_EQ(contenuto(cartella / "dati"), (std::vector<std::string>{"edif.out", "edif.out.tmp-Morto1"}));

  // A dangling link and a loop: refused, nothing created.
  fs::create_symlink("manca.txt", cartella / "sospeso.out");
  fs::create_symlink("anello.out", cartella / "anello.out");
  const struct {
    const char* nome;
    const char* motivo;
  } rifiutati[] = {{"sospeso.out", "file o cartella inesistente"}, {"anello.out", "troppi collegamenti simbolici in sequenza"}};
  for (const auto& r : rifiutati) {
    const auto errore = base::sostituisciFile(cartella / r.nome, "x");
    ASSERT_TRUE(errore) << r.nome;
    EXPECT_EQ(cartella / r.nome, errore->file);
    EXPECT_EQ(r.motivo, errore->motivo);
    EXPECT_TRUE(fs::is_symlink(cartella / r.nome));
  }
  EXPECT_FALSE(fs::exists(cartella / "manca.txt"));
}

// Another user's link is never followed, not even in a sticky folder of that
// user's own, where the system's rule lets its owner's links be followed:
// refused naming the link, its owner and a folder others may write, and its
// target stays as it was.
TEST_P(SostituzioneFile, AnotherUsersLinkIsNeverFollowedWhoeverOwnsTheFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root to be made";
  constexpr uid_t kAltro = 65534;
  const std::string altro = base::nomeUtente(kAltro);
  scriviTesto(cartella / "mio.txt", "del programma");
  const struct {
    const char* sotto;
    uid_t proprietario;
    std::string cartellaDetta;
  } casi[] = {
      {"condivisa", 0, ""},  // root's, the tests' user's own
      {"sua", kAltro, " (la cartella è di " + altro + " e altri utenti possono scrivervi)"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.sotto);
    fs::create_directory(cartella / c.sotto);
    ASSERT_EQ(0, ::chmod((cartella / c.sotto).c_str(), 01777));
    ASSERT_EQ(0, ::chown((cartella / c.sotto).c_str(), c.proprietario, c.proprietario));
    const fs::path link = cartella / c.sotto / "r.out";
    fs::create_symlink(cartella / "mio.txt", link);
    ASSERT_EQ(0, ::lchown(link.c_str(), kAltro, kAltro));
    const auto errore = base::sostituisciFile(link, "rapporto");
    ASSERT_TRUE(errore);
    EXPECT_EQ(link, errore->file);
    EXPECT_EQ("collegamento simbolico dell'utente " + altro + ", non seguito" + c.cartellaDetta, errore->motivo);
    EXPECT_EQ("del programma", leggiFile(cartella / "mio.txt"));
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

// Another user's file in a folder open to all: replaced only when its
// modes let the user write it, never taken for its name alone.
TEST_P(SostituzioneFile, AnotherUsersFileIsReplacedOnlyWhereItMayBeWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's files need root to be made";
  constexpr uid_t kUtente = 61000;
  constexpr uid_t kAltro = 65534;
  ASSERT_EQ(0, ::chmod(cartella.percorso().c_str(), 0777));
  for (const mode_t modo : {mode_t{0644}, mode_t{0666}}) {
    SCOPED_TRACE(modo);
    const fs::path file = cartella / "edif.out";
    scriviTesto(file, "suo");
    ASSERT_EQ(0, ::chmod(file.c_str(), modo));
    ASSERT_EQ(0, ::chown(file.c_str(), kAltro, kAltro));
    const auto esito = testsupport::eseguiComeUtente(kUtente, [&] {
      const auto errore = base::sostituisciFile(file, "rapporto");
      if (modo == 0644) {
        ASSERT_TRUE(errore);
        EXPECT_EQ(file, errore->file);
        EXPECT_EQ("accesso negato", errore->motivo);
      } else {
        EXPECT_FALSE(errore);
      }
    });
    EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
    EXPECT_EQ(modo == 0644 ? "suo" : "rapporto", leggiFile(file));
    EXPECT_EQ(contenuto(cartella.percorso()), std::vector<std::string>{"edif.out"});
    fs::remove(file);
  }
}

// A path that names an open descriptor is written through it as it stands:
// appended to a file open for appending (the same file), sent down a pipe.
TEST_P(SostituzioneFile, APathThatNamesADescriptorIsWrittenThroughIt) {
  const fs::path log = cartella / "log.txt";
  scriviTesto(log, "righe precedenti\n");
  const base::Descrittore aggiunta(::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  int tubo[2];
  ASSERT_EQ(0, ::pipe2(tubo, O_CLOEXEC));
  const base::Descrittore lettura(tubo[0]);
  base::Descrittore scrittura(tubo[1]);
  const base::Descrittore solaLettura(::open(log.c_str(), O_RDONLY | O_CLOEXEC));
  base::registraDescrittoriEreditati();  // as if the program had been started with them
  struct stat prima {};
  ::stat(log.c_str(), &prima);
  fs::create_symlink("/proc/self/fd/" + std::to_string(aggiunta.fd()), cartella / "verso.out");
  for (const fs::path& percorso : {fs::path("/dev/fd/" + std::to_string(aggiunta.fd())), cartella / "verso.out"}) {
    EXPECT_FALSE(base::sostituisciFile(percorso, "rapporto\n")) << percorso;
  }
  struct stat dopo {};
  ::stat(log.c_str(), &dopo);
  EXPECT_EQ(prima.st_ino, dopo.st_ino);
  EXPECT_EQ("righe precedenti\nrapporto\nrapporto\n", leggiFile(log));

  EXPECT_FALSE(base::sostituisciFile("/proc/self/fd/" + std::to_string(scrittura.fd()), "nel tubo"));
  scrittura.chiudi();
  std::string ricevuto;
  ASSERT_TRUE(base::leggiTutto(lettura.fd(), ricevuto));
  EXPECT_EQ("nel tubo", ricevuto);

  // A descriptor open only for reading, not open, or opened by the program itself: refused.
  const base::Descrittore proprio(::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  for (const std::string& percorso : {"/dev/fd/" + std::to_string(solaLettura.fd()), std::string("/dev/fd/999"),
                                      "/dev/fd/" + std::to_string(proprio.fd())}) {
    const auto errore = base::sostituisciFile(percorso, "x");
    ASSERT_TRUE(errore) << percorso;
    EXPECT_EQ("descrittore non utilizzabile", errore->motivo);
  }
  EXPECT_EQ("righe precedenti\nrapporto\nrapporto\n", leggiFile(log));
}

TEST_P(SostituzioneFile, AFailureNamesTheFileAndTheReason) {
  const auto senzaCartella = base::sostituisciFile(cartella / "manca" / "edif.inp", "x");
  ASSERT_TRUE(senzaCartella);
  EXPECT_EQ(cartella / "manca" / "edif.inp", senzaCartella->file);
  EXPECT_EQ("file o cartella inesistente", senzaCartella->motivo);

  // A folder in the destination's place: refused at once, left as it was.
  fs::create_directory(cartella / "edif.inp");
  scriviTesto(cartella / "edif.inp" / "dentro", "x");
  const auto errore = base::sostituisciFile(cartella / "edif.inp", "x");
  ASSERT_TRUE(errore);
  EXPECT_EQ(cartella / "edif.inp", errore->file);
  EXPECT_EQ("è una cartella", errore->motivo);
  EXPECT_EQ(contenuto(cartella.percorso()), std::vector<std::string>{"edif.inp"});
  EXPECT_EQ("x", leggiFile(cartella / "edif.inp" / "dentro"));

  // A FIFO or a device in its place, there or at the end of the user's own
  // link: never opened, never waited on, never replaced.
  ASSERT_EQ(0, ::mkfifo((cartella / "coda").c_str(), 0600));
  std::vector<fs::path> nodi = {cartella / "coda"};
  if (::geteuid() == 0) {
    ASSERT_EQ(0, ::mknod((cartella / "nullo").c_str(), S_IFCHR | 0666, makedev(1, 3)));
    nodi.push_back(cartella / "nullo");
  }
  for (const fs::path& nodo : nodi) {
    fs::create_symlink(nodo.filename(), nodo.string() + ".out");
    for (const fs::path& percorso : {nodo, fs::path(nodo.string() + ".out")}) {
      const auto rifiutato = base::sostituisciFile(percorso, "rapporto");
      ASSERT_TRUE(rifiutato) << percorso;
      EXPECT_EQ(percorso, rifiutato->file);
      EXPECT_EQ("non è un file regolare", rifiutato->motivo);
    }
    EXPECT_EQ(nodo.filename() == "coda" ? fs::file_type::fifo : fs::file_type::character,
              fs::symlink_status(nodo).type());
  }
}

TEST_P(SostituzioneFile, AWriteBeyondTheFileSizeLimitKeepsTheOldFile) {
  const fs::path file = cartella / "edif.out";
  scriviTesto(file, "rapporto precedente\n");
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit vecchio{};
  ::getrlimit(RLIMIT_FSIZE, &vecchio);
  rlimit limite = vecchio;
  limite.rlim_cur = 4096;
  ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limite));
  const auto errore = base::sostituisciFile(file, std::string(100000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &vecchio);
  std::signal(SIGXFSZ, SIG_DFL);

  ASSERT_TRUE(errore);
  EXPECT_EQ(file, errore->file);
  EXPECT_EQ("file troppo grande", errore->motivo);
  EXPECT_EQ("rapporto precedente\n", leggiFile(file));
  EXPECT_EQ(contenuto(cartella.percorso()), std::vector<std::string>{"edif.out"});
}

// A name as long as the system allows: replaced, and made new, like any other.
TEST_P(SostituzioneFile, ANameAsLongAsTheSystemAllowsWorks) {
  for (const std::size_t lunghezza : {245u, 250u, 255u}) {
    const fs::path file = cartella / (std::string(lunghezza - 4, 'r') + ".out");
    EXPECT_FALSE(base::sostituisciFile(file, "primo")) << lunghezza;
    EXPECT_FALSE(base::sostituisciFile(file, "secondo")) << lunghezza;
    EXPECT_EQ("secondo", leggiFile(file));
    fs::remove(file);
  }
  EXPECT_TRUE(fs::is_empty(cartella.percorso()));
}

// A new file only: an existing name, a dangling link included, is left as it
// is and its target never made.
TEST_P(SostituzioneFile, ANewFileIsNeverWrittenOverAnything) {
  EXPECT_FALSE(base::creaFileNuovo(cartella / "lista.pdf", "pdf"));
  EXPECT_EQ("pdf", leggiFile(cartella / "lista.pdf"));
  fs::create_symlink("altrove.pdf", cartella / "lista-2.pdf");
  for (const char* nome : {"lista.pdf", "lista-2.pdf"}) {
    const auto errore = base::creaFileNuovo(cartella / nome, "altro");
    ASSERT_TRUE(errore) << nome;
    EXPECT_EQ("il file esiste già", errore->motivo);
    EXPECT_EQ(EEXIST, errore->numero);
  }
  EXPECT_EQ("pdf", leggiFile(cartella / "lista.pdf"));
  EXPECT_FALSE(fs::exists(cartella / "altrove.pdf"));
  EXPECT_EQ(contenuto(cartella.percorso()), (std::vector<std::string>{"lista-2.pdf", "lista.pdf"}));
}

// The temporary's name taken over by the folder's owner (a link to another
// file, while the writer writes): the writer writes its own descriptor, puts
// nothing of the other's in place, and the link's target is untouched.
TEST(SostituzioneFileConTemporaneo, ATemporarySwappedForALinkRedirectsNothing) {
  base::simulaSenzaFileAnonimi(true);
  CartellaProva cartella;
  scriviTesto(cartella / "vittima.txt", "da non toccare");
  scriviTesto(cartella / "r.out", "precedente");
  {
    base::FileSostitutivo file(cartella / "r.out");
    ASSERT_TRUE(file.valido());
    std::string temporaneo;
    for (const std::string& nome : contenuto(cartella.percorso())) {
      if (base::eNomeTemporaneo(nome)) temporaneo = nome;
    }
    ASSERT_FALSE(temporaneo.empty());
    fs::rename(cartella / temporaneo, cartella / "spostato");
    fs::create_symlink(cartella / "vittima.txt", cartella / temporaneo);
    file.scrivi(std::string(200000, 'r'));
    const auto errore = file.conferma();
    ASSERT_TRUE(errore);
    EXPECT_EQ("il file temporaneo che doveva prenderne il posto è stato sostituito o rimosso da un altro programma", errore->motivo);
    EXPECT_TRUE(fs::is_symlink(cartella / temporaneo));  // not ours: left where it is
  }
  base::simulaSenzaFileAnonimi(false);
  EXPECT_EQ("da non toccare", leggiFile(cartella / "vittima.txt"));
  EXPECT_EQ("precedente", leggiFile(cartella / "r.out"));
  EXPECT_EQ(200000u, fs::file_size(cartella / "spostato"));
}

// The names of the temporaries that stand in `cartella`.
std::vector<std::string> temporanei(const fs::path& cartella) {
  std::vector<std::string> nomi;
  for (const std::string& nome : contenuto(cartella)) {
    if (base::eNomeTemporaneo(nome)) nomi.push_back(nome);
  }
  return nomi;
}

// A temporary's name that holds the inode number of `file`, as a writer's
// own name holds its temporary's.
std::string nomeProprioDi(const fs::path& file, const std::string& casuali) {
  struct stat info {};
  ::stat(file.c_str(), &info);
  char cifre[20];
  std::snprintf(cifre, sizeof cifre, "%016llx", static_cast<unsigned long long>(info.st_ino));
  return ".brelvox-tmp-" + casuali + "." + cifre;
}

// Where a writer of a file is killed outright (SIGKILL) while its temporary
// has a name.
enum class Ucciso {
  MentreScrive,     // where there are no files without a name, in the middle of the write
  AllaRinominaSenzaNome,  // the file without a name, under a temporary name, just before its rename
  AllaRinominaConNome,    // the named temporary, whole, just before its rename
  DopoLaRinominaSenzaNome,  // the file without a name in place, just after its rename
  DopoLaRinominaConNome,    // the named temporary in place, just after its rename
};

void scrittoreUcciso(const fs::path& file, Ucciso quando) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    base::simulaSenzaFileAnonimi(quando != Ucciso::AllaRinominaSenzaNome && quando != Ucciso::DopoLaRinominaSenzaNome);
    const bool dopo = quando == Ucciso::DopoLaRinominaSenzaNome || quando == Ucciso::DopoLaRinominaConNome;
    (dopo ? base::provaDopoLaRinomina : base::provaPrimaDellaRinomina) = [] { ::raise(SIGKILL); };
    base::FileSostitutivo scrittore(file);
    scrittore.scrivi("a metà");
    if (quando == Ucciso::MentreScrive) ::raise(SIGKILL);
    static_cast<void>(scrittore.conferma());
    ::_exit(0);
  }
  int stato = 0;
  ASSERT_EQ(pid, ::waitpid(pid, &stato, 0));
  ASSERT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL);
}

// What writers killed outright left in the folder (a temporary marked from
// its making, or named by its own inode number; unlocked, the user's) goes
// with the next write of any file there, and nothing else of that form: the
// user's own files of such names without that evidence, a link, a folder, a
// FIFO, a file with another name too, another user's, and the temporary of
// a writer still at work, which then puts its file in place unmarked.
TEST(SostituzioneFileConTemporaneo, WhatAKilledWriterLeftGoesWithTheNextWriteAndNothingElse) {
  CartellaProva cartella;
  const fs::path file = cartella / "edif.out";
  scriviTesto(file, "precedente\n");
  // Each writer killed leaves one, by a name of its own and unmarked; the next writer's start takes it away.
  std::vector<std::string> lasciati;
  for (const Ucciso quando : {Ucciso::AllaRinominaSenzaNome, Ucciso::AllaRinominaConNome, Ucciso::MentreScrive}) {
    SCOPED_TRACE(static_cast<int>(quando));
    scrittoreUcciso(file, quando);
    const std::vector<std::string> ora = temporanei(cartella.percorso());
    ASSERT_EQ(1u, ora.size());
    EXPECT_NE(lasciati, ora);
    EXPECT_EQ(nomeProprioDi(cartella / ora.front(), ora.front().substr(13, 6)), ora.front());
    EXPECT_EQ(0u, permessi(cartella / ora.front()) & 01000);
    EXPECT_EQ("precedente\n", leggiFile(file));
    lasciati = ora;
  }
  // A writer killed in the instant after its temporary's making leaves it marked.
  scriviTesto(cartella / ".brelvox-tmp-Morto1", "");
  ASSERT_EQ(0, ::chmod((cartella / ".brelvox-tmp-Morto1").c_str(), 01600));
  lasciati.push_back(".brelvox-tmp-Morto1");
  scriviTesto(cartella / "proprio", "");
  const std::string proprio = nomeProprioDi(cartella / "proprio", "Morto2");
  fs::rename(cartella / "proprio", cartella / proprio);
  lasciati.push_back(proprio);

  std::vector<std::string> restano = {".brelvox-tmp-backup", ".brelvox-tmp-Ab3xY9", ".brelvox-tmp-Link01",
                                      ".brelvox-tmp-Cart01", ".brelvox-tmp-Fifo01", ".brelvox-tmp-Dopp01"};
  scriviTesto(cartella / ".brelvox-tmp-backup", "copia dell'utente");
  scriviTesto(cartella / ".brelvox-tmp-Ab3xY9", "altra copia");
  scriviTesto(cartella / "segnato", "segnato");
  ASSERT_EQ(0, ::chmod((cartella / "segnato").c_str(), 01600));
  // A name of its own form that holds another file's inode number.
  restano.push_back(nomeProprioDi(cartella / "segnato", "Altro1"));
  scriviTesto(cartella / restano.back(), "non suo");
  fs::create_symlink("segnato", cartella / ".brelvox-tmp-Link01");
  fs::create_directory(cartella / ".brelvox-tmp-Cart01");
  ASSERT_EQ(0, ::mkfifo((cartella / ".brelvox-tmp-Fifo01").c_str(), 01600));
  fs::create_hard_link(cartella / "segnato", cartella / ".brelvox-tmp-Dopp01");
  if (::geteuid() == 0) {
    scriviTesto(cartella / ".brelvox-tmp-Altr01", "d'altri");
    ASSERT_EQ(0, ::chown((cartella / ".brelvox-tmp-Altr01").c_str(), 65534, 65534));
    ASSERT_EQ(0, ::chmod((cartella / ".brelvox-tmp-Altr01").c_str(), 01644));
    restano.push_back(".brelvox-tmp-Altr01");
  }
  base::simulaSenzaFileAnonimi(true);
  base::FileSostitutivo alLavoro(file);
  base::simulaSenzaFileAnonimi(false);
  ASSERT_TRUE(alLavoro.valido());
  const std::vector<std::string> conIlSuo = temporanei(cartella.percorso());

  // Written beside another file of the folder: the clean-up is the folder's.
  EXPECT_FALSE(base::sostituisciFile(cartella / "altro.out", "nuovo\n"));
  EXPECT_EQ("nuovo\n", leggiFile(cartella / "altro.out"));
  std::vector<std::string> attesi = conIlSuo;
  std::erase_if(attesi, [&](const std::string& nome) {
    return std::find(lasciati.begin(), lasciati.end(), nome) != lasciati.end();
  });
  EXPECT_EQ(attesi, temporanei(cartella.percorso()));
  EXPECT_EQ(restano.size() + 1, attesi.size());
  EXPECT_EQ("copia dell'utente", leggiFile(cartella / ".brelvox-tmp-backup"));

  alLavoro.scrivi("al lavoro\n");
  EXPECT_FALSE(alLavoro.conferma());
  EXPECT_EQ("al lavoro\n", leggiFile(file));
  EXPECT_EQ(0644u & permessi(file), permessi(file) & 07777);  // no mark on the file in place
  std::sort(restano.begin(), restano.end());
  EXPECT_EQ(restano, temporanei(cartella.percorso()));
}

// The check of the temporary's name failing for a cause of the system's
// (here the folder closed to the writer meanwhile, as an I/O error would
// fail it) is said as that cause, never as a temporary replaced; the file
// in place stays as it was.
TEST(SostituzioneFileConTemporaneo, ACheckOfTheTemporarysNameThatFailsSaysTheSystemsCause) {
  CartellaProva cartella;
  const fs::path file = cartella / "r.out";
  scriviTesto(file, "precedente");
  const auto esito = testsupport::eseguiSenzaPrivilegi([&] {
    base::simulaSenzaFileAnonimi(true);
    base::FileSostitutivo nuovo(file);
    ASSERT_TRUE(nuovo.valido());
    nuovo.scrivi("nuovo");
    ASSERT_EQ(0, ::chmod(cartella.percorso().c_str(), 0600));
    const auto errore = nuovo.conferma();
    ASSERT_EQ(0, ::chmod(cartella.percorso().c_str(), 0700));
    ASSERT_TRUE(errore);
    EXPECT_EQ("accesso negato", errore->motivo);
    EXPECT_EQ(EACCES, errore->numero);
  });
  base::simulaSenzaFileAnonimi(false);
  if (esito == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no process bound by file modes";
  EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
  EXPECT_EQ("precedente", leggiFile(file));
}

// A temporary that took the permissions of a file its owner may only write
// (0200), left by writers killed with or without files without a name, goes
// with the next write as any other: the user's own program, bound by file
// modes, opens it for its lock by writing.
TEST(SostituzioneFileConTemporaneo, WhatAKilledWriterOfAWriteOnlyFileLeftGoesToo) {
  CartellaProva cartella;
  const fs::path file = cartella / "edif.out";
  const auto esito = testsupport::eseguiSenzaPrivilegi([&] {
    for (const Ucciso quando : {Ucciso::AllaRinominaSenzaNome, Ucciso::AllaRinominaConNome, Ucciso::MentreScrive}) {
      SCOPED_TRACE(static_cast<int>(quando));
      scriviTesto(file, "precedente\n");
      ASSERT_EQ(0, ::chmod(file.c_str(), 0200));
      scrittoreUcciso(file, quando);
      ASSERT_EQ(1u, temporanei(cartella.percorso()).size());
      EXPECT_FALSE(base::sostituisciFile(cartella / "altro.out", "nuovo\n"));
      EXPECT_EQ(std::vector<std::string>{}, temporanei(cartella.percorso()));
      ASSERT_EQ(0, ::chmod(file.c_str(), 0600));
      EXPECT_EQ("precedente\n", leggiFile(file));
    }
  });
  if (esito == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no process bound by file modes";
  EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
}

// A file whose name has a temporary's form, of either kind, is never
// written: the clean-up could not tell it from a killed writer's.
TEST(SostituzioneFileConTemporaneo, ANameOfATemporarysFormIsNeverWritten) {
  CartellaProva cartella;
  for (const std::string nome : {".brelvox-tmp-Ab3xY9", ".brelvox-tmp-Ab3xY9.00000000000004d2"}) {
    const auto errore = base::sostituisciFile(cartella / nome, "rapporto");
    ASSERT_TRUE(errore) << nome;
    EXPECT_EQ(cartella / nome, errore->file);
    EXPECT_EQ("nome riservato ai file temporanei del programma", errore->motivo);
  }
  EXPECT_TRUE(fs::is_empty(cartella.percorso()));
}

// Two files whose names are as long as the system allows and share all but
// their last six letters (a cut of either name is the other's start): each
// written by writers killed at every instant where a temporary has a name,
// or just after the file took its place, then the other written whole; both
// stay, whole, with the permissions a write that ends gives them.
TEST(SostituzioneFileConTemporaneo, LongNamesSharingTheirStartKeepEveryFile) {
  CartellaProva cartella;
  const std::string comune(249, 'r');
  const fs::path primo = cartella / (comune + "Ab3xY9");
  const fs::path secondo = cartella / (comune + "Zz9Yy8");
  ASSERT_EQ(255u, primo.filename().string().size());
  EXPECT_FALSE(base::sostituisciFile(primo, "a metà"));
  EXPECT_FALSE(base::sostituisciFile(secondo, "a metà"));
  const mode_t normali = permessi(primo);
  for (const Ucciso quando : {Ucciso::AllaRinominaSenzaNome, Ucciso::AllaRinominaConNome, Ucciso::MentreScrive,
                              Ucciso::DopoLaRinominaSenzaNome, Ucciso::DopoLaRinominaConNome}) {
    SCOPED_TRACE(static_cast<int>(quando));
    for (const auto& [ucciso, intero] : {std::pair{primo, secondo}, std::pair{secondo, primo}}) {
      scrittoreUcciso(ucciso, quando);
      EXPECT_EQ(normali, permessi(ucciso));
      EXPECT_FALSE(base::sostituisciFile(intero, "a metà"));
      EXPECT_EQ("a metà", leggiFile(ucciso));
    }
    EXPECT_EQ(normali, permessi(primo));
  }
  EXPECT_EQ(contenuto(cartella.percorso()),
            (std::vector<std::string>{primo.filename().string(), secondo.filename().string()}));
}

}  // namespace
