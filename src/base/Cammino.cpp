#include "base/Cammino.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <string_view>
#include <utility>

#include "base/DescrittoriEreditati.h"
#include "base/NomiUtenti.h"

namespace base {

namespace {

namespace fs = std::filesystem;

// Links followed one after the other before the path counts as a loop (the system's own bound).
constexpr int kMassimoCollegamenti = 40;

Descrittore apriPercorso(int cartella, const char* nome, int altri = 0) {
  return Descrittore(::openat(cartella, nome, O_PATH | O_CLOEXEC | altri));
}

// What a question put to /proc found: the answer, or why there is none
// (`errore`, the system's error number), which refuses the path: a walk that
// took "cannot tell" for "no" would follow the program's own descriptor's
// link as anyone's.
struct Risposta {
  bool si = false;
  int errore = 0;
};

// Whether `nome` in the folder open as `cartella` is the folder open as `altra`;
// a name that is not there, or is no folder, is an answer: no.
Risposta stessaCartella(int cartella, const char* nome, int altra) {
  const Descrittore voce = apriPercorso(cartella, nome, O_DIRECTORY);
  if (!voce.valido()) return {false, errno == ENOENT || errno == ENOTDIR ? 0 : errno};
  struct stat x {}, y {};
  if (::fstat(voce.fd(), &x) != 0 || ::fstat(altra, &y) != 0) return {false, errno};
  return {stessoFile(x, y), 0};
}

// Puts the components of `testo` before those still to walk, in their order:
// no empty ones and no "."; a path that ends in '/' or "." names the folder
// itself, a last "." (only where nothing follows: a link's "dati/" or "/"
// before more components is a folder on the way like any other).
void davanti(std::string_view testo, std::deque<std::string>& resto) {
  std::deque<std::string> parti;
  for (std::size_t inizio = 0; inizio <= testo.size();) {
    const std::size_t fine = std::min(testo.find('/', inizio), testo.size());
    const std::string_view parte = testo.substr(inizio, fine - inizio);
    if (!parte.empty() && parte != ".") parti.emplace_back(parte);
    inizio = fine + 1;
  }
  if (resto.empty() && (testo.ends_with('/') || testo == "." || testo.ends_with("/."))) parti.emplace_back(".");
  resto.insert(resto.begin(), parti.begin(), parti.end());
}

// Whether a link (`collegamento`, its lstat) may be followed: only the
// user's and root's. Anyone else's could lead the walk wherever its owner
// chose, to a file of the user's among others, whoever owns the folder that
// holds it (its owner may write there, even where the sticky bit stops others).
bool collegamentoAmmesso(const struct stat& collegamento) {
  return collegamento.st_uid == ::geteuid() || collegamento.st_uid == 0;
}

// The refusal of `collegamento` (its lstat `info`), another user's link in
// the folder open as `cartella`.
ErroreFile collegamentoRifiutato(int cartella, const fs::path& collegamento, const struct stat& info) {
  return ErroreFile{collegamento, collegamentoNonSeguito(info.st_uid, cartellaAltrui(cartella)), EACCES};
}

// The text of the link open as `collegamento`; false with errno set.
bool leggiCollegamento(int collegamento, std::string& testo) {
  std::string letto(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(collegamento, "", letto.data(), letto.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) < letto.size()) {
      letto.resize(static_cast<std::size_t>(n));
      testo = std::move(letto);
      return true;
    }
    letto.resize(letto.size() * 2);
  }
}

// Whether the folder open as `cartella` is /proc/<n> of a thread of this
// process, the first or any other (they all share its descriptors): the
// kernel finds this process's number, as that /proc counts it (its "self"),
// only among the tasks of the same process.
Risposta cartellaDiUnNostroThread(int cartella) {
  const Descrittore proc = apriPercorso(cartella, "..", O_DIRECTORY);
  if (!proc.valido()) return {false, errno};
  const Descrittore self = apriPercorso(proc.fd(), "self", O_NOFOLLOW);
  std::string numero;
  // No "self" there: not /proc's own folder, or a /proc in which this process is not seen.
  if (!self.valido() || !leggiCollegamento(self.fd(), numero)) return {false, errno == ENOENT ? 0 : errno};
  if (numero.find('/') != std::string::npos) return {};
  const Descrittore compito = apriPercorso(cartella, ("task/" + numero).c_str(), O_DIRECTORY);
  if (!compito.valido()) return {false, errno == ENOENT ? 0 : errno};
  return {true, 0};
}

// Whether the folder open as `cartella` is this process's descriptor folder,
// /proc/<n>/fd or /proc/<n>/task/<m>/fd of any of its threads: told by what
// the folders are, whatever names led there.
Risposta cartellaDescrittori(int cartella) {
  struct statfs sistema {};
  if (::fstatfs(cartella, &sistema) != 0) return {false, errno};
  if (sistema.f_type != PROC_SUPER_MAGIC) return {};
  const Descrittore sopra = apriPercorso(cartella, "..", O_DIRECTORY);
  if (!sopra.valido()) return {false, errno};
  if (const Risposta fd = stessaCartella(sopra.fd(), "fd", cartella); !fd.si) return fd;
  if (const Risposta nostro = cartellaDiUnNostroThread(sopra.fd()); nostro.si || nostro.errore != 0) return nostro;
  // A task folder's <m> is one of <n>'s threads: the kernel finds no other there.
  const Descrittore compiti = apriPercorso(sopra.fd(), "..", O_DIRECTORY);
  if (!compiti.valido()) return {false, errno};
  const Descrittore processo = apriPercorso(compiti.fd(), "..", O_DIRECTORY);
  if (!processo.valido()) return {false, errno};
  if (const Risposta task = stessaCartella(processo.fd(), "task", compiti.fd()); !task.si) return task;
  return cartellaDiUnNostroThread(processo.fd());
}

// The walk's end: `nome` in `cartella`, with what stands there.
void arriva(Cammino& cammino, Descrittore cartella, const fs::path& testoCartella, const std::string& nome,
            Descrittore voce = {}, const struct stat& info = {}, int ereditato = -1) {
  cammino.cartella = std::move(cartella);
  cammino.testoCartella = testoCartella;
  cammino.nome = nome;
  cammino.voce = std::move(voce);
  cammino.info = info;
  cammino.ereditato = ereditato;
}

// The walk of cammina; `collegamentoFinale` takes the text of the link that
// is the path's own last component once it is followed.
std::optional<ErroreFile> percorri(const fs::path& percorso, Cammino& cammino, UltimoCollegamento ultimo,
                                   std::optional<std::string>& collegamentoFinale) {
  cammino = Cammino{};
  const std::string& testo = percorso.native();
  if (testo.empty()) return erroreDiSistema(percorso, ENOENT);
  const bool assoluto = testo.front() == '/';
  Descrittore cartella = apriPercorso(AT_FDCWD, assoluto ? "/" : ".", O_DIRECTORY);
  if (!cartella.valido()) return erroreDiSistema(percorso, errno);
  fs::path visto = assoluto ? "/" : "";  // the folder reached, as text: it names a link refused
  std::deque<std::string> resto;
  davanti(testo, resto);
  int collegamenti = 0;
  bool finaleDaCollegamento = false;  // the last component is a link's: missing, it is a dangling link
  while (!resto.empty()) {
    const std::string nome = std::move(resto.front());
    resto.pop_front();
    const bool finale = resto.empty();
    if (nome == ".") {  // only ever last
      Descrittore stessa = apriPercorso(cartella.fd(), ".", O_DIRECTORY);
      struct stat info {};
      if (!stessa.valido() || ::fstat(stessa.fd(), &info) != 0) return erroreDiSistema(percorso, errno);
      arriva(cammino, std::move(cartella), visto, nome, std::move(stessa), info);
      return std::nullopt;
    }
    if (nome == "..") {
      Descrittore sopra = apriPercorso(cartella.fd(), "..", O_DIRECTORY);
      if (!sopra.valido()) return erroreDiSistema(percorso, errno);
      cartella = std::move(sopra);
      visto /= nome;
      if (finale) resto.emplace_back(".");
      continue;
    }
    Descrittore voce = apriPercorso(cartella.fd(), nome.c_str(), O_NOFOLLOW);
    struct stat info {};
    if (!voce.valido() || ::fstat(voce.fd(), &info) != 0) {
      const int errore = errno;
      if (errore == ENOENT) {
        const Risposta descrittori = cartellaDescrittori(cartella.fd());
        if (descrittori.errore != 0) return erroreDiSistema(percorso, descrittori.errore);
        if (descrittori.si) return erroreDiSistema(percorso, EBADF);
      }
      if (errore != ENOENT || !finale || finaleDaCollegamento) return erroreDiSistema(percorso, errore);
      arriva(cammino, std::move(cartella), visto, nome);  // a new file
      return std::nullopt;
    }
    const bool segui = S_ISLNK(info.st_mode) && !(finale && ultimo == UltimoCollegamento::NonSeguire);
    const Risposta descrittori = segui ? cartellaDescrittori(cartella.fd()) : Risposta{};
    if (descrittori.errore != 0) return erroreDiSistema(percorso, descrittori.errore);
    if (descrittori.si) {
      const int fd = numeroDescrittore(nome);
      if (!descrittoreEreditato(fd)) return erroreDiSistema(percorso, EBADF);
      if (!finale) {  // on in the folder it holds
        Descrittore tenuta = apriPercorso(cartella.fd(), nome.c_str(), O_DIRECTORY);
        if (!tenuta.valido()) return erroreDiSistema(percorso, errno);
        cartella = std::move(tenuta);
        visto /= nome;
        continue;
      }
      if (::fstat(fd, &info) != 0) return erroreDiSistema(percorso, errno);
      arriva(cammino, std::move(cartella), visto, nome, std::move(voce), info, fd);
      return std::nullopt;
    }
    if (segui) {
      if (++collegamenti > kMassimoCollegamenti) return erroreDiSistema(percorso, ELOOP);
      if (!collegamentoAmmesso(info)) return collegamentoRifiutato(cartella.fd(), visto / nome, info);
      std::string bersaglio;
      if (!leggiCollegamento(voce.fd(), bersaglio)) return erroreDiSistema(percorso, errno);
      if (bersaglio.empty()) return erroreDiSistema(percorso, ENOENT);
      if (bersaglio.front() == '/') {
        cartella = apriPercorso(AT_FDCWD, "/", O_DIRECTORY);
        if (!cartella.valido()) return erroreDiSistema(percorso, errno);
        visto = "/";
      }
      if (finale && !finaleDaCollegamento) collegamentoFinale = bersaglio;
      davanti(bersaglio, resto);
      finaleDaCollegamento = finaleDaCollegamento || finale;
      continue;
    }
    if (finale) {
      arriva(cammino, std::move(cartella), visto, nome, std::move(voce), info);
      return std::nullopt;
    }
    visto /= nome;
    if (!S_ISDIR(info.st_mode)) return erroreDiSistema(percorso, ENOTDIR);
    cartella = std::move(voce);
  }
  return erroreDiSistema(percorso, ENOENT);  // not reached: the last component ends the walk
}

}  // namespace

std::optional<ErroreFile> cammina(const fs::path& percorso, Cammino& cammino, UltimoCollegamento ultimo) {
  std::optional<std::string> collegamentoFinale;
  std::optional<ErroreFile> errore = percorri(percorso, cammino, ultimo, collegamentoFinale);
  const bool senzaFile = errore && (errore->numero == ENOENT || errore->numero == ELOOP || errore->numero == ENOTDIR);
  if (senzaFile && collegamentoFinale) errore->collegamentoInterrotto = std::move(collegamentoFinale);
  return errore;
}

std::optional<uid_t> cartellaAltrui(int cartella) {
  struct stat info {};
  if (::fstat(cartella, &info) != 0 || info.st_uid == ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) == 0)
    return std::nullopt;
  return info.st_uid;
}

std::string collegamentoNonSeguito(uid_t proprietario, std::optional<uid_t> cartella) {
  std::string motivo = "collegamento simbolico dell'utente " + nomeUtente(proprietario) + ", non seguito";
  if (cartella) motivo += " (la cartella è di " + nomeUtente(*cartella) + " e altri utenti possono scrivervi)";
  return motivo;
}

std::optional<std::string> testoCollegamento(const Cammino& cammino) {
  std::string testo;
  if (!cammino.esiste() || !S_ISLNK(cammino.info.st_mode) || !leggiCollegamento(cammino.voce.fd(), testo))
    return std::nullopt;
  return testo;
}

}  // namespace base
