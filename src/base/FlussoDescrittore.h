#pragma once

#include <cstddef>
#include <filesystem>
#include <ios>
#include <istream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <streambuf>

#include "base/Descrittore.h"
#include "base/ErroreFile.h"

namespace base {

// A file that could not be read: an I/O error of the disk, a descriptor that
// no longer reads. Never the end of the file: what follows would be taken
// for data missing, and a report written on half the input.
class ErroreLettura : public std::runtime_error {
 public:
  explicit ErroreLettura(ErroreFile errore);

  const ErroreFile& errore() const { return errore_; }

 private:
  ErroreFile errore_;
};

// Throws ErroreLettura for `file` with the system's text of `numeroErrore`
// (errno as the failed call left it).
[[noreturn]] void letturaFallita(const std::filesystem::path& file, int numeroErrore);

// An input buffer over a descriptor it does not own, read in blocks of
// `dimensione` bytes from where the descriptor stands, with the seeks and
// put-backs of a file stream's buffer (no seek on a pipe). A read that fails
// (EINTR aside), or a seek of a file that seeks, throws ErroreLettura naming
// `file`.
class BufferLettura : public std::streambuf {
 public:
  BufferLettura(int fd, std::size_t dimensione, std::filesystem::path file);
  BufferLettura(const BufferLettura&) = delete;
  BufferLettura& operator=(const BufferLettura&) = delete;

 protected:
  int_type underflow() override;
  std::streamsize xsgetn(char* dove, std::streamsize quanti) override;
  pos_type seekoff(off_type scarto, std::ios::seekdir da, std::ios::openmode modo) override;
  pos_type seekpos(pos_type posizione, std::ios::openmode modo) override;

 private:
  // One read of the descriptor into `dove`: 0 at the end of the file.
  std::size_t leggi(char* dove, std::size_t quanti);

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t dimensione_;
  std::filesystem::path file_;
  bool posizionabile_ = false;  // the descriptor seeks (not a pipe)
  off_t fine_ = 0;              // the file's offset of egptr(): where the descriptor stands
};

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

// A stream over a descriptor of ours, in binary: read through a
// BufferLettura, or written through a BufferScrittura. Read, a failed read
// goes through every read of the stream as the ErroreLettura it is (the
// stream's exceptions include badbit), never as an end of the text.
class FlussoDescrittore : public std::iostream {
 public:
  // Takes `fd`; `modo` is std::ios::in or std::ios::out; `file` names it in
  // a failed read.
  FlussoDescrittore(Descrittore fd, std::ios::openmode modo, std::filesystem::path file = {},
                    std::size_t buffer = std::size_t{1} << 16);
  FlussoDescrittore(const FlussoDescrittore&) = delete;
  FlussoDescrittore& operator=(const FlussoDescrittore&) = delete;
  // Written: what is buffered is written first, as chiudi() does.
  ~FlussoDescrittore() override;

  bool aperto() const { return fd_.valido(); }
  // Writes what is buffered (when written) and closes the descriptor: false,
  // errno set, when that fails or a write has failed before.
  bool chiudi();

 private:
  Descrittore fd_;
  std::optional<BufferLettura> lettura_;
  std::optional<BufferScrittura> scrittura_;
};

}  // namespace base
