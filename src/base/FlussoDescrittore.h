#pragma once

#include <ext/stdio_filebuf.h>

#include <cstddef>
#include <ios>
#include <istream>
#include <memory>
#include <optional>
#include <streambuf>
#include <vector>

#include "base/Descrittore.h"

namespace base {

// Writes all of `dati` to the descriptor `fd`: a write cut short or
// interrupted goes on, and one that would block (a non-blocking pipe or
// terminal) waits until the descriptor takes more. False, errno set, when a
// write fails.
bool scriviTutto(int fd, const char* dati, std::size_t quanti);

// An output buffer over a descriptor it does not own, written through
// scriviTutto; `dimensione` 0 writes each piece at once.
class BufferScrittura : public std::streambuf {
 public:
  BufferScrittura(int fd, std::size_t dimensione);
  BufferScrittura(const BufferScrittura&) = delete;
  BufferScrittura& operator=(const BufferScrittura&) = delete;

  // From now on every write fails (EBADF): the descriptor is to be closed.
  void stacca() { fd_ = -1; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* testo, std::streamsize quanti) override;
  int sync() override;

 private:
  bool svuota();

  int fd_;
  // Not filled with zeros first: only what is written into it is ever read.
  std::unique_ptr<char[]> buffer_;
  std::size_t dimensione_;
};

// A stream over a descriptor of ours, in binary: read through a file
// stream's buffer (its seeks and put-backs included), or written through a
// BufferScrittura.
class FlussoDescrittore : public std::iostream {
 public:
  // Takes `fd`; `modo` is std::ios::in or std::ios::out.
  FlussoDescrittore(Descrittore fd, std::ios::openmode modo, std::size_t buffer = std::size_t{1} << 16);
  FlussoDescrittore(const FlussoDescrittore&) = delete;
  FlussoDescrittore& operator=(const FlussoDescrittore&) = delete;
  // Written: what is buffered is written first, as chiudi() does.
  ~FlussoDescrittore() override;

  bool aperto() const { return lettura_ ? lettura_->is_open() : fd_.valido(); }
  // Writes what is buffered and closes the descriptor: false, errno set,
  // when that fails or a write has failed before.
  bool chiudi();

 private:
  std::optional<__gnu_cxx::stdio_filebuf<char>> lettura_;
  Descrittore fd_;  // written
  std::optional<BufferScrittura> scrittura_;
};

}  // namespace base
