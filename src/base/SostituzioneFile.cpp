#include "base/SostituzioneFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace base {

namespace {

namespace fs = std::filesystem;

// What follows a replaced file's name in its temporaries' names, before the
// six letters or digits.
constexpr std::string_view kSegno = ".tmp-";

mode_t modoPredefinito(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t maschera = ::umask(0);
  ::umask(maschera);
  return 0666 & ~maschera;
}

fs::path cartellaDi(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : "."; }

// The data of the folder on the disk; 0 or the error number.
int sincronizzaCartella(const fs::path& cartella) {
  const int fd = ::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int esito = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return esito;
}

}  // namespace

std::string motivoDiSistema(int numeroErrore) {
  return numeroErrore != 0 ? std::generic_category().message(numeroErrore) : "errore di scrittura";
}

fs::path fileSostituito(const fs::path& destinazione, std::error_code& ec) {
  ec.clear();
  std::error_code nessuno;
  if (!fs::is_symlink(destinazione, nessuno)) return destinazione;
  return fs::canonical(destinazione, ec);
}

FileSostitutivo::FileSostitutivo(fs::path destinazione, std::optional<mode_t> modo)
    : destinazione_(std::move(destinazione)) {
  std::error_code ec;
  sostituito_ = fileSostituito(destinazione_, ec);
  if (ec) {
    fallito(destinazione_, ec.value());
    return;
  }
  rimuoviTemporaneiAbbandonati(sostituito_);
  const std::string modello = sostituito_.string() + std::string(kSegno) + "XXXXXX";
  blocco_.emplace(Temporaneo::Tipo::File, modello);
  if (!blocco_->valido()) {
    fallito(modello, blocco_->errore());
    return;
  }
  temporaneo_ = blocco_->percorso();
  if (::fchmod(blocco_->fd(), modo.value_or(modoPredefinito(sostituito_))) != 0) {
    fallito(temporaneo_, errno);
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
  if (::fsync(blocco_->fd()) != 0) {
    fallito(temporaneo_, errno);
    return errore_;
  }
  completato_ = true;
  return std::nullopt;
}

std::optional<ErroreFile> FileSostitutivo::conferma() {
  if (confermato_ || errore_) return errore_;
  if (completa()) return errore_;
  if (std::rename(temporaneo_.c_str(), sostituito_.c_str()) != 0) {
    fallito(destinazione_, errno);
    return errore_;
  }
  confermato_ = true;
  blocco_->lascia();
  // The new name on the disk too; a folder that cannot be synchronised still holds the file.
  sincronizzaCartella(cartellaDi(sostituito_));
  return std::nullopt;
}

void FileSostitutivo::fallito(const fs::path& file, int numeroErrore) {
  if (!errore_) errore_ = ErroreFile{file, motivoDiSistema(numeroErrore)};
  scarta();
}

void FileSostitutivo::scarta() noexcept {
  if (out_.is_open()) out_.close();
  blocco_.reset();
}

std::optional<ErroreFile> sostituisciFile(const fs::path& destinazione, std::string_view testo,
                                          std::optional<mode_t> modo) {
  FileSostitutivo file(destinazione, modo);
  file.scrivi(testo);
  return file.conferma();
}

void rimuoviTemporaneiAbbandonati(const fs::path& destinazione) {
  std::error_code ec;
  const fs::path file = fileSostituito(destinazione, ec);
  if (ec || !file.has_filename()) return;
  const std::string nome = file.filename().string();
  rimuoviTemporaneiAbbandonati(cartellaDi(file), [&nome](std::string_view n) { return n == nome; });
}

void rimuoviTemporaneiAbbandonati(const fs::path& cartella, const std::function<bool(std::string_view)>& fileNostro) {
  constexpr std::size_t kCoda = kSegno.size() + 6;
  rimuoviAbbandonati(cartella, Temporaneo::Tipo::File, [&fileNostro](std::string_view nome) {
    if (nome.size() <= kCoda) return false;
    const std::string_view file = nome.substr(0, nome.size() - kCoda);
    return nomeUnico(nome.substr(file.size()), kSegno) && fileNostro(file);
  });
}

}  // namespace base
