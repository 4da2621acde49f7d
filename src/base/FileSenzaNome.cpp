/*
 * Makes files in a folder open as a descriptor: first a file with no name through O_TMPFILE, and
 * where the file system refuses those, a file under a random name made with O_EXCL, registered
 * through NomeRegistrato and unlinked at once. nomeCasuale builds the names, and creaNomeUnico
 * retries them while they come back EEXIST. nomeDelFile and rinominaSenzaSostituire check and move
 * names without replacing another file. A process-wide flag lets tests force the named path.
 */
#include "base/FileSenzaNome.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "base/Terminazione.h"

namespace base {

namespace {

// Whether an O_TMPFILE open failed because the file system has no files
// without a name (rather than for a reason any file would meet).
bool senzaFileAnonimi(int errore) { return errore == EOPNOTSUPP || errore == EISDIR || errore == EINVAL; }

// Set by simulaSenzaFileAnonimi; atomic, so a store and a load from different threads do not race.
std::atomic<bool> simulaSenzaAnonimi{false};

constexpr char kCaratteri[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Six characters from an alphabet of 62 give about 5.7e10 names for each prefix and suffix.
constexpr std::size_t kCasuali = 6;

// A folder removed meanwhile refuses a file without a name with EPERM on
// some file systems: what the user is told is that it is gone.
int erroreNellaCartella(int cartella, int errore) {
  struct stat info {};
  // A link count of zero means the folder was removed while still open, so ENOENT replaces the
  // error the open gave.
  return ::fstat(cartella, &info) == 0 && info.st_nlink == 0 ? ENOENT : errore;
}

}  // namespace

bool nomeDelFile(int cartella, const char* nome, int fd) {
  struct stat visto {}, aperto {};
  // AT_SYMLINK_NOFOLLOW stats a symbolic link at the name as itself, not as its target.
  if (::fstatat(cartella, nome, &visto, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(fd, &aperto) != 0) return false;
  if (stessoFile(visto, aperto)) return true;
  errno = 0;  // another file at the name
  return false;
}

bool rinominaSenzaSostituire(int cartella, const std::string& da, const std::string& a) {
  if (::renameat2(cartella, da.c_str(), cartella, a.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL or ENOSYS means RENAME_NOREPLACE is not available here; any other error is the rename's
  // own and is returned as it is.
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat info {};
  // A check followed by a plain rename: a name made between the two would be replaced, as the
  // header allows.
  if (::fstatat(cartella, a.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::renameat(cartella, da.c_str(), cartella, a.c_str()) == 0;
}

std::string nomeCasuale(std::string_view prefisso, std::string_view suffisso) {
  unsigned char casuali[kCasuali];
  // When getrandom gives fewer bytes or fails, a clock, pid and counter mix is stepped by a 64-bit
  // multiply-add and xor-shift; the counter keeps two calls in the same clock tick apart.
  if (::getrandom(casuali, sizeof casuali, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof casuali)) {
    static std::atomic<unsigned> contatore{0};
    unsigned long long x = static_cast<unsigned long long>(
                               std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           (static_cast<unsigned long long>(::getpid()) << 32) ^ contatore.fetch_add(7919);
    for (unsigned char& c : casuali) {
      c = static_cast<unsigned char>(x);
      x = x * 6364136223846793005ULL + 1442695040888963407ULL;
      x ^= x >> 29;
    }
  }
  std::string nome(prefisso);
  // Each byte picks a character modulo 62: byte 200 gives 200 % 62 = 14, which is 'O'.
  for (const unsigned char c : casuali) nome.push_back(kCaratteri[c % (sizeof kCaratteri - 1)]);
  nome += suffisso;
  return nome;
}

bool eNomeCasuale(std::string_view nome, std::string_view prefisso, std::string_view suffisso) {
  if (nome.size() != prefisso.size() + kCasuali + suffisso.size() || !nome.starts_with(prefisso) ||
      !nome.ends_with(suffisso))
    return false;
  const std::string_view caratteri(kCaratteri, sizeof kCaratteri - 1);
  // The six middle characters must all come from the alphabet, so a name with the right prefix and
  // suffix but, say, a '-' there is rejected.
  return nome.substr(prefisso.size(), kCasuali).find_first_not_of(caratteri) == std::string_view::npos;
}

std::string creaNomeUnico(NomeRegistrato& registrazione, int cartella, std::string_view prefisso,
                          const std::function<int(const std::string&)>& fai, std::string_view suffisso) {
  constexpr int kTentativi = 100;
  for (int tentativo = 0; tentativo < kTentativi; ++tentativo) {
    const std::string nome = nomeCasuale(prefisso, suffisso);
    if (registrazione.crea(cartella, nome, [&] { return fai(nome); })) return nome;
    // Any error but EEXIST, such as ENAMETOOLONG, would recur for every name, so the loop stops at
    // once.
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

Descrittore apriFileSenzaNome(int cartella, int accesso, mode_t modo, bool& senzaSupporto) {
  senzaSupporto = simulaSenzaAnonimi.load();
  if (senzaSupporto) {
    errno = EOPNOTSUPP;
    return {};
  }
  Descrittore fd(::openat(cartella, ".", O_TMPFILE | accesso | O_CLOEXEC, modo));
  if (fd.valido()) return fd;
  const int errore = errno;
  // Only a file system without unnamed files calls for a named one; another error, such as a
  // denied permission, is returned to the caller.
  senzaSupporto = senzaFileAnonimi(errore);
  errno = senzaSupporto ? errore : erroreNellaCartella(cartella, errore);
  return fd;
}

Descrittore creaFileAnonimo(int cartella) {
  bool senzaSupporto = false;
  Descrittore anonimo = apriFileSenzaNome(cartella, O_RDWR, 0600, senzaSupporto);
  if (anonimo.valido() || !senzaSupporto) return anonimo;
  Descrittore fd;
  NomeRegistrato registrato;
  const std::string nome = creaNomeUnico(registrato, cartella, ".anonimo-", [&](const std::string& n) {
    // O_EXCL fails with EEXIST on a name already taken, which drives the retry; O_NOFOLLOW refuses
    // a link standing at the name.
    fd = Descrittore(::openat(cartella, n.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    return fd.fd();
  });
  if (nome.empty()) {
    // errno is kept across the close, which may change it.
    const int errore = errno;
    fd.chiudi();
    errno = errore;
    return {};
  }
  // Made just now (O_EXCL); unlinked only while the name is still that file.
  registrato.rimuovi();
  return fd;
}

void simulaSenzaFileAnonimi(bool si) { simulaSenzaAnonimi.store(si); }

}  // namespace base
