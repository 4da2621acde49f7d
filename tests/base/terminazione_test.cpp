// The termination handler: whichever thread takes the signal, the names of
// this process's files go, only those, then the signal acts as before.
#include "base/Terminazione.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <setjmp.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/FileSenzaNome.h"
#include "base/SostituzioneFile.h"
#include "support/CartellaProva.h"
#include "support/Processo.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CartellaProva;
using testsupport::leggiFile;
using testsupport::contenuto;
using testsupport::scriviTesto;

// How a child process running `corpo` ended: its exit status, or 128 + the
// signal that ended it. A child that hangs ends by SIGALRM; none leaves a core.
int inUnFiglio(const std::function<void()>& corpo) {
  const pid_t figlio = ::fork();
  if (figlio == 0) {
    const rlimit nessuno{0, 0};
    ::setrlimit(RLIMIT_CORE, &nessuno);
    ::alarm(120);
    corpo();
    ::_exit(0);
  }
  int stato = 0;
  ::waitpid(figlio, &stato, 0);
  return WIFSIGNALED(stato) ? 128 + WTERMSIG(stato) : WEXITSTATUS(stato);
}

// In a child: ends it with `codice` when `vero` does not hold, saying why.
void richiedi(bool vero, int codice, const std::string& perche) {
  if (vero) return;
  const std::string riga = "figlio: " + perche + "\n";
  [[maybe_unused]] const ssize_t scritto = ::write(STDERR_FILENO, riga.data(), riga.size());
  ::_exit(codice);
}

// A moment's wait for another thread.
void attendi() { ::poll(nullptr, 0, 1); }

base::Descrittore apriCartella(const fs::path& cartella) {
  return base::Descrittore(::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// `nome` made new in `cartella` and registered; its descriptor.
base::Descrittore creaRegistrato(base::NomeRegistrato& registrato, int cartella, const std::string& nome) {
  base::Descrittore fd;
  registrato.crea(cartella, nome, [&] {
    fd = base::Descrittore(::openat(cartella, nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    return fd.fd();
  });
  return fd;
}

constexpr int kSegnaliDiTermine[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                     SIGXCPU, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGSYS,  SIGTRAP};

// Each signal that ends a program removes the registered names of this
// process's files, then ends it as the signal does; a handler that was there
// before runs instead, and when it ends the process that is how it ends.
TEST(Terminazione, EverySignalRemovesTheNamesThenActsAsBefore) {
  CartellaProva prova;
  for (const int segnale : kSegnaliDiTermine) {
    SCOPED_TRACE(sigabbrev_np(segnale));
    EXPECT_EQ(128 + segnale, inUnFiglio([&] {
                std::signal(segnale, SIG_DFL);
                base::installaTerminazione();
                const base::Descrittore cartella = apriCartella(prova.percorso());
                base::NomeRegistrato a, b;
                const base::Descrittore fa = creaRegistrato(a, cartella.fd(), "r.out.tmp-Ab3xY9");
                const base::Descrittore fb = creaRegistrato(b, cartella.fd(), "altro");
                ::raise(segnale);
              }));
    EXPECT_EQ(contenuto(prova.percorso()), std::vector<std::string>{});
  }
  EXPECT_EQ(42, inUnFiglio([&] {
              std::signal(SIGTERM, [](int) { ::_exit(42); });
              base::installaTerminazione();
              const base::Descrittore cartella = apriCartella(prova.percorso());
              base::NomeRegistrato nome;
              const base::Descrittore fd = creaRegistrato(nome, cartella.fd(), "r.out.tmp-Ab3xY9");
              ::raise(SIGTERM);
            }));
  EXPECT_EQ(contenuto(prova.percorso()), std::vector<std::string>{});
}

// What was there before is told by the action itself, whatever its flags: a
// signal ignored with SA_SIGINFO set stays ignored, a default one so set ends
// the program as the signal does (neither is a handler to call).
TEST(Terminazione, APreviousActionIsTheSameWhateverItsFlags) {
  const struct {
    void (*azione)(int);
    int esito;
  } casi[] = {{SIG_IGN, 0}, {SIG_DFL, 128 + SIGUSR1}};
  CartellaProva prova;
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.esito);
    EXPECT_EQ(caso.esito, inUnFiglio([&] {
                struct sigaction prima {};
                prima.sa_handler = caso.azione;
                prima.sa_flags = SA_SIGINFO;
                ::sigaction(SIGUSR1, &prima, nullptr);
                base::installaTerminazione();
                const base::Descrittore cartella = apriCartella(prova.percorso());
                base::NomeRegistrato nome;
                const base::Descrittore fd = creaRegistrato(nome, cartella.fd(), "r.out.tmp-Ab3xY9");
                ::raise(SIGUSR1);
                nome.rimuovi();
              }));
    EXPECT_EQ(contenuto(prova.percorso()), std::vector<std::string>{});
  }
}

// A handler of the program's that jumps out of the signal, never returning:
// the names went, and the writes that follow, in any thread, are made whole
// (nothing waits for a handler that will not end).
TEST(Terminazione, AProgramsHandlerThatJumpsOutLeavesTheWritesFree) {
  static sigjmp_buf ripresa;
  CartellaProva prova;
  scriviTesto(prova / "r.out", "precedente");
  EXPECT_EQ(0, inUnFiglio([&] {
              std::signal(SIGUSR1, [](int) { ::siglongjmp(ripresa, 1); });
              base::installaTerminazione();
              base::simulaSenzaFileAnonimi(true);
              base::FileSostitutivo interrotto(prova / "r.out");
              interrotto.scrivi("interrotto");
              if (sigsetjmp(ripresa, 1) == 0) ::raise(SIGUSR1);
              richiedi(contenuto(prova.percorso()) == std::vector<std::string>{"r.out"}, 1, "a temporary stayed");
              // In a thread of its own: were it to wait for good, the watchdog's signal still ends this one.
              std::optional<base::ErroreFile> errore;
              std::thread([&] { errore = base::sostituisciFile(prova / "r.out", "nuovo"); }).join();
              richiedi(!errore, 2, errore ? errore->motivo : "");
            }));
  EXPECT_EQ("nuovo", leggiFile(prova / "r.out"));
  EXPECT_EQ(contenuto(prova.percorso()), std::vector<std::string>{"r.out"});
}

// The first process of a pid namespace (a container's program) is not ended
// by a signal's default action: the program goes on, the write whose
// temporary went fails naming the signal, and the writes that follow are
// made whole rather than waiting for good.
TEST(Terminazione, AProcessTheDefaultActionLeavesAloneGoesOn) {
  constexpr int kSenzaSpazio = 77;
  CartellaProva prova;
  scriviTesto(prova / "r.out", "precedente");
  const int esito = inUnFiglio([&] {
    if (::unshare(CLONE_NEWPID) != 0) ::_exit(kSenzaSpazio);
    const pid_t primo = ::fork();
    if (primo == 0) {
      base::installaTerminazione();
      base::simulaSenzaFileAnonimi(true);
      base::FileSostitutivo interrotto(prova / "r.out");
      interrotto.scrivi("interrotto");
      ::raise(SIGTERM);
      const auto errore = interrotto.conferma();
      richiedi(errore.has_value(), 1, "the write was confirmed");
      richiedi(errore->motivo == "il file temporaneo che doveva prenderne il posto è stato rimosso alla ricezione del segnale SIGTERM", 2, errore->motivo);
      const auto dopo = base::sostituisciFile(prova / "r.out", "nuovo");
      richiedi(!dopo, 3, dopo ? dopo->motivo : "");
      ::_exit(0);
    }
    // Were it to wait for good, only SIGKILL would end it.
    int stato = 0;
    if (!testsupport::entroBreve([&] { return ::waitpid(primo, &stato, WNOHANG) == primo; })) {
      ::kill(primo, SIGKILL);
      richiedi(false, 4, "the first process of the namespace never ended");
    }
    ::_exit(WIFEXITED(stato) ? WEXITSTATUS(stato) : 5);
  });
  if (esito == kSenzaSpazio) GTEST_SKIP() << "no pid namespace of its own";
  EXPECT_EQ(0, esito);
  EXPECT_EQ("nuovo", leggiFile(prova / "r.out"));
  EXPECT_EQ(contenuto(prova.percorso()), std::vector<std::string>{"r.out"});
}

// Deeper and deeper, until the stack runs out.
volatile int livelliMassimi = 1 << 30;
int scendi(int livello) {
  volatile char spazio[1024];
  spazio[livello % sizeof spazio] = static_cast<char>(livello);
  return livello < livelliMassimi ? scendi(livello + 1) + spazio[0] : 0;
}

// The thread that installed the handler overflows its stack: the handler
// still runs (on a stack of its own) and removes the names, then SIGSEGV
// ends the program.
TEST(Terminazione, AnOverflowedStackStillRemovesTheNames) {
  CartellaProva prova;
  const int esito = inUnFiglio([&] {
    const rlimit pila{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_STACK, &pila);
    base::installaTerminazione();
    const base::Descrittore cartella = apriCartella(prova.percorso());
    base::NomeRegistrato nome;
    const base::Descrittore fd = creaRegistrato(nome, cartella.fd(), "r.out.tmp-Ab3xY9");
    ::_exit(scendi(0));
  });
#ifdef __SANITIZE_ADDRESS__
  // There the sanitizer's own handler of a fault was the previous action: it reports and exits.
  EXPECT_NE(0, esito);
#else
  EXPECT_EQ(128 + SIGSEGV, esito);
#endif
  EXPECT_EQ(contenuto(prova.percorso()), std::vector<std::string>{});
}

// Only the very file made goes: a name that now names another file stays,
// a name given up stays, and a forked child's signal removes nothing of its
// parent's.
TEST(Terminazione, ASignalRemovesNothingThatIsNotThisProcesssOwn) {
  CartellaProva prova;
  EXPECT_EQ(128 + SIGTERM, inUnFiglio([&] {
              base::installaTerminazione();
              const base::Descrittore cartella = apriCartella(prova.percorso());
              base::NomeRegistrato scambiato, lasciato;
              const base::Descrittore fd = creaRegistrato(scambiato, cartella.fd(), "scambiato");
              const base::Descrittore altro = creaRegistrato(lasciato, cartella.fd(), "lasciato");
              lasciato.dimentica();
              // Another file takes the name meanwhile.
              fs::rename(prova / "scambiato", prova / "spostato");
              scriviTesto(prova / "scambiato", "di un altro");
              ::raise(SIGTERM);
            }));
  EXPECT_EQ("di un altro", leggiFile(prova / "scambiato"));
  EXPECT_EQ(contenuto(prova.percorso()), (std::vector<std::string>{"lasciato", "scambiato", "spostato"}));

  EXPECT_EQ(0, inUnFiglio([&] {
              base::installaTerminazione();
              const base::Descrittore cartella = apriCartella(prova.percorso());
              base::NomeRegistrato nome;
              const base::Descrittore fd = creaRegistrato(nome, cartella.fd(), "del.padre");
              const int figlio = inUnFiglio([] { ::raise(SIGTERM); });
              richiedi(figlio == 128 + SIGTERM, 1, "the child did not end by its signal");
              richiedi(fs::exists(prova / "del.padre"), 2, "the child removed its parent's file");
            }));
}

// A handler of the program's that returns: the program goes on, the handler
// still in place for the next signal, and a write whose temporary went fails
// naming the signal; the file it would replace stays as it was.
TEST(Terminazione, AProgramThatGoesOnAfterTheSignalIsToldWhyItsWriteFailed) {
  CartellaProva prova;
  scriviTesto(prova / "r.out", "precedente");
  EXPECT_EQ(0, inUnFiglio([&] {
              std::signal(SIGUSR1, [](int) {});
              base::installaTerminazione();
              base::simulaSenzaFileAnonimi(true);
              for (int volta = 1; volta <= 2; ++volta) {
                base::FileSostitutivo file(prova / "r.out");
                file.scrivi("nuovo");
                ::raise(SIGUSR1);
                const auto errore = file.conferma();
                richiedi(errore.has_value(), 1, "the write was confirmed");
                richiedi(errore->motivo == "il file temporaneo che doveva prenderne il posto è stato rimosso alla ricezione del segnale SIGUSR1", 2, errore->motivo);
              }
            }));
  EXPECT_EQ("precedente", leggiFile(prova / "r.out"));
  EXPECT_EQ(contenuto(prova.percorso()), std::vector<std::string>{"r.out"});
}

// The unique name a file without a name takes before its rename over the
// file replaced, with the writer held at that point and the signal taken by
// another thread: the name goes. Whether the signal then ends the program
// or the program goes on (the write failing), only the old file is left.
TEST(Terminazione, TheSignalInAnotherThreadRemovesTheNameBetweenLinkAndRename) {
  static std::atomic<bool> inPausa, libera;
  const struct {
    const char* caso;
    void (*precedente)(int);
    int esito;
  } casi[] = {{"predefinita", SIG_DFL, 128 + SIGTERM}, {"il programma continua", [](int) { libera = true; }, 0}};
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.caso);
    CartellaProva prova;
    scriviTesto(prova / "r.out", "precedente");
    EXPECT_EQ(caso.esito, inUnFiglio([&] {
                inPausa = false;
                libera = false;
                std::signal(SIGTERM, caso.precedente);
                base::installaTerminazione();
                base::provaPrimaDellaRinomina = [] {
                  inPausa = true;
                  while (!libera) attendi();
                };
                std::optional<base::ErroreFile> errore;
                std::thread scrittore([&] {
                  base::FileSostitutivo file(prova / "r.out");
                  file.scrivi("nuovo");
                  errore = file.conferma();
                });
                while (!inPausa) attendi();
                richiedi(contenuto(prova.percorso()).size() == 2, 1, "no unique name beside the file");
                ::pthread_kill(::pthread_self(), SIGTERM);
                scrittore.join();
                richiedi(errore.has_value(), 2, "the write was confirmed");
                richiedi(errore->motivo == "il file temporaneo che doveva prenderne il posto è stato rimosso alla ricezione del segnale SIGTERM", 3, errore->motivo);
              }));
    EXPECT_EQ("precedente", leggiFile(prova / "r.out"));
    EXPECT_EQ(contenuto(prova.percorso()), std::vector<std::string>{"r.out"});
  }
}

// A name being made (its inode not known yet) when another thread takes the
// signal: the handler waits for it to be made and registered, then removes it.
TEST(Terminazione, TheHandlerWaitsForANameBeingMadeInAnotherThread) {
  static std::atomic<bool> fatto, libera;
  static std::atomic<pid_t> gestore;
  CartellaProva prova;
  EXPECT_EQ(128 + SIGTERM, inUnFiglio([&] {
              std::signal(SIGTERM, SIG_DFL);
              base::installaTerminazione();
              const base::Descrittore cartella = apriCartella(prova.percorso());
              base::NomeRegistrato nome;
              base::Descrittore fd;
              std::thread creatore([&] {
                nome.crea(cartella.fd(), "nuovo", [&] {
                  fd = base::Descrittore(::openat(cartella.fd(), "nuovo", O_WRONLY | O_CREAT | O_EXCL, 0600));
                  fatto = true;
                  while (!libera) attendi();
                  return fd.fd();
                });
                ::pause();
              });
              // The handler's thread sleeps only in its wait: the name is let be made whole then.
              std::thread osserva([] {
                while (gestore == 0 || testsupport::statoProcesso(gestore) != 'S') attendi();
                libera = true;
              });
              while (!fatto) std::this_thread::yield();
              gestore = ::gettid();
              ::pthread_kill(::pthread_self(), SIGTERM);
              creatore.join();
              osserva.join();
            }));
  EXPECT_EQ(contenuto(prova.percorso()), std::vector<std::string>{});
}

// More writers at once than any small fixed table holds: each temporary
// registered, each removed by the signal.
TEST(Terminazione, EveryWriterOpenAtOnceIsRegistered) {
  CartellaProva prova;
  EXPECT_EQ(128 + SIGTERM, inUnFiglio([&] {
              base::installaTerminazione();
              base::simulaSenzaFileAnonimi(true);
              std::vector<std::unique_ptr<base::FileSostitutivo>> scrittori;
              for (int i = 0; i < 70; ++i) {
                scrittori.push_back(std::make_unique<base::FileSostitutivo>(prova / ("f" + std::to_string(i))));
                richiedi(scrittori.back()->valido(), 1, "writer " + std::to_string(i) + " refused");
                scrittori.back()->scrivi("contenuto");
              }
              richiedi(contenuto(prova.percorso()).size() == 70, 2, "not every temporary made");
              ::raise(SIGTERM);
            }));
  EXPECT_EQ(contenuto(prova.percorso()), std::vector<std::string>{});
}

}  // namespace
