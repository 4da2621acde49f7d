/*
 * Puts iostreams over raw descriptors. BufferLettura reads in blocks and tracks the file offset of
 * its buffer's end, so a seek within what it holds needs no system call. BufferScrittura collects
 * output and writes it through scriviTutto. FlussoDescrittore owns the descriptor and installs one
 * of the two; read failures become ErroreLettura through letturaFallita, and closing a written
 * stream flushes before the descriptor is released.
 */
#include "base/FlussoDescrittore.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace base {

ErroreLettura::ErroreLettura(ErroreFile errore)
    : std::runtime_error(testoPercorso(errore.file) + ": " + errore.motivo), errore_(std::move(errore)) {}

void letturaFallita(const std::filesystem::path& file, int numeroErrore) {
  throw ErroreLettura(erroreDiSistema(file, numeroErrore));
}

bool scriviTutto(int fd, const char* dati, std::size_t quanti) {
  while (quanti > 0) {
    const ssize_t scritti = ::write(fd, dati, quanti);
    if (scritti > 0) {
      dati += scritti;
      quanti -= static_cast<std::size_t>(scritti);
    } else if (scritti < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A closed reader or a bad descriptor shows in the next write.
      pollfd attesa{fd, POLLOUT, 0};
      // poll waits with no timeout; EINTR goes back to the write, and any other poll error fails
      // the whole write.
      if (::poll(&attesa, 1, -1) < 0 && errno != EINTR) return false;
    } else if (scritti == 0 || errno != EINTR) {
      // A write of zero bytes with bytes still left is reported as EIO, so the loop cannot spin
      // forever.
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
  // The pointers are reset before the write, so a failed write drops the buffered bytes rather
  // than sending them again on the next flush.
  setp(buffer_.get(), buffer_.get() + dimensione_);
  return scriviTutto(fd_, buffer_.get(), quanti);
}

BufferScrittura::int_type BufferScrittura::overflow(int_type c) {
  if (!svuota()) return traits_type::eof();
  // An eof argument only asks for a flush; not_eof tells the stream that the flush succeeded.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char carattere = traits_type::to_char_type(c);
  // With a size of zero the put area is empty, so each character goes straight to the descriptor.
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
  // A piece at least as large as the buffer is written directly after the flush, keeping order:
  // with 65536 bytes of buffer, a piece of 100000 bytes skips the copy.
  if (n >= dimensione_) return scriviTutto(fd_, testo, n) ? quanti : 0;
  std::memcpy(pptr(), testo, n);
  pbump(static_cast<int>(n));
  return quanti;
}

int BufferScrittura::sync() { return svuota() ? 0 : -1; }

BufferLettura::BufferLettura(int fd, std::size_t dimensione, std::filesystem::path file)
    : fd_(fd),
      buffer_(std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(dimensione, 1))),
      dimensione_(std::max<std::size_t>(dimensione, 1)),
      file_(std::move(file)) {
  const off_t qui = ::lseek(fd_, 0, SEEK_CUR);
  // lseek fails on a pipe; seekoff and seekpos then refuse every seek, so fine_ starting at 0
  // never places one.
  posizionabile_ = qui >= 0;
  fine_ = posizionabile_ ? qui : 0;
  setg(buffer_.get(), buffer_.get(), buffer_.get());
}

std::size_t BufferLettura::leggi(char* dove, std::size_t quanti) {
  for (;;) {
    const ssize_t letti = ::read(fd_, dove, quanti);
    if (letti >= 0) {
      // fine_ follows the descriptor, so after each read it is again the offset just past the
      // bytes read.
      fine_ += letti;
      return static_cast<std::size_t>(letti);
    }
    // EINTR repeats the same read; any other error throws.
    if (errno != EINTR) letturaFallita(file_, errno);
  }
}

BufferLettura::int_type BufferLettura::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const std::size_t letti = leggi(buffer_.get(), dimensione_);
  setg(buffer_.get(), buffer_.get(), buffer_.get() + letti);
  return letti == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

// What the buffer holds, then a large rest straight into `dove`, without
// passing through the buffer.
std::streamsize BufferLettura::xsgetn(char* dove, std::streamsize quanti) {
  std::streamsize dati = 0;
  while (dati < quanti) {
    const std::streamsize pronti = std::min<std::streamsize>(egptr() - gptr(), quanti - dati);
    if (pronti > 0) {
      std::memcpy(dove + dati, gptr(), static_cast<std::size_t>(pronti));
      gbump(static_cast<int>(pronti));
      dati += pronti;
      continue;
    }
    const auto resto = static_cast<std::size_t>(quanti - dati);
    if (resto < dimensione_) {
      // A rest smaller than the buffer refills it, and the next turn copies from it.
      if (traits_type::eq_int_type(underflow(), traits_type::eof())) break;
      continue;
    }
    // The get area is emptied first, so fine_ stays the offset of egptr() once the descriptor
    // reads past the buffer.
    setg(buffer_.get(), buffer_.get(), buffer_.get());
    const std::size_t letti = leggi(dove + dati, resto);
    if (letti == 0) break;
    dati += static_cast<std::streamsize>(letti);
  }
  return dati;
}

BufferLettura::pos_type BufferLettura::seekoff(off_type scarto, std::ios::seekdir da, std::ios::openmode modo) {
  const auto nessuna = pos_type(off_type(-1));
  if ((modo & std::ios::in) == 0 || !posizionabile_) return nessuna;
  // The logical position: with fine_ at 4096 and 96 bytes still unread, it is 4000.
  const off_type qui = fine_ - (egptr() - gptr());
  if (da == std::ios::cur) {
    if (scarto == 0) return pos_type(qui);  // asked where it stands: the buffer kept
    return seekpos(pos_type(qui + scarto), modo);
  }
  if (da == std::ios::beg) return seekpos(pos_type(scarto), modo);
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return nessuna;
  // From the end: st_size plus the offset, placed through seekpos.
  return seekpos(pos_type(off_type(info.st_size) + scarto), modo);
}

BufferLettura::pos_type BufferLettura::seekpos(pos_type posizione, std::ios::openmode modo) {
  const auto nessuna = pos_type(off_type(-1));
  const auto dove = off_type(posizione);
  if ((modo & std::ios::in) == 0 || !posizionabile_ || dove < 0) return nessuna;
  // A place within what the buffer holds is reached without reading again.
  const off_type inizio = fine_ - (egptr() - eback());
  // With the buffer holding offsets 0 to 4096, a seek to 100 only moves gptr.
  if (dove >= inizio && dove <= fine_) {
    setg(eback(), eback() + (dove - inizio), egptr());
    return posizione;
  }
  // A file that seeks, failing to: the next read would be from wherever the descriptor was left.
  if (::lseek(fd_, static_cast<off_t>(dove), SEEK_SET) < 0) letturaFallita(file_, errno);
  // The buffer is emptied, so the next underflow reads from the new offset.
  fine_ = static_cast<off_t>(dove);
  setg(buffer_.get(), buffer_.get(), buffer_.get());
  return posizione;
}

FlussoDescrittore::FlussoDescrittore(Descrittore fd, std::ios::openmode modo, std::filesystem::path file,
                                     std::size_t buffer)
    : std::iostream(nullptr), fd_(std::move(fd)) {
  if (!fd_.valido()) {
    setstate(std::ios::badbit);
    return;
  }
  if ((modo & std::ios::out) != 0) {
    // A written stream does not throw on badbit: a failed write sets it, and chiudi reports it.
    rdbuf(&scrittura_.emplace(fd_.fd(), buffer));
  } else {
    rdbuf(&lettura_.emplace(fd_.fd(), buffer, std::move(file)));
    // A read of the stream (read(), get(), >>) keeps the buffer's
    // ErroreLettura as badbit unless told to let it through.
    exceptions(std::ios::badbit);
  }
}

FlussoDescrittore::~FlussoDescrittore() {
  if (fd_.valido()) chiudi();
}

bool FlussoDescrittore::chiudi() {
  if (!aperto()) return !bad();
  if (scrittura_) {
    // errno is taken right after the flush, so the close cannot hide why the write failed.
    const bool scritto = !bad() && scrittura_->pubsync() == 0;
    const int errore = errno;
    // Detached before closing, so a later flush of this buffer cannot write to a descriptor number
    // reused for another file.
    scrittura_->stacca();
    const bool chiuso = ::close(fd_.rilascia()) == 0;
    if (!scritto) errno = errore;
    if (!scritto || !chiuso) setstate(std::ios::badbit);
    return scritto && chiuso;
  }
  // Read: nothing to write, and a stream that throws on badbit is never
  // given it here (a destructor calls this).
  return ::close(fd_.rilascia()) == 0;
}

}  // namespace base
