#include "base/Descrittore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <string>

#include "base/Cammino.h"
#include "base/ErroreFile.h"

namespace base {

Descrittore& Descrittore::operator=(Descrittore&& altro) noexcept {
  if (this != &altro) {
    chiudi();
    fd_ = altro.rilascia();
  }
  return *this;
}

int Descrittore::rilascia() noexcept {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void Descrittore::chiudi() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool esisteProc() {
  static const bool si = ::access("/proc/self/fd", X_OK) == 0;
  return si;
}

int numeroDescrittore(std::string_view testo) {
  int n = -1;
  const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), n);
  return errore == std::errc() && fine == testo.data() + testo.size() ? n : -1;
}

namespace {

// Whether a file of the mode `modo` is a regular file; if not, `file` says
// why, as erroreNonRegolare does.
bool regolare(mode_t modo, FileAperto& file) {
  const std::optional<ErroreFile> rifiuto = erroreNonRegolare({}, modo);
  if (!rifiuto) return true;
  file.errore = rifiuto->numero;
  file.nonRegolare = rifiuto->numero == 0;
  return false;
}

}  // namespace

FileAperto apriSenzaAttesa(int cartella, const char* nome, int accesso, mode_t modo) {
  FileAperto file;
  // O_NONBLOCK: a FIFO without a writer opens at once instead of waiting for one.
  Descrittore fd(::openat(cartella, nome, accesso | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, modo));
  struct stat info {};
  if (!fd.valido() || ::fstat(fd.fd(), &info) != 0) {
    file.errore = errno;
    return file;
  }
  if (!regolare(info.st_mode, file)) return file;
  const int flag = ::fcntl(fd.fd(), F_GETFL);
  if (flag >= 0) ::fcntl(fd.fd(), F_SETFL, flag & ~O_NONBLOCK);
  file.fd = std::move(fd);
  file.collegamenti = info.st_nlink;
  return file;
}

FileAperto apriNellaCartella(int cartella, const char* nome, int accesso, mode_t modo) {
  // A few rounds, each one lost only to a name made between its look and its open.
  constexpr int kTentativi = 8;
  FileAperto file;
  for (int tentativo = 0; tentativo < kTentativi; ++tentativo) {
    file = FileAperto{};
    struct stat info {};
    int crea = 0;
    if (::fstatat(cartella, nome, &info, AT_SYMLINK_NOFOLLOW) == 0) {
      if (S_ISLNK(info.st_mode)) {
        file.errore = ELOOP;
        return file;
      }
      if (!regolare(info.st_mode, file)) return file;
    } else if (errno != ENOENT || (accesso & O_CREAT) == 0) {
      file.errore = errno;
      return file;
    } else {
      crea = O_EXCL;
    }
    file = apriSenzaAttesa(cartella, nome, accesso | crea | O_NOFOLLOW, modo);
    if (file.valido() || file.errore != EEXIST || crea == 0 || (accesso & O_EXCL) != 0) return file;
  }
  return file;
}

namespace {

// The regular file the walk `cammino` reached, opened for reading: a
// descriptor of the process through its link; anything else through the
// walk's own descriptor, whatever its name names by now. Where /proc is not
// there, by its name, never through a link, and only when the name still
// names the file the walk reached, before the open and after it.
FileAperto apriRaggiunto(const Cammino& cammino) {
  if (cammino.ereditato >= 0) return apriSenzaAttesa(cammino.cartella.fd(), cammino.nome.c_str(), O_RDONLY);
  const std::string raggiunto = "/proc/self/fd/" + std::to_string(cammino.voce.fd());
  FileAperto file = apriSenzaAttesa(AT_FDCWD, raggiunto.c_str(), O_RDONLY);
  if (file.valido() || file.errore != ENOENT || esisteProc()) return file;
  struct stat prima {}, dopo {};
  const int cartella = cammino.cartella.fd();
  if (::fstatat(cartella, cammino.nome.c_str(), &prima, AT_SYMLINK_NOFOLLOW) != 0 ||
      !stessoFile(prima, cammino.info)) {
    file.errore = ENOENT;  // gone from the name since the walk
    return file;
  }
  file = apriNellaCartella(cartella, cammino.nome.c_str(), O_RDONLY);
  if (file.valido() && (::fstat(file.fd.fd(), &dopo) != 0 || !stessoFile(dopo, cammino.info))) {
    file = FileAperto{};
    file.errore = ENOENT;
  }
  return file;
}

}  // namespace

FileAperto apriFileRegolare(const std::filesystem::path& percorso) {
  FileAperto file;
  Cammino cammino;
  if (const std::optional<ErroreFile> errore = cammina(percorso, cammino)) {
    file.errore = errore->numero;
    file.file = errore->file;  // the path, or the link refused on the way
    return file;
  }
  // What the walk reached decides: a FIFO or a device is never opened (the
  // open alone lets a FIFO's waiting writer go, or acts on a device).
  if (!cammino.esiste())
    file.errore = ENOENT;
  else if (regolare(cammino.info.st_mode, file))
    file = apriRaggiunto(cammino);
  file.file = percorso;
  return file;
}

std::string motivoApertura(const FileAperto& file) {
  if (file.nonRegolare) return kNonFileRegolare;
  return motivoDiSistema(file.errore != 0 ? file.errore : EIO);
}

ErroreFile erroreApertura(const FileAperto& file) {
  return ErroreFile{file.file, motivoApertura(file), file.nonRegolare ? 0 : file.errore};
}

bool leggiTutto(int fd, std::string& testo) {
  testo.clear();
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) {
    if (static_cast<std::uintmax_t>(info.st_size) > kLimiteLetturaIntera) {
      errno = EFBIG;
      return false;
    }
    testo.reserve(static_cast<std::size_t>(info.st_size));
  }
  char blocco[65536];
  for (;;) {
    const ssize_t letti = ::read(fd, blocco, sizeof blocco);
    if (letti == 0) return true;
    if (letti < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A file that grows while it is read, or whose size says nothing (a pipe).
    if (testo.size() + static_cast<std::size_t>(letti) > kLimiteLetturaIntera) {
      errno = EFBIG;
      return false;
    }
    testo.append(blocco, static_cast<std::size_t>(letti));
  }
}

std::string motivoLettura(int errore) {
  std::string motivo = motivoDiSistema(errore);
  if (errore == EFBIG) motivo += " (over " + std::to_string(kLimiteLetturaIntera >> 20) + " MiB)";
  return motivo;
}

namespace {

bool leggiAperto(const FileAperto& file, std::string& testo, ErroreFile& errore) {
  if (!file.valido()) {
    errore = erroreApertura(file);
    return false;
  }
  if (!leggiTutto(file.fd.fd(), testo)) {
    const int numero = errno;
    errore = ErroreFile{file.file, motivoLettura(numero), numero};
    return false;
  }
  return true;
}

}  // namespace

bool leggiFileRegolare(const std::filesystem::path& percorso, std::string& testo, ErroreFile& errore) {
  return leggiAperto(apriFileRegolare(percorso), testo, errore);
}

bool leggiFileSeEsiste(const std::filesystem::path& percorso, std::optional<std::string>& testo,
                       ErroreFile& errore) {
  testo.reset();
  const FileAperto file = apriFileRegolare(percorso);
  if (!file.valido() && file.errore == ENOENT) return true;
  std::string letto;
  if (!leggiAperto(file, letto, errore)) return false;
  testo = std::move(letto);
  return true;
}

}  // namespace base
