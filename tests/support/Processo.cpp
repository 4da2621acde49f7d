/*
 * Starts programs as child processes with posix_spawn and collects how they ended. The child's
 * environment is this process's own, minus the names in `senza` and those that `con` sets again,
 * followed by `con` itself. By default its standard output and error go to stdout.txt and
 * stderr.txt in the object's own test folder, which esito() reads back after an exit, a kill or a
 * failed start. The preload helpers only build "NAME=value" strings for OpzioniProcesso::con, each
 * naming the libraries the build passes in and the variables they read. The /proc helpers read
 * another process's descriptors and state.
 */
#include "support/Processo.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

// The part before the first '='; a text with no '=' comes back whole.
std::string nome(const std::string& variabile) { return variabile.substr(0, variabile.find('=')); }

// Example: with LANG=C in this environment and con {"LANG=it"}, LANG=C is dropped and LANG=it
// appended at the end, so a name set by `con` appears once, with its new value.
std::vector<std::string> ambiente(const OpzioniProcesso& opzioni) {
  std::vector<std::string> out;
  for (char** v = environ; *v != nullptr; ++v) {
    const std::string variabile(*v);
    bool togli = false;
    for (const std::string& n : opzioni.senza) togli = togli || nome(variabile) == n;
    for (const std::string& c : opzioni.con) togli = togli || nome(variabile) == nome(c);
    if (!togli) out.push_back(variabile);
  }
  out.insert(out.end(), opzioni.con.begin(), opzioni.con.end());
  return out;
}

// The pointers point into the strings of `testi`, which must outlive the result and stay unchanged
// meanwhile; the final null ends the array as posix_spawn needs.
std::vector<char*> puntatori(std::vector<std::string>& testi) {
  std::vector<char*> p;
  for (std::string& t : testi) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

namespace {

// The variables that load the libraries `librerie` into a program.
std::vector<std::string> precaricata(std::initializer_list<const char*> librerie) {
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  std::string elenco;
  // The libraries are joined with ':', the separator LD_PRELOAD reads; an ASAN_OPTIONS already set
  // is kept, with verify_asan_link_order=0 appended after it.
  for (const char* libreria : librerie) elenco += (elenco.empty() ? "" : ":") + std::string(libreria);
  // Where the program has the sanitizers' runtime, it then comes second.
  return {"LD_PRELOAD=" + elenco,
          "ASAN_OPTIONS=" + (sanitizer != nullptr ? std::string(sanitizer) + ":" : "") + "verify_asan_link_order=0"};
}

}  // namespace

std::vector<std::string> senzaFileAnonimi() { return precaricata({BRELVOX_SENZA_FILE_ANONIMI}); }

std::vector<std::string> uccisoAllaRinomina(bool dopo, bool senzaAnonimi) {
  std::vector<std::string> variabili =
      senzaAnonimi ? precaricata({BRELVOX_UCCISO_ALLA_RINOMINA, BRELVOX_SENZA_FILE_ANONIMI})
                   : precaricata({BRELVOX_UCCISO_ALLA_RINOMINA});
  if (dopo) variabili.push_back("BRELVOX_UCCISO_DOPO_LA_RINOMINA=1");
  return variabili;
}

std::vector<std::string> guastoSincronizzazione(int errore) {
  std::vector<std::string> variabili = precaricata({BRELVOX_GUASTO_SINCRONIZZAZIONE});
  variabili.push_back("BRELVOX_GUASTO_FSYNC=" + std::to_string(errore));
  return variabili;
}

std::vector<std::string> guastoPosizionamento(long quale, const std::filesystem::path& fatto) {
  std::vector<std::string> variabili = precaricata({BRELVOX_GUASTO_POSIZIONAMENTO});
  variabili.push_back("BRELVOX_GUASTO_SEEK=" + std::to_string(quale));
  variabili.push_back("BRELVOX_GUASTO_SEEK_FATTO=" + fatto.string());
  return variabili;
}

std::vector<std::string> fileSenzaNome(pid_t pid, const std::filesystem::path& cartella) {
  // The kernel appends this suffix to the link text of an open file whose name is gone; the prefix
  // test also takes files in subfolders of `cartella`.
  constexpr std::string_view kTolto = " (deleted)";
  const std::string dentro = cartella.string() + "/";
  std::vector<std::string> file;
  std::error_code ec;
  // With the error_code overload, a process that is gone or an unreadable folder yields no
  // entries, so an empty list, instead of an exception.
  for (const auto& voce : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    std::error_code letto;
    const std::string bersaglio = std::filesystem::read_symlink(voce.path(), letto).string();
    if (!letto && bersaglio.starts_with(dentro) && bersaglio.ends_with(kTolto)) file.push_back(bersaglio);
  }
  return file;
}

char statoProcesso(pid_t pid) {
  // "pid (comm) S ...": the name may hold blanks and parentheses, the state follows the last ')'.
  const std::string stat = leggiFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t fine = stat.rfind(')');
  // Example: for "42 (a) b) T 1 ..." the last ')' is the one after b, and two characters on stands
  // 'T'; with no ')' or nothing after it, 0.
  return fine != std::string::npos && fine + 2 < stat.size() ? stat[fine + 2] : 0;
}

bool entroBreve(const std::function<bool()>& condizione) {
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The condition is asked before the clock, so one already true costs no wait; false answers for
  // 60 s give false.
  while (!condizione()) {
    if (std::chrono::steady_clock::now() >= fine) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

EsitoProcesso eseguiProcesso(const std::vector<std::string>& argomenti, const OpzioniProcesso& opzioni) {
  return ProcessoInCorso(argomenti, opzioni).attendi(opzioni.limite);
}

ProcessoInCorso::ProcessoInCorso(const std::vector<std::string>& argomenti, const OpzioniProcesso& opzioni) {
  const std::string out = (cartella_ / "stdout.txt").string();
  const std::string err = (cartella_ / "stderr.txt").string();
  std::vector<std::string> args = argomenti;
  // The strings are held in locals so the argv and envp pointers stay valid until posix_spawn has
  // used them.
  std::vector<std::string> env = ambiente(opzioni);
  std::vector<char*> argv = puntatori(args);
  std::vector<char*> envp = puntatori(env);

  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  // posix_spawn_file_actions_addchdir_np is a glibc extension; the actions run in the child in the
  // order added.
  if (!opzioni.cartella.empty()) posix_spawn_file_actions_addchdir_np(&azioni, opzioni.cartella.c_str());
  if (opzioni.chiusi) {
    for (const int fd : {0, 1, 2}) posix_spawn_file_actions_addclose(&azioni, fd);
  } else {
    // Descriptor 0 is /dev/null so the child never reads this process's input; a descriptor given
    // in `uscita` or `errori` is duplicated onto 1 or 2 and stays open here, for the caller to
    // close.
    posix_spawn_file_actions_addopen(&azioni, 0, "/dev/null", O_RDONLY, 0);
    if (opzioni.uscita >= 0)
      posix_spawn_file_actions_adddup2(&azioni, opzioni.uscita, 1);
    else
      posix_spawn_file_actions_addopen(&azioni, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (opzioni.errori >= 0)
      posix_spawn_file_actions_adddup2(&azioni, opzioni.errori, 2);
    else
      posix_spawn_file_actions_addopen(&azioni, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  // On failure pid_ is -1, so inCorso() is false at once and attendi() returns with codice -1 and
  // segnale 0.
  if (posix_spawn(&pid_, argv[0], &azioni, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&azioni);
}

ProcessoInCorso::~ProcessoInCorso() { termina(); }

bool ProcessoInCorso::raccogli(int opzioniAttesa) {
  int stato = 0;
  // With WNOHANG, waitpid returns 0 while the child runs, so false means not yet ended; stato_ is
  // set only on a real reap.
  if (waitpid(pid_, &stato, opzioniAttesa) != pid_) return false;
  stato_ = stato;
  return true;
}

// stato_ is tested before waitpid so a reaped child is never waited for again, its pid possibly
// now another process's.
bool ProcessoInCorso::inCorso() { return pid_ > 0 && !stato_ && !raccogli(WNOHANG); }

std::string ProcessoInCorso::err() const { return leggiFile(cartella_ / "stderr.txt"); }

EsitoProcesso ProcessoInCorso::attendi(std::chrono::milliseconds limite) {
  const auto fine = std::chrono::steady_clock::now() + limite;
  while (inCorso()) {
    if (std::chrono::steady_clock::now() >= fine) {
      // The timed-out result does not look at the kill's status: codice stays -1 and segnale 0,
      // only scaduto is set.
      termina();
      return esito(true);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return esito(false);
}

EsitoProcesso ProcessoInCorso::termina(int segnale) {
  if (inCorso()) {
    kill(pid_, segnale);
    // A blocking wait after the signal reaps the child, leaving no zombie; a signal the child
    // ignores or catches keeps it waiting here.
    raccogli(0);
  }
  return esito(false);
}

EsitoProcesso ProcessoInCorso::esito(bool scaduto) const {
  EsitoProcesso e;
  e.scaduto = scaduto;
  // With stato_ unset (the child never started), codice stays -1 and segnale 0.
  if (!scaduto && stato_ && WIFEXITED(*stato_)) e.codice = WEXITSTATUS(*stato_);
  if (!scaduto && stato_ && WIFSIGNALED(*stato_)) e.segnale = WTERMSIG(*stato_);
  e.out = leggiFile(cartella_ / "stdout.txt");
  e.err = err();
  return e;
}

}  // namespace testsupport
