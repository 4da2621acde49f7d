#include "base/AvvioProcesso.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/Descrittore.h"
#include "base/DescrittoriEreditati.h"
#include "base/DescrittoriStandard.h"
#include "base/ErroreFile.h"
#include "base/Terminazione.h"

namespace base {

namespace {

void alzaLimiteFileAperti() {
  rlimit limite{};
  if (::getrlimit(RLIMIT_NOFILE, &limite) != 0) return;
  // RLIM_INFINITY is the largest value, so the cap holds it too.
  const rlim_t voluto = std::min<rlim_t>(limite.rlim_max, kTettoFileAperti);
  if (limite.rlim_cur >= voluto) return;
  limite.rlim_cur = voluto;
  ::setrlimit(RLIMIT_NOFILE, &limite);
}

// The soft limit `risorsa`, or RLIM_INFINITY when it cannot be read.
rlim_t limiteAttuale(int risorsa) {
  rlimit limite{};
  return ::getrlimit(risorsa, &limite) == 0 ? limite.rlim_cur : RLIM_INFINITY;
}

std::string troppoBasso(const std::string& cosa, const std::string& valore, const std::string& minimo,
                        const char* opzione) {
  return "limite " + cosa + " troppo basso (" + valore + "; ne servono almeno " + minimo + "): aumentarlo con ulimit " +
         opzione;
}

// How many more descriptors this process can open, counted up to `quanti`
// by opening them (on nothing: no file need exist) and letting them go.
std::uint64_t descrittoriLiberi(std::uint64_t quanti) {
  std::vector<Descrittore> aperti;
  while (aperti.size() < quanti) {
    Descrittore fd(::eventfd(0, EFD_CLOEXEC));
    if (!fd.valido()) break;
    aperti.push_back(std::move(fd));
  }
  return aperti.size();
}

// Starts `quanti` threads that live at once, then lets them end: the error
// of the first that could not start, 0 when all did. Their stack is
// `stack` bytes, or with 0 the size the system gives a thread, which the
// program's own threads get.
int avviaThread(int quanti, std::size_t stack) {
  std::mutex attesa;
  std::vector<pthread_t> avviati;
  int errore = 0;
  {
    const std::lock_guard tenuta(attesa);
    pthread_attr_t attributi;
    ::pthread_attr_init(&attributi);
    if (stack != 0) ::pthread_attr_setstacksize(&attributi, stack);
    for (int i = 0; i < quanti && errore == 0; ++i) {
      pthread_t thread{};
      errore = ::pthread_create(
          &thread, &attributi,
          [](void* m) -> void* {
            const std::lock_guard attende(*static_cast<std::mutex*>(m));
            return nullptr;
          },
          &attesa);
      if (errore == 0) avviati.push_back(thread);
    }
    ::pthread_attr_destroy(&attributi);
  }
  for (const pthread_t thread : avviati) ::pthread_join(thread, nullptr);
  return errore;
}

}  // namespace

void preparaProcesso() {
  alzaLimiteFileAperti();
  registraDescrittoriEreditati();
  preparaDescrittoriStandard();
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  installaTerminazione();
}

std::optional<std::string> limiteInsufficiente(const RisorseMinime& minime) {
  if (const rlim_t file = limiteAttuale(RLIMIT_NOFILE); file < minime.fileAperti) {
    return troppoBasso("dei file aperti", std::to_string(file), std::to_string(minime.fileAperti), "-n");
  }
  // The minimum counts the standard three; any other descriptor the program
  // was started with takes room from it.
  const std::uint64_t servono = minime.fileAperti > 3 ? minime.fileAperti - 3 : 0;
  if (const std::uint64_t liberi = descrittoriLiberi(servono); liberi < servono) {
    const rlim_t file = limiteAttuale(RLIMIT_NOFILE);
    return troppoBasso("dei file aperti",
                       std::to_string(file) + ", di cui " + std::to_string(file - liberi) + " già aperti all'avvio",
                       std::to_string(servono) + " liberi", "-n");
  }
  if (const rlim_t stack = limiteAttuale(RLIMIT_STACK); stack / 1024 < minime.stackKiB) {
    return troppoBasso("dello stack", std::to_string(stack / 1024) + " KiB", std::to_string(minime.stackKiB) + " KiB",
                       "-s");
  }
  const int aggiunti = minime.thread - 1;
  if (aggiunti <= 0) return std::nullopt;
  const int errore = avviaThread(aggiunti, 0);
  if (errore == 0) return std::nullopt;
  // Threads that start with a small stack where those of the program's size
  // cannot lack memory, not processes.
  const rlim_t memoria = std::min(limiteAttuale(RLIMIT_AS), limiteAttuale(RLIMIT_DATA));
  if (memoria != RLIM_INFINITY && avviaThread(aggiunti, std::size_t{64} << 10) == 0) {
    return "limite della memoria virtuale troppo basso per avviare " + std::to_string(minime.thread) + " thread (" +
           std::to_string(memoria / 1024) + " KiB): aumentarlo con ulimit " +
           (memoria == limiteAttuale(RLIMIT_AS) ? "-v" : "-d");
  }
  // A limit on the user's processes counts threads too, those of the user's
  // other programs included.
  if (const rlim_t processi = limiteAttuale(RLIMIT_NPROC); errore == EAGAIN && processi != RLIM_INFINITY) {
    return troppoBasso("dei processi", std::to_string(processi),
                       std::to_string(aggiunti) + " oltre a quelli già in corso dell'utente", "-u");
  }
  return "impossibile avviare i " + std::to_string(minime.thread) + " thread del programma: " + motivoDiSistema(errore);
}

}  // namespace base
