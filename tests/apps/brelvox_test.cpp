// The application started as a user starts it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/db/AppPaths.h"
#include "app/db/Database.h"
#include "app/db/Schema.h"
#include "base/FileSenzaNome.h"
#include "base/NomiUtenti.h"
#include "base/SostituzioneFile.h"
#include "base/Terminazione.h"
#include "base/Versione.h"
#include "support/CartellaProva.h"
#include "support/Processo.h"
#include "support/TestoItaliano.h"

namespace {

using testsupport::entroBreve;
using testsupport::eseguiProcesso;
using testsupport::OpzioniProcesso;
using testsupport::ProcessoInCorso;

const std::string kGiaInUso = "brelvox: cartella dei dati già in uso da un altro Brelvox: ";

// The application on the data folder `home`, offscreen.
OpzioniProcesso suCartella(const std::filesystem::path& home) {
  return {{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, {"BRELVOX_HOME=" + home.string()}};
}
const std::vector<std::string> kOffscreen = {BRELVOX_BIN, "-platform", "offscreen"};

// Whether process `pid` holds the flock on `file`, as the system's lock table
// shows it (asking by taking the lock would race the program for it).
bool tieneIlBlocco(pid_t pid, const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return false;
  std::istringstream tabella(testsupport::leggiFile("/proc/locks"));
  for (std::string riga; std::getline(tabella, riga);) {
    std::istringstream campi(riga);
    std::string numero, tipo, modo, accesso, processo, inode;
    campi >> numero >> tipo >> modo >> accesso >> processo >> inode;
    if (tipo == "FLOCK" && processo == std::to_string(pid) && inode.ends_with(":" + std::to_string(info.st_ino))) {
      return true;
    }
  }
  return false;
}

// Whether the program on the data folder `home` has finished creating its
// database: the schema's version (1) in the file's header and no journal left,
// so the creation has committed. Nothing in the folder changes afterwards
// until the program ends.
bool databaseCreato(const std::filesystem::path& home) {
  std::error_code ec;
  if (std::filesystem::exists(home / "Dati.db-journal", ec)) return false;
  const std::string testa = testsupport::leggiFile(home / "Dati.db").substr(0, 100);
  // The header's user version, the schema's: four bytes, most significant first, at offset 60.
  return testa.size() == 100 && testa.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0 &&
         testa.compare(60, 4, std::string("\0\0\0", 3) + char(db::kSchemaVersion)) == 0;
}

// Whether process `pid` has gone through its start-up on `home`: it holds
// the folder's lock and its database is created.
bool avviato(pid_t pid, const std::filesystem::path& home) {
  return tieneIlBlocco(pid, home / "brelvox.lock") && databaseCreato(home);
}

// Whether the main thread of process `pid` waits for events (its window
// shown, in the event loop) rather than in an open or a read, as the system
// shows the call it waits in; nullopt when the system does not show it here.
std::optional<bool> attendeEventi(pid_t pid) {
  const std::string testo = testsupport::leggiFile("/proc/" + std::to_string(pid) + "/syscall");
  if (testo.empty()) return std::nullopt;
  std::istringstream chiamata(testo);
  long numero = -1;
  if (!(chiamata >> numero)) return false;  // "running"
  for (long attesa : {long(SYS_ppoll), long(SYS_pselect6), long(SYS_epoll_pwait)}) {
    if (numero == attesa) return true;
  }
#ifdef SYS_poll
  if (numero == SYS_poll || numero == SYS_select || numero == SYS_epoll_wait) return true;
#endif
  return false;
}

// Every entry of `cartella` with its size and time of last change.
std::map<std::filesystem::path, std::pair<std::uintmax_t, std::filesystem::file_time_type>> statoCartella(
    const std::filesystem::path& cartella) {
  std::map<std::filesystem::path, std::pair<std::uintmax_t, std::filesystem::file_time_type>> stato;
  for (const auto& voce : std::filesystem::recursive_directory_iterator(cartella)) {
    stato[voce.path()] = {voce.is_regular_file() ? voce.file_size() : 0, voce.last_write_time()};
  }
  return stato;
}

// An X display number with no server behind it (no socket of that number),
// a new one at each call. Each test process looks from its own place: tests
// run at once start servers, or sockets that never answer, on numbers free
// a moment before.
std::string displaySenzaServer() {
  static int prossimo = 100 + (::getpid() % 400) * 64;
  const std::string socketAttivi = testsupport::leggiFile("/proc/net/unix");
  for (int n = prossimo;; ++n) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (!std::filesystem::exists(socket) && socketAttivi.find(socket + "\n") == std::string::npos) {
      prossimo = n + 1;
      return ":" + std::to_string(n);
    }
  }
}

// The variables that choose the display and the platform Qt shows windows on.
const std::vector<std::string> kSceltaDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"};

// Without a screen Qt would abort: the program ends with one line saying
// why, the display named when one is set but nothing answers there (the one
// of -display first, as Qt takes it). A Wayland display Qt would not use
// (not a Wayland session, or no Wayland module of Qt) is no screen.
TEST(Brelvox, WithoutADisplayEndsWithOneLineInsteadOfAborting) {
  testsupport::CartellaProva dati;
  const std::string home = "BRELVOX_HOME=" + (dati / "home").string();
  const std::string nessuno = "brelvox: nessun display disponibile (DISPLAY o WAYLAND_DISPLAY non impostati)\n";
  const std::string muto = displaySenzaServer();
  const std::string nonRisponde = "brelvox: il display " + muto + " non risponde\n";
  const std::string senzaWayland =
      "brelvox: nessun display disponibile (WAYLAND_DISPLAY impostato, ma Qt non usa Wayland qui; DISPLAY non "
      "impostato)\n";
  const struct {
    std::vector<std::string> con;
    std::string err;
    std::vector<std::string> argomenti = {};
  } casi[] = {
      {{home}, nessuno},
      {{home, "DISPLAY="}, nessuno},
      {{home, "QT_QPA_PLATFORM=xcb"}, nessuno},
      {{home, "QT_QPA_PLATFORM=wayland;xcb"}, nessuno},
      {{home, "DISPLAY=" + muto}, nonRisponde},
      {{home, "DISPLAY=" + muto, "QT_QPA_PLATFORM=xcb"}, nonRisponde},
      {{home}, nonRisponde, {"-display", muto}},
      {{home, "DISPLAY=" + muto}, nonRisponde, {"-display", ""}},
      {{home, "DISPLAY=:9\n9"}, "brelvox: il display \":9\\n9\" non risponde\n"},  // still one line
      {{home, "WAYLAND_DISPLAY=wayland-0"}, senzaWayland},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.con.back() + (caso.argomenti.empty() ? "" : " " + caso.argomenti.front()));
    std::vector<std::string> comando = {BRELVOX_BIN};
    comando.insert(comando.end(), caso.argomenti.begin(), caso.argomenti.end());
    const testsupport::EsitoProcesso esito = eseguiProcesso(comando, {kSceltaDisplay, caso.con});
    EXPECT_EQ(1, esito.codice);
    EXPECT_EQ(caso.err, esito.err);
    EXPECT_FALSE(std::filesystem::exists(dati / "home"));  // nothing was opened
  }
}

// An X display whose server takes the connection but never answers (one
// stopped, a tunnel whose far end is gone, another user's socket at the
// display's name): a listening socket at that name that never accepts.
class DisplaySordo {
 public:
  DisplaySordo() : display(displaySenzaServer()), socket_("/tmp/.X11-unix/X" + display.substr(1)) {
    std::error_code ec;
    // Made here only on a machine that has run no X server yet: with the modes
    // an X server gives it, so that a later one of any user can put its socket there.
    if (std::filesystem::create_directories(socket_.parent_path(), ec)) {
      std::filesystem::permissions(socket_.parent_path(),
                                   std::filesystem::perms::all | std::filesystem::perms::sticky_bit, ec);
    }
    ascolto_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    std::strncpy(indirizzo.sun_path, socket_.c_str(), sizeof indirizzo.sun_path - 1);
    if (ascolto_ < 0 || ::bind(ascolto_, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) != 0 ||
        ::listen(ascolto_, 4) != 0) {
      errore = std::string("impossibile creare ") + socket_.c_str() + ": " + std::strerror(errno);
    }
  }
  ~DisplaySordo() {
    if (ascolto_ >= 0) ::close(ascolto_);
    if (errore.empty()) ::unlink(socket_.c_str());
  }
  DisplaySordo(const DisplaySordo&) = delete;
  DisplaySordo& operator=(const DisplaySordo&) = delete;

  const std::string display;
  std::string errore;  // why the socket could not be made; "" when it listens

 private:
  std::filesystem::path socket_;
  int ascolto_ = -1;
};

// A platform that needs no display starts without asking the X display.
TEST(Brelvox, APlatformWithoutDisplayDoesNotAskTheXDisplay) {
  const DisplaySordo sordo;
  if (!sordo.errore.empty()) GTEST_SKIP() << sordo.errore;
  testsupport::CartellaProva dati;
  const std::filesystem::path home = dati / "home";
  OpzioniProcesso opzioni = suCartella(home);
  opzioni.con.push_back("DISPLAY=" + sordo.display);
  ProcessoInCorso programma(kOffscreen, opzioni);
  EXPECT_TRUE(entroBreve([&] { return avviato(programma.pid(), home) || !programma.inCorso(); })) << programma.err();
  EXPECT_TRUE(programma.inCorso()) << programma.err();
}

// Going to that display, the start waits a few seconds at most, then names
// it and ends as without a display, having made nothing.
TEST(Brelvox, AnXDisplayThatNeverAnswersIsNamedAfterAFewSeconds) {
  const DisplaySordo sordo;
  if (!sordo.errore.empty()) GTEST_SKIP() << sordo.errore;
  testsupport::CartellaProva dati;
  OpzioniProcesso opzioni{kSceltaDisplay, {"BRELVOX_HOME=" + (dati / "home").string(), "DISPLAY=" + sordo.display}};
  opzioni.limite = std::chrono::seconds(60);  // the hang it was: killed at the limit
  const testsupport::EsitoProcesso esito = eseguiProcesso({BRELVOX_BIN}, opzioni);
  EXPECT_FALSE(esito.scaduto);
  EXPECT_EQ(1, esito.codice);
  EXPECT_EQ("brelvox: il display " + sordo.display + " non risponde\n", esito.err);
  EXPECT_FALSE(std::filesystem::exists(dati / "home"));
}

// On an X server that answers, the display asked is the one Qt will use: the
// -display option's before DISPLAY's, and a screen the server has.
TEST(Brelvox, TheXDisplayAskedIsTheOneQtUses) {
  const std::filesystem::path xvfb = "/usr/bin/Xvfb";
  if (!std::filesystem::exists(xvfb)) GTEST_SKIP() << "Xvfb non disponibile";
  const std::string vivo = displaySenzaServer();
  ProcessoInCorso server({xvfb.string(), vivo, "-nolisten", "tcp"}, {});
  const std::filesystem::path socket = "/tmp/.X11-unix/X" + vivo.substr(1);
  ASSERT_TRUE(entroBreve([&] { return std::filesystem::exists(socket) || !server.inCorso(); }));
  ASSERT_TRUE(server.inCorso()) << server.err();
  const std::string muto = displaySenzaServer();
  testsupport::CartellaProva dati;
  const std::filesystem::path home = dati / "home";
  const struct {
    std::vector<std::string> con;
    std::vector<std::string> argomenti;
    std::string err;  // empty: the program starts
  } casi[] = {
      {{"DISPLAY=" + vivo + ".7"}, {}, "brelvox: il display " + vivo + ".7 non risponde\n"},
      {{"DISPLAY=" + vivo}, {"-display", muto}, "brelvox: il display " + muto + " non risponde\n"},
      // A platform chosen that is not X does not go to it, however well it answers.
      {{"DISPLAY=" + vivo, "QT_QPA_PLATFORM=wayland"}, {},
       "brelvox: nessun display disponibile per la piattaforma wayland (WAYLAND_DISPLAY non impostato o Qt senza il "
       "modulo Wayland)\n"},
      {{}, {"--display", vivo}, ""},  // last: it makes the data folder
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.err);
    std::vector<std::string> comando = {BRELVOX_BIN};
    comando.insert(comando.end(), caso.argomenti.begin(), caso.argomenti.end());
    OpzioniProcesso opzioni{kSceltaDisplay, caso.con};
    opzioni.con.push_back("BRELVOX_HOME=" + home.string());
    if (!caso.err.empty()) {
      const testsupport::EsitoProcesso esito = eseguiProcesso(comando, opzioni);
      EXPECT_EQ(1, esito.codice);
      EXPECT_EQ(caso.err, esito.err);
      EXPECT_FALSE(std::filesystem::exists(home));
      continue;
    }
    ProcessoInCorso programma(comando, opzioni);
    EXPECT_TRUE(entroBreve([&] { return avviato(programma.pid(), home) || !programma.inCorso(); }))
        << programma.err();
    EXPECT_TRUE(programma.inCorso()) << programma.err();
  }
  // Ended as asked, the server takes its socket and lock file away.
  server.termina(SIGTERM);
}

// The program's own options are answered before anything needs a display or
// the data folder; Qt's options, with their values, are passed over.
TEST(Brelvox, OptionsAreAnsweredWithoutADisplayAndAnUnknownOneIsNamed) {
  testsupport::CartellaProva dati;
  const std::string uso = "usage: brelvox [-h | --help | --version] [Qt options]\n";
  const std::string versione = std::string("brelvox ") + base::kVersione + "\n";
  const struct {
    std::vector<std::string> argomenti;
    int codice;
    std::string out;  // its first line, or all of it
    std::string err;
  } casi[] = {
      {{"--version"}, 0, versione, ""},
      {{"-platform", "offscreen", "--style", "fusion", "-reverse", "--version"}, 0, versione, ""},
      {{"--help"}, 0, uso, ""},
      {{"-h"}, 0, uso, ""},
      {{"--xyz"}, 2, "", "brelvox: opzione sconosciuta: --xyz\n" + uso},
      {{"-style=fusion", "-v"}, 2, "", "brelvox: opzione sconosciuta: -v\n" + uso},
      {{"lavori.db"}, 2, "", "brelvox: argomento inatteso: lavori.db\n" + uso},
      {{"-reverse", "-platform"}, 2, "", "brelvox: manca il valore dell'opzione -platform\n" + uso},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.argomenti.back());
    std::vector<std::string> comando = {BRELVOX_BIN};
    comando.insert(comando.end(), caso.argomenti.begin(), caso.argomenti.end());
    const testsupport::EsitoProcesso esito = eseguiProcesso(
        comando, {{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, {"BRELVOX_HOME=" + (dati / "home").string()}});
    EXPECT_EQ(caso.codice, esito.codice);
    EXPECT_EQ(caso.out, esito.out.substr(0, esito.out.find('\n') + 1));
    EXPECT_EQ(caso.err, esito.err);
    EXPECT_FALSE(std::filesystem::exists(dati / "home"));  // nothing was opened
  }
}

TEST(Brelvox, APlatformWithoutDisplayStartsTheApplication) {
  testsupport::CartellaProva dati;
  const std::filesystem::path home = dati / "home";
  ProcessoInCorso programma(kOffscreen, suCartella(home));
  ASSERT_TRUE(entroBreve([&] { return avviato(programma.pid(), home) || !programma.inCorso(); })) << programma.err();
  EXPECT_TRUE(programma.inCorso());  // showing the job list
  EXPECT_EQ(std::string::npos, programma.err().find("nessun display"));
}

TEST(Brelvox, ASecondProgramOnTheSameDataFolderIsRefusedAndTheFirstGoesOn) {
  testsupport::CartellaProva dati;
  const std::filesystem::path home = dati / "home";
  ProcessoInCorso primo(kOffscreen, suCartella(home));
  // The snapshot once the first program's start-up has written all it writes.
  ASSERT_TRUE(entroBreve([&] { return avviato(primo.pid(), home); })) << primo.err();
  const auto cartellaPrima = statoCartella(home);

  ProcessoInCorso secondo(kOffscreen, suCartella(home));
  // Its own line, whatever Qt says about the environment around it; the line
  // may come in pieces, so it is awaited whole.
  const std::string riga = "\n" + kGiaInUso + home.string() + "\n";
  ASSERT_TRUE(entroBreve([&] { return ("\n" + secondo.err()).find(riga) != std::string::npos || !secondo.inCorso(); }));
  EXPECT_NE(std::string::npos, ("\n" + secondo.err()).find(riga)) << secondo.err();
  // Its box waits for an OK that nobody gives offscreen: the message box and
  // the exit status behind it are checked where the start-up step is tested.
  EXPECT_TRUE(secondo.inCorso());
  secondo.termina();
  EXPECT_EQ(cartellaPrima, statoCartella(home));  // nothing written in the folder

  EXPECT_TRUE(primo.inCorso());
  EXPECT_TRUE(tieneIlBlocco(primo.pid(), home / "brelvox.lock"));
  EXPECT_EQ(std::string::npos, primo.err().find(kGiaInUso));
}

// A lock file that is a FIFO or a link stops the start with its line (the
// FIFO used to hold the program in its open for ever, the link to make the
// file it names): no database, nothing made or changed outside the folder.
TEST(Brelvox, ALockFileThatIsAFifoOrALinkStopsTheStartAndNothingIsMade) {
  testsupport::CartellaProva dati;
  std::ofstream(dati / "esistente") << "dati altrui";
  using Percorso = const std::filesystem::path&;
  // A link is named with its owner, here the tests' user.
  const std::string collegamento = "collegamento simbolico dell'utente " + base::nomeUtente(::geteuid()) + ", non seguito";
  const struct {
    const char* nome;
    std::function<void(Percorso)> prepara;
    std::string motivo;
  } casi[] = {
      {"fifo", [](Percorso f) { ASSERT_EQ(0, ::mkfifo(f.c_str(), 0600)); }, "il file non è un file regolare"},
      {"link-mancante", [&](Percorso f) { std::filesystem::create_symlink(dati / "mancante", f); }, collegamento},
      {"link-esistente", [&](Percorso f) { std::filesystem::create_symlink(dati / "esistente", f); }, collegamento},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const std::filesystem::path home = dati / caso.nome;
    std::filesystem::create_directory(home);
    caso.prepara(home / "brelvox.lock");
    // The line may come in pieces: it is awaited whole.
    const std::string riga = "\nbrelvox: impossibile bloccare la cartella dei dati con il file " +
                             (home / "brelvox.lock").string() + ": " + caso.motivo + "\n";
    ProcessoInCorso programma(kOffscreen, suCartella(home));
    ASSERT_TRUE(entroBreve(
        [&] { return ("\n" + programma.err()).find(riga) != std::string::npos || !programma.inCorso(); }));
    EXPECT_NE(std::string::npos, ("\n" + programma.err()).find(riga)) << programma.err();
    // Its box waits for an OK nobody gives offscreen; the exit status behind it
    // is checked where the start-up step is tested.
    programma.termina();
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(home), {}));  // the lock file alone
  }
  EXPECT_FALSE(std::filesystem::exists(dati / "mancante"));
  EXPECT_EQ("dati altrui", testsupport::leggiFile(dati / "esistente"));
}

// Each refusal of the start is said on standard error in the user's words,
// the text its box shows (checked where the start-up steps are tested): no
// English sentence, whatever the file met.
TEST(Brelvox, EachRefusalOfTheStartIsSaidInItalian) {
  namespace fs = std::filesystem;
  testsupport::CartellaProva dati;
  using Percorso = const fs::path&;
  const struct {
    const char* nome;
    std::function<void(Percorso)> prepara;  // given the data folder
    std::string riga;                       // after "brelvox: " and the file
  } casi[] = {
      {"non un database", [](Percorso home) { std::ofstream(home / "Dati.db") << std::string(4096, 'x'); },
       "Dati.db: il file non è un database di Brelvox"},
      {"versione futura",
       [](Percorso home) { db::Database::open(home / "Dati.db")->exec("PRAGMA user_version = 99"); },
       "Dati.db: il database è di una versione più recente del programma"},
      {"giornale cartella", [](Percorso home) { fs::create_directory(home / "Dati.db-journal"); },
       "Dati.db-journal: il file non è un file regolare"},
      {"blocco cartella", [](Percorso home) { fs::create_directory(home / "brelvox.lock"); },
       "brelvox.lock: il file non è un file regolare"},
      // Another user's journal: made only by root, who runs the program then.
      {"giornale altrui",
       [](Percorso home) {
         db::Database::open(home / "Dati.db").reset();
         std::ofstream(home / "Dati.db-journal") << "suo";
         ASSERT_EQ(0, ::chown((home / "Dati.db-journal").c_str(), 65534, 65534));
       },
       "Dati.db-journal: il file appartiene a un altro utente: rimuoverlo o chiedere al suo proprietario"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    if (caso.riga.find("altro utente") != std::string::npos && ::geteuid() != 0) continue;
    const fs::path home = dati / caso.nome;
    fs::create_directory(home);
    caso.prepara(home);
    const std::string prima = caso.riga.starts_with("brelvox.lock")
                                  ? "brelvox: impossibile bloccare la cartella dei dati con il file "
                                  : "brelvox: impossibile aprire o creare il database ";
    const std::string riga = "\n" + prima + (home / caso.riga).string() + "\n";
    ProcessoInCorso programma(kOffscreen, suCartella(home));
    ASSERT_TRUE(entroBreve(
        [&] { return ("\n" + programma.err()).find(riga) != std::string::npos || !programma.inCorso(); }));
    EXPECT_NE(std::string::npos, ("\n" + programma.err()).find(riga)) << programma.err();
    // Its box waits for an OK nobody gives offscreen.
    EXPECT_TRUE(programma.inCorso());
    programma.termina();
    // The program's own lines only: Qt's words on its environment are not the program's.
    std::istringstream righe(programma.err());
    for (std::string linea; std::getline(righe, linea);) {
      if (!linea.starts_with("brelvox: ")) continue;
      EXPECT_EQ("", testsupport::paroleInglesi(linea, {home.string()})) << linea;
    }
  }
}

// A FIFO beside Dati.db used to hold the start in its open for ever, before
// any window: in place of the verified stamp it counts as no stamp and the
// start reaches its window (its event loop); in place of the journal or the
// WAL it stops the start with the line naming it. Either way the FIFO stays.
TEST(Brelvox, AFifoBesideTheDatabaseNeverHoldsTheStart) {
  testsupport::CartellaProva dati;
  const std::filesystem::path home = dati / "home";
  {
    ProcessoInCorso primo(kOffscreen, suCartella(home));  // makes the database
    ASSERT_TRUE(entroBreve([&] { return avviato(primo.pid(), home); })) << primo.err();
    primo.termina();
  }
  const struct {
    const char* nome;
    bool rifiuta;
  } casi[] = {{"Dati.db.verificato", false}, {"Dati.db-journal", true}, {"Dati.db-wal", true}};
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const std::filesystem::path fifo = home / caso.nome;
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    ProcessoInCorso programma(kOffscreen, suCartella(home));
    if (caso.rifiuta) {
      // The line may come in pieces: it is awaited whole. Its box waits for an OK nobody gives offscreen.
      const std::string riga =
          "\nbrelvox: impossibile aprire o creare il database " + fifo.string() + ": il file non è un file regolare\n";
      ASSERT_TRUE(entroBreve(
          [&] { return ("\n" + programma.err()).find(riga) != std::string::npos || !programma.inCorso(); }));
      EXPECT_NE(std::string::npos, ("\n" + programma.err()).find(riga)) << programma.err();
    } else {
      if (!attendeEventi(programma.pid())) GTEST_SKIP() << "the call a process waits in is not shown here";
      EXPECT_TRUE(entroBreve([&] { return attendeEventi(programma.pid()) == true || !programma.inCorso(); }))
          << programma.err();
    }
    EXPECT_TRUE(programma.inCorso());
    programma.termina();
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    std::filesystem::remove(fifo);
  }
}

TEST(Brelvox, AKilledProgramDoesNotBlockTheNextStart) {
  testsupport::CartellaProva dati;
  const std::filesystem::path home = dati / "home";
  {
    ProcessoInCorso ucciso(kOffscreen, suCartella(home));
    ASSERT_TRUE(entroBreve([&] { return tieneIlBlocco(ucciso.pid(), home / "brelvox.lock"); })) << ucciso.err();
    ucciso.termina(SIGKILL);
  }
  ProcessoInCorso dopo(kOffscreen, suCartella(home));
  EXPECT_TRUE(entroBreve([&] { return tieneIlBlocco(dopo.pid(), home / "brelvox.lock"); })) << dopo.err();
  EXPECT_TRUE(dopo.inCorso());
  EXPECT_EQ(std::string::npos, dopo.err().find(kGiaInUso));
}

// A write past the file-size limit (here the new database's second page) is
// a failure the program reports, not a death by SIGXFSZ: it goes on to its box.
TEST(Brelvox, AWritePastTheFileSizeLimitIsAFailureNotADeath) {
  const char* prlimit = "/usr/bin/prlimit";
  if (!std::filesystem::exists(prlimit)) GTEST_SKIP() << "prlimit non disponibile";
  testsupport::CartellaProva dati;
  const std::filesystem::path home = dati / "home";
  std::vector<std::string> argomenti = {prlimit, "--fsize=4096"};
  argomenti.insert(argomenti.end(), kOffscreen.begin(), kOffscreen.end());
  ProcessoInCorso limitato(argomenti, suCartella(home));
  const auto riferito = [&] { return ("\n" + limitato.err()).find("\nbrelvox: ") != std::string::npos; };
  ASSERT_TRUE(entroBreve([&] { return riferito() || !limitato.inCorso(); }));
  EXPECT_TRUE(riferito()) << limitato.err();
  EXPECT_TRUE(limitato.inCorso());
  EXPECT_EQ(SIGKILL, limitato.termina(SIGKILL).segnale);
  EXPECT_LE(std::filesystem::file_size(home / "Dati.db"), 4096u);
}

// A message to a standard error nobody reads any more (the terminal's
// reader gone: here Qt's word on a missing XDG_RUNTIME_DIR) is a failed write,
// never the program's death: the start goes on to its window.
TEST(Brelvox, AClosedStandardErrorIsNoDeath) {
  testsupport::CartellaProva dati;
  const std::filesystem::path home = dati / "home";
  int tubo[2];
  ASSERT_EQ(0, ::pipe2(tubo, O_CLOEXEC));
  ::close(tubo[0]);
  OpzioniProcesso opzioni = suCartella(home);
  opzioni.senza.push_back("XDG_RUNTIME_DIR");
  opzioni.errori = tubo[1];
  ProcessoInCorso programma(kOffscreen, opzioni);
  ::close(tubo[1]);
  ASSERT_TRUE(entroBreve([&] { return avviato(programma.pid(), home) || !programma.inCorso(); }));
  EXPECT_TRUE(programma.inCorso());
  EXPECT_EQ(SIGKILL, programma.termina(SIGKILL).segnale);
}

// A start removes nothing in the data folder, whatever the names: a file
// named like a temporary of one of the program's files is the user's (the
// program's own have no name while they are written). Nor beside a report
// that edif.out links to elsewhere.
TEST(Brelvox, AStartRemovesNothingOfTheUsers) {
  namespace fs = std::filesystem;
  testsupport::CartellaProva dati;
  const fs::path home = dati / "home";
  const fs::path altrove = dati / "altrove";
  fs::create_directories(home / "telaio");
  fs::create_directories(altrove);
  std::ofstream(altrove / "rep.out") << "rapporto";
  fs::create_symlink(altrove / "rep.out", home / "edif.out");
  const std::vector<fs::path> restano = {home / "edificio.inp.tmp-oldver", home / "edif.inp.tmp-oPbFEu",
                                         home / "edif.out.tmp-YMsDKj",     home / "Dati.db.verificato.tmp-Zz9Yy8",
                                         home / ".brelvox-tmp-Zz9Yy8",     home / "telaio" / ".brelvox-tmp-As5Df6",
                                         altrove / ".brelvox-tmp-saved1"};
  for (const fs::path& file : restano) std::ofstream(file) << "da tenere";

  ProcessoInCorso programma(kOffscreen, suCartella(home));
  // The whole start gone through: its window shown, the program waiting for events.
  EXPECT_TRUE(entroBreve([&] {
    return !programma.inCorso() ||
           (avviato(programma.pid(), home) && attendeEventi(programma.pid()).value_or(true));
  })) << programma.err();
  EXPECT_TRUE(programma.inCorso()) << programma.err();
  for (const fs::path& file : restano) EXPECT_EQ("da tenere", testsupport::leggiFile(file)) << file;
  EXPECT_EQ("rapporto", testsupport::leggiFile(home / "edif.out"));
}

// The signals whose mask in /proc/<pid>/status (`campo`, "SigCgt" caught,
// "SigIgn" ignored) holds `segnali`.
bool nellaMaschera(pid_t pid, const std::string& campo, std::initializer_list<int> segnali) {
  std::istringstream stato(testsupport::leggiFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string riga; std::getline(stato, riga);) {
    if (!riga.starts_with(campo + ":")) continue;
    const unsigned long long maschera = std::stoull(riga.substr(campo.size() + 1), nullptr, 16);
    for (const int segnale : segnali) {
      if ((maschera & (1ULL << (segnale - 1))) == 0) return false;
    }
    return true;
  }
  return false;
}

// Ended by a signal (a logout, a kill), the program leaves nothing of its own
// in the data folder and writes no stamp, a signal it was started ignoring
// stays ignored, and the next start is clean. On a file system without files
// without a name the stamp the close writes has a temporary name for a
// moment: the close stopped there (as the program's close runs it, its
// handler in place) and then SIGTERM'd leaves no name either.
TEST(Brelvox, ASignalLeavesNothingOfTheProgramsAndTheNextStartIsClean) {
  testsupport::CartellaProva dati;
  const std::filesystem::path home = dati / "home";
  std::vector<std::string> conHupIgnorato = {"/bin/sh", "-c", "trap '' HUP; exec \"$0\" \"$@\""};
  conHupIgnorato.insert(conHupIgnorato.end(), kOffscreen.begin(), kOffscreen.end());
  {
    ProcessoInCorso programma(conHupIgnorato, suCartella(home));
    ASSERT_TRUE(entroBreve([&] { return avviato(programma.pid(), home) || !programma.inCorso(); })) << programma.err();
    EXPECT_TRUE(nellaMaschera(programma.pid(), "SigCgt",
                              {SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGABRT,
                               SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP}));
    EXPECT_TRUE(nellaMaschera(programma.pid(), "SigIgn", {SIGHUP, SIGXFSZ}));
    const auto prima = statoCartella(home);
    EXPECT_EQ(SIGTERM, programma.termina(SIGTERM).segnale);
    EXPECT_EQ(prima, statoCartella(home));
  }
  const pid_t chiusura = ::fork();
  if (chiusura == 0) {
    base::installaTerminazione();
    base::simulaSenzaFileAnonimi(true);
    base::provaPrimaDellaRinomina = [] { ::raise(SIGSTOP); };
    db::Database::open(home / "Dati.db").reset();  // the close stamps the file
    ::_exit(0);
  }
  const auto temporaneo = [&] {
    for (const auto& voce : std::filesystem::directory_iterator(home)) {
      if (base::eNomeTemporaneo(voce.path().filename().string())) return true;
    }
    return false;
  };
  const bool fermata = entroBreve([&] { return testsupport::statoProcesso(chiusura) == 'T' && temporaneo(); });
  ::kill(chiusura, fermata ? SIGTERM : SIGKILL);
  ::kill(chiusura, SIGCONT);
  int stato = 0;
  ::waitpid(chiusura, &stato, 0);
  ASSERT_TRUE(fermata);
  EXPECT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGTERM);
  std::vector<std::string> nomi;
  for (const auto& voce : std::filesystem::directory_iterator(home)) nomi.push_back(voce.path().filename().string());
  std::sort(nomi.begin(), nomi.end());
  EXPECT_EQ(nomi, (std::vector<std::string>{"Dati.db", "brelvox.lock"}));

  ProcessoInCorso dopo(kOffscreen, suCartella(home));
  EXPECT_TRUE(entroBreve([&] {
    return !dopo.inCorso() || (avviato(dopo.pid(), home) && attendeEventi(dopo.pid()).value_or(true));
  })) << dopo.err();
  EXPECT_TRUE(dopo.inCorso());
  EXPECT_EQ(std::string::npos, ("\n" + dopo.err()).find("\nbrelvox: ")) << dopo.err();
}

// Without HOME (or with one that is no absolute path, HOME=.) and without a
// passwd entry for the user there is no data folder: the start is refused,
// on stderr and, with a display, in a box that waits for its OK; nothing is
// made in the working folder in its place.
TEST(Brelvox, NoHomeFolderRefusesTheStartAndMakesNothingInTheWorkingFolder) {
  namespace fs = std::filesystem;
  // A user namespace where this user is a user id with no passwd entry.
  const std::vector<std::string> senzaVoce = {"/usr/bin/unshare", "--map-user=54321", "--map-group=54321"};
  if (::getpwuid(54321) != nullptr || !fs::exists(senzaVoce.front()) ||
      eseguiProcesso({senzaVoce[0], senzaVoce[1], senzaVoce[2], "/bin/true"}).codice != 0) {
    GTEST_SKIP() << "no user namespace with a user id that has no passwd entry";
  }
  for (const std::vector<std::string>& home : {std::vector<std::string>{}, {"HOME=."}, {"HOME=casa"}}) {
    SCOPED_TRACE(home.empty() ? "HOME" : home.front());
    testsupport::CartellaProva lavoro;
    OpzioniProcesso opzioni{{"HOME", "BRELVOX_HOME", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, home};
    opzioni.cartella = lavoro.percorso();
    const std::string riga = std::string("brelvox: ") + db::kNoDataFolder + "\n";
    std::vector<std::string> argomenti = senzaVoce;
    argomenti.push_back(BRELVOX_BIN);
    {
      SCOPED_TRACE("senza display");
      const testsupport::EsitoProcesso esito = eseguiProcesso(argomenti, opzioni);
      EXPECT_EQ(1, esito.codice);
      EXPECT_EQ(riga, esito.err);
    }
    {
      SCOPED_TRACE("con display");
      argomenti.insert(argomenti.end(), {"-platform", "offscreen"});
      ProcessoInCorso programma(argomenti, opzioni);
      ASSERT_TRUE(entroBreve([&] { return programma.err().find(riga) != std::string::npos || !programma.inCorso(); }))
          << programma.err();
      EXPECT_TRUE(programma.inCorso()) << programma.err();  // the box
      programma.termina(SIGKILL);
    }
    EXPECT_TRUE(fs::is_empty(lavoro.percorso()));
  }
}

}  // namespace

// A limit too low for the program to work (open files, stack, threads) is
// said before anything is opened or shown: a hang holding the lock, a crash
// or a window that ignores input before. A soft limit the hard one lets
// rise is raised, and the program starts.
TEST(Brelvox, ALimitTooLowIsSaidBeforeAnythingIsOpened) {
  const std::string prlimit = "/usr/bin/prlimit";
  if (!std::filesystem::exists(prlimit)) GTEST_SKIP() << "prlimit non disponibile";
  testsupport::CartellaProva dati;
  const std::filesystem::path home = dati / "home";
  // Threads count against the user's processes only for a user other than
  // root: as root the program runs as nobody.
  std::vector<std::string> senzaRoot;
  if (::geteuid() == 0) {
    senzaRoot = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    if (eseguiProcesso({senzaRoot[0], senzaRoot[1], senzaRoot[2], senzaRoot[3], "/bin/test", "-x", BRELVOX_BIN})
            .codice != 0) {
      senzaRoot.clear();
    }
  }
  const struct {
    std::vector<std::string> prima;
    std::string err;
  } casi[] = {
      {{prlimit, "--nofile=16"},
       "brelvox: limite dei file aperti troppo basso (16; ne servono almeno 64): aumentarlo con ulimit -n\n"},
      {{prlimit, "--stack=65536"},
       "brelvox: limite dello stack troppo basso (64 KiB; ne servono almeno 512 KiB): aumentarlo con ulimit -s\n"},
      {{prlimit, "--nproc=1"},
       "brelvox: limite dei processi troppo basso (1; ne servono almeno 7 oltre a quelli già in corso dell'utente): "
       "aumentarlo con ulimit -u\n"},
      // A limit that would do, but for the descriptors the program was started with: 0 to 58.
      {{"/bin/bash", "-c", "for i in $(seq 3 58); do eval \"exec $i</dev/null\"; done; exec \"$@\"", "bash", prlimit,
        "--nofile=64"},
       "brelvox: limite dei file aperti troppo basso (64, di cui 59 già aperti all'avvio; ne servono almeno 61 "
       "liberi): aumentarlo con ulimit -n\n"},
      // Room for the program, not for its threads of the stack they get (1 GiB each here).
      {{prlimit, "--as=2147483648", "--stack=1073741824"},
       "brelvox: limite della memoria virtuale troppo basso per avviare 8 thread (2097152 KiB): aumentarlo con "
       "ulimit -v\n"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.prima.back());
    std::vector<std::string> argomenti = caso.prima;
    if (caso.prima.back() == "--nproc=1") {
      if (::geteuid() == 0 && senzaRoot.empty()) continue;  // no user but root to run it as
#ifdef __SANITIZE_ADDRESS__
      continue;  // the leak check at the exit needs a thread of its own
#endif
      argomenti.insert(argomenti.begin(), senzaRoot.begin(), senzaRoot.end());
    }
#ifdef __SANITIZE_ADDRESS__
    if (caso.prima[1].starts_with("--as=")) continue;  // the sanitizer's shadow needs far more
#endif
    argomenti.insert(argomenti.end(), kOffscreen.begin(), kOffscreen.end());
    OpzioniProcesso opzioni = suCartella(home);
    opzioni.limite = std::chrono::seconds(30);  // not the hang the check is there to prevent
    const testsupport::EsitoProcesso esito = eseguiProcesso(argomenti, opzioni);
    EXPECT_EQ(1, esito.codice);
    EXPECT_EQ(caso.err, esito.err);
    EXPECT_FALSE(std::filesystem::exists(home));  // no folder, no lock
  }
  {
    SCOPED_TRACE("soft limit raised");
    std::vector<std::string> argomenti = {prlimit, "--nofile=16:4096"};
    argomenti.insert(argomenti.end(), kOffscreen.begin(), kOffscreen.end());
    ProcessoInCorso programma(argomenti, suCartella(home));
    ASSERT_TRUE(entroBreve([&] { return avviato(programma.pid(), home) || !programma.inCorso(); })) << programma.err();
    EXPECT_TRUE(programma.inCorso()) << programma.err();
    EXPECT_EQ(std::string::npos, programma.err().find("limite")) << programma.err();
  }
}
