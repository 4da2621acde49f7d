#include "base/SostituzioneFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace base {

namespace {

mode_t modoPredefinito(const std::filesystem::path& destinazione) {
  struct stat info {};
  if (::stat(destinazione.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t maschera = ::umask(0);
  ::umask(maschera);
  return 0666 & ~maschera;
}

// The data of `file` (or of a folder) on the disk; 0 or the error number.
int sincronizza(const std::filesystem::path& file, int flag) {
  const int fd = ::open(file.c_str(), flag | O_CLOEXEC);
  if (fd < 0) return errno;
  const int esito = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return esito;
}

}  // namespace

std::string motivoDiSistema(int numeroErrore) {
  return numeroErrore != 0 ? std::generic_category().message(numeroErrore) : "errore di scrittura";
}

FileSostitutivo::FileSostitutivo(std::filesystem::path destinazione, std::optional<mode_t> modo)
    : destinazione_(std::move(destinazione)) {
  std::string modello = destinazione_.string() + ".XXXXXX";
  const int fd = ::mkstemp(modello.data());
  if (fd < 0) {
    fallito(modello, errno);
    return;
  }
  temporaneo_ = modello;
  const bool permessi = ::fchmod(fd, modo.value_or(modoPredefinito(destinazione_))) == 0;
  const int erroreFchmod = errno;
  ::close(fd);
  if (!permessi) {
    fallito(temporaneo_, erroreFchmod);
    return;
  }
  errno = 0;
  out_.open(temporaneo_, std::ios::binary | std::ios::trunc);
  if (!out_) fallito(temporaneo_, errno);
}

FileSostitutivo::~FileSostitutivo() {
  if (!confermato_) scarta();
}

void FileSostitutivo::scrivi(std::string_view testo) {
  if (errore_) return;
  errno = 0;
  out_.write(testo.data(), static_cast<std::streamsize>(testo.size()));
  if (!out_) fallito(temporaneo_, errno);
}

std::optional<ErroreFile> FileSostitutivo::completa() {
  if (completato_ || errore_) return errore_;
  errno = 0;
  out_.flush();
  if (!out_) {
    fallito(temporaneo_, errno);
    return errore_;
  }
  out_.close();
  if (!out_) {
    fallito(temporaneo_, errno);
    return errore_;
  }
  if (const int e = sincronizza(temporaneo_, O_RDONLY)) {
    fallito(temporaneo_, e);
    return errore_;
  }
  completato_ = true;
  return std::nullopt;
}

std::optional<ErroreFile> FileSostitutivo::conferma() {
  if (confermato_ || errore_) return errore_;
  if (completa()) return errore_;
  if (std::rename(temporaneo_.c_str(), destinazione_.c_str()) != 0) {
    fallito(destinazione_, errno);
    return errore_;
  }
  confermato_ = true;
  // The new name on the disk too; a folder that cannot be synchronised still holds the file.
  const std::filesystem::path cartella = destinazione_.parent_path().empty() ? "." : destinazione_.parent_path();
  sincronizza(cartella, O_RDONLY | O_DIRECTORY);
  return std::nullopt;
}

void FileSostitutivo::fallito(const std::filesystem::path& file, int numeroErrore) {
  if (!errore_) errore_ = ErroreFile{file, motivoDiSistema(numeroErrore)};
  scarta();
}

void FileSostitutivo::scarta() noexcept {
  if (out_.is_open()) out_.close();
  if (!temporaneo_.empty()) ::unlink(temporaneo_.c_str());
}

std::optional<ErroreFile> sostituisciFile(const std::filesystem::path& destinazione, std::string_view testo,
                                          std::optional<mode_t> modo) {
  FileSostitutivo file(destinazione, modo);
  file.scrivi(testo);
  return file.conferma();
}

}  // namespace base
