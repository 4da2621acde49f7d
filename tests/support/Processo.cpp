#include "support/Processo.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "support/CartellaProva.h"

extern char** environ;

namespace testsupport {

namespace {

std::string leggi(const std::filesystem::path& percorso) {
  std::ifstream in(percorso, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string nome(const std::string& variabile) { return variabile.substr(0, variabile.find('=')); }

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

std::vector<char*> puntatori(std::vector<std::string>& testi) {
  std::vector<char*> p;
  for (std::string& t : testi) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

EsitoProcesso eseguiProcesso(const std::vector<std::string>& argomenti, const OpzioniProcesso& opzioni) {
  CartellaProva cartella;
  const std::string out = (cartella / "stdout.txt").string();
  const std::string err = (cartella / "stderr.txt").string();
  std::vector<std::string> args = argomenti;
  std::vector<std::string> env = ambiente(opzioni);
  std::vector<char*> argv = puntatori(args);
  std::vector<char*> envp = puntatori(env);

  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  posix_spawn_file_actions_addopen(&azioni, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&azioni, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&azioni, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  EsitoProcesso esito;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &azioni, nullptr, argv.data(), envp.data()) == 0) {
    const auto fine = std::chrono::steady_clock::now() + opzioni.limite;
    int stato = 0;
    while (waitpid(pid, &stato, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= fine) {
        esito.scaduto = true;
        kill(pid, SIGKILL);
        waitpid(pid, &stato, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!esito.scaduto && WIFEXITED(stato)) esito.codice = WEXITSTATUS(stato);
  }
  posix_spawn_file_actions_destroy(&azioni);
  esito.out = leggi(out);
  esito.err = leggi(err);
  return esito;
}

}  // namespace testsupport
