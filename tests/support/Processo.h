#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/CartellaProva.h"

namespace testsupport {

// A program run as a child process: standard input /dev/null, standard output
// and error captured.
struct EsitoProcesso {
  int codice = -1;       // exit status; -1 when ended by a signal or by the time limit
  int segnale = 0;       // the signal that ended it, 0 when it exited
  bool scaduto = false;  // still running at the time limit, then killed
  std::string out;
  std::string err;
};

struct OpzioniProcesso {
  std::vector<std::string> senza;  // variables taken out of this process's environment
  std::vector<std::string> con;    // "NAME=value" set in it
  std::chrono::milliseconds limite{std::chrono::seconds(120)};
  std::filesystem::path cartella{};  // the child's working folder ("": this process's)
  int uscita = -1;  // a descriptor given to the child as its standard output instead of the captured file
  int errori = -1;  // the same for its standard error
  bool chiusi = false;  // started with its descriptors 0, 1 and 2 closed
};

// The variables under which a program's files without a name are refused,
// as on a file system that has none (NFS): it then writes through
// temporaries with a name.
std::vector<std::string> senzaFileAnonimi();

// The variables under which a program is killed outright (SIGKILL) at the
// instant it renames a temporary over its file: just before the rename, or
// just after it (`dopo`); with `senzaAnonimi`, also on a file system
// without files without a name, as senzaFileAnonimi().
std::vector<std::string> uccisoAllaRinomina(bool dopo = false, bool senzaAnonimi = false);

// The variables under which the first synchronisation of a folder (fsync)
// of a program fails with the error number `errore`, as a disk's fault fails it.
std::vector<std::string> guastoSincronizzazione(int errore);

// The variables under which the `quale`-th seek of a program (lseek, 1 for
// its first) fails as a disk's fault does (EIO), and the file `fatto` is made
// when it does: a program that seeks fewer times runs as it would.
std::vector<std::string> guastoPosizionamento(long quale, const std::filesystem::path& fatto);

// Whether `condizione` comes true within a generous time (a program's start
// or a run's progress on a busy machine), asked every few milliseconds.
bool entroBreve(const std::function<bool()>& condizione);

// The files without a name (never given one, or deleted) that the process
// `pid` holds open in the folder `cartella`: what the kernel shows of them in
// /proc/<pid>/fd.
std::vector<std::string> fileSenzaNome(pid_t pid, const std::filesystem::path& cartella);

// The state letter of process `pid` in /proc ('R', 'S', 'T' stopped, ...; 0 when it is gone).
char statoProcesso(pid_t pid);

// Runs argomenti[0] with the other arguments and waits for its end (up to opzioni.limite).
EsitoProcesso eseguiProcesso(const std::vector<std::string>& argomenti, const OpzioniProcesso& opzioni = {});

// A program left running while the test goes on; killed (SIGKILL) at the end
// when still running. opzioni.limite is not used: attendi() takes its own.
class ProcessoInCorso {
 public:
  explicit ProcessoInCorso(const std::vector<std::string>& argomenti, const OpzioniProcesso& opzioni = {});
  ~ProcessoInCorso();
  ProcessoInCorso(const ProcessoInCorso&) = delete;
  ProcessoInCorso& operator=(const ProcessoInCorso&) = delete;

  pid_t pid() const { return pid_; }
  // False once it has ended (or when it could not be started).
  bool inCorso();
  // Its standard error so far.
  std::string err() const;
  // Waits for its end; still running after `limite`, it is killed (scaduto).
  EsitoProcesso attendi(std::chrono::milliseconds limite);
  // Sends `segnale`, then waits for its end.
  EsitoProcesso termina(int segnale = SIGKILL);

 private:
  bool raccogli(int opzioniAttesa);
  EsitoProcesso esito(bool scaduto) const;

  CartellaProva cartella_;
  pid_t pid_ = -1;
  std::optional<int> stato_;  // set once the child has been reaped
};

}  // namespace testsupport
