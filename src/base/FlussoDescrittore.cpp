#include "base/FlussoDescrittore.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace base {

bool scriviTutto(int fd, const char* dati, std::size_t quanti) {
  while (quanti > 0) {
    const ssize_t scritti = ::write(fd, dati, quanti);
    if (scritti > 0) {
      dati += scritti;
      quanti -= static_cast<std::size_t>(scritti);
    } else if (scritti < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A closed reader or a bad descriptor shows in the next write.
      pollfd attesa{fd, POLLOUT, 0};
      if (::poll(&attesa, 1, -1) < 0 && errno != EINTR) return false;
    } else if (scritti == 0 || errno != EINTR) {
      if (scritti == 0) errno = EIO;
      return false;
    }
  }
  return true;
}

BufferScrittura::BufferScrittura(int fd, std::size_t dimensione)
    : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(dimensione)), dimensione_(dimensione) {
  setp(buffer_.get(), buffer_.get() + dimensione_);
}

bool BufferScrittura::svuota() {
  const std::size_t quanti = static_cast<std::size_t>(pptr() - pbase());
  setp(buffer_.get(), buffer_.get() + dimensione_);
  return scriviTutto(fd_, buffer_.get(), quanti);
}

BufferScrittura::int_type BufferScrittura::overflow(int_type c) {
  if (!svuota()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char carattere = traits_type::to_char_type(c);
  if (dimensione_ == 0) return scriviTutto(fd_, &carattere, 1) ? c : traits_type::eof();
  *pptr() = carattere;
  pbump(1);
  return c;
}

std::streamsize BufferScrittura::xsputn(const char* testo, std::streamsize quanti) {
  const auto n = static_cast<std::size_t>(quanti);
  if (n <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), testo, n);
    pbump(static_cast<int>(n));
    return quanti;
  }
  if (!svuota()) return 0;
  if (n >= dimensione_) return scriviTutto(fd_, testo, n) ? quanti : 0;
  std::memcpy(pptr(), testo, n);
  pbump(static_cast<int>(n));
  return quanti;
}

int BufferScrittura::sync() { return svuota() ? 0 : -1; }

FlussoDescrittore::FlussoDescrittore(Descrittore fd, std::ios::openmode modo, std::size_t buffer)
    : std::iostream(nullptr) {
  if ((modo & std::ios::out) != 0) {
    fd_ = std::move(fd);
    if (fd_.valido()) rdbuf(&scrittura_.emplace(fd_.fd(), buffer));
  } else {
    rdbuf(&lettura_.emplace(fd.rilascia(), modo | std::ios::binary, buffer));
  }
  if (!aperto()) setstate(std::ios::badbit);
}

FlussoDescrittore::~FlussoDescrittore() {
  if (fd_.valido()) chiudi();
}

bool FlussoDescrittore::chiudi() {
  if (!aperto()) return !bad();
  if (scrittura_) {
    const bool scritto = !bad() && scrittura_->pubsync() == 0;
    const int errore = errno;
    scrittura_->stacca();
    const bool chiuso = ::close(fd_.rilascia()) == 0;
    if (!scritto) errno = errore;
    if (!scritto || !chiuso) setstate(std::ios::badbit);
    return scritto && chiuso;
  }
  const bool scritto = !bad() && lettura_->pubsync() == 0;
  const int errore = errno;
  const bool chiuso = lettura_->close() != nullptr;
  if (!scritto) {
    errno = errore;
    setstate(std::ios::badbit);
    return false;
  }
  if (!chiuso) setstate(std::ios::badbit);
  return chiuso;
}

}  // namespace base
