#include "base/Descrittore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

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
  static const bool si = [] {
    Cammino cammino;
    return !cammina("/proc/self/fd", cammino) && cammino.esiste() && S_ISDIR(cammino.info.st_mode);
  }();
  return si;
}

mode_t permessiNuovi(const struct stat& cartella, mode_t proprio) {
  proprio &= S_IRWXU;
  // The group whose members may write the folder, and no one else: a folder
  // anyone may write (1777) has no team, and what is made there takes the
  // folder's group only where it has the set-group-id bit, else the user's.
  const bool delGruppo = (cartella.st_mode & (S_IWGRP | S_IWOTH)) == S_IWGRP &&
                         ((cartella.st_mode & S_ISGID) != 0 || cartella.st_gid == ::getegid());
  return delGruppo ? proprio | (proprio >> 3) : proprio;
}

mode_t permessiNuovi(int cartella, mode_t proprio) {
  struct stat info {};
  return ::fstat(cartella, &info) == 0 ? permessiNuovi(info, proprio) : (proprio & S_IRWXU);
}

bool gruppoProprio(gid_t gid) {
  if (gid == ::getegid()) return true;
  const int quanti = ::getgroups(0, nullptr);
  if (quanti <= 0) return false;
  std::vector<gid_t> gruppi(static_cast<std::size_t>(quanti));
  const int letti = ::getgroups(quanti, gruppi.data());
  return letti > 0 && std::find(gruppi.begin(), gruppi.begin() + letti, gid) != gruppi.begin() + letti;
}

bool fileDelGruppo(const struct stat& file, const struct stat& cartella, mode_t diritti) {
  return (permessiNuovi(cartella, S_IRWXU) & S_IRWXG) != 0 && file.st_gid == cartella.st_gid &&
         (file.st_mode & diritti) == diritti && gruppoProprio(cartella.st_gid);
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

// Opens `nome` in the folder open as `cartella` never waiting (a FIFO
// without a writer would hold the open) and keeps the descriptor only when
// its fstat shows a regular file, which is then left to block as any file
// does. Only ever given a file made by this open (O_CREAT | O_EXCL), a
// descriptor's link in /proc, or, where /proc is not there, a name just
// judged a regular file.
FileAperto apriSenzaAttesa(int cartella, const char* nome, int accesso, mode_t modo = 0) {
  FileAperto file;
  Descrittore fd(::openat(cartella, nome, accesso | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, modo));
  if (!fd.valido() || ::fstat(fd.fd(), &file.info) != 0) {
    file.errore = errno;
    return file;
  }
  if (!regolare(file.info.st_mode, file)) return file;
  const int flag = ::fcntl(fd.fd(), F_GETFL);
  if (flag >= 0) ::fcntl(fd.fd(), F_SETFL, flag & ~O_NONBLOCK);
  file.fd = std::move(fd);
  return file;
}

// The regular file open as the place `voce` (of fstat `info`), opened with
// `accesso` through the descriptor's own link: that very file, whatever its
// name names by now. ENOENT when /proc is not there to open it by.
FileAperto riapri(const Descrittore& voce, const struct stat& info, int accesso) {
  const std::string raggiunto = "/proc/self/fd/" + std::to_string(voce.fd());
  FileAperto file = apriSenzaAttesa(AT_FDCWD, raggiunto.c_str(), accesso & ~(O_CREAT | O_EXCL | O_NOFOLLOW));
  if (file.valido() && !stessoFile(file.info, info)) {
    file = FileAperto{};
    file.errore = ENOENT;
  }
  return file;
}

}  // namespace

Voce apriVoce(int cartella, const char* nome) {
  Voce voce{Descrittore(::openat(cartella, nome, O_PATH | O_NOFOLLOW | O_CLOEXEC)), {}};
  if (voce.fd.valido() && ::fstat(voce.fd.fd(), &voce.info) != 0) {
    const int errore = errno;
    voce.fd.chiudi();
    errno = errore;
  }
  return voce;
}

FileAperto apriNellaCartella(int cartella, const char* nome, int accesso, mode_t modo) {
  // A few rounds, each one lost only to a name made, or replaced, between its two opens.
  constexpr int kTentativi = 8;
  FileAperto file;
  for (int tentativo = 0; tentativo < kTentativi; ++tentativo) {
    file = FileAperto{};
    const Voce voce = apriVoce(cartella, nome);
    if (!voce.fd.valido()) {
      if (errno != ENOENT || (accesso & O_CREAT) == 0) {
        file.errore = errno;
        return file;
      }
      // Nothing there: made by this open alone, never through a link put there since.
      file = apriSenzaAttesa(cartella, nome, accesso | O_EXCL | O_NOFOLLOW, modo);
      if (file.valido() || file.errore != EEXIST || (accesso & O_EXCL) != 0) return file;
      continue;
    }
    if (S_ISLNK(voce.info.st_mode)) {
      // The link as it was met: its owner said by the refusal, however soon it goes.
      file.errore = ELOOP;
      file.info = voce.info;
      return file;
    }
    if (!regolare(voce.info.st_mode, file)) return file;
    if ((accesso & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
      file.errore = EEXIST;
      return file;
    }
    file = riapri(voce.fd, voce.info, accesso);
    if (file.valido() || file.errore != ENOENT || esisteProc()) return file;
    // No /proc: the name once more, kept only when it is still the file judged.
    file = apriSenzaAttesa(cartella, nome, (accesso & ~(O_CREAT | O_EXCL)) | O_NOFOLLOW);
    if (file.valido() && stessoFile(file.info, voce.info)) return file;
    if (!file.valido() && file.errore != ENOENT && file.errore != ELOOP && !file.nonRegolare) return file;
  }
  file = FileAperto{};
  file.errore = EAGAIN;  // the name kept changing under the opens
  return file;
}

namespace {

// The regular file the walk `cammino` reached, opened for reading: a
// descriptor of the process through its link; anything else through the
// walk's own descriptor, whatever its name names by now. Where /proc is not
// there, by its name in the walk's folder, and only when it is still the
// file the walk reached.
FileAperto apriRaggiunto(const Cammino& cammino) {
  if (cammino.ereditato >= 0) return apriSenzaAttesa(cammino.cartella.fd(), cammino.nome.c_str(), O_RDONLY);
  FileAperto file = riapri(cammino.voce, cammino.info, O_RDONLY);
  if (file.valido() || file.errore != ENOENT || esisteProc()) return file;
  file = apriNellaCartella(cammino.cartella.fd(), cammino.nome.c_str(), O_RDONLY);
  if (file.valido() && !stessoFile(file.info, cammino.info)) {
    file = FileAperto{};
    file.errore = ENOENT;  // gone from the name since the walk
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
    file.motivo = errore->motivo;
    return file;
  }
  // What the walk reached decides: a FIFO or a device is never opened (the
  // open alone lets a FIFO's waiting writer go, or acts on a device).
  if (!cammino.esiste())
    file.errore = ENOENT;
  else if (regolare(cammino.info.st_mode, file))
    file = apriRaggiunto(cammino);
  file.file = percorso;
  file.ereditato = cammino.ereditato;
  return file;
}

std::string motivoApertura(const FileAperto& file) {
  if (file.nonRegolare) return kNonFileRegolare;
  if (!file.motivo.empty()) return file.motivo;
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
  if (errore == EFBIG) motivo += " (oltre " + std::to_string(kLimiteLetturaIntera >> 20) + " MiB)";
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
