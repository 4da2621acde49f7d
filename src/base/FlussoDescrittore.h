#pragma once

#include <ext/stdio_filebuf.h>

#include <cstddef>
#include <ios>
#include <istream>

#include "base/Descrittore.h"

namespace base {

// A stream over a descriptor of ours, read or written through a file stream's
// buffer (its seeks and put-backs included), in binary.
class FlussoDescrittore : public std::iostream {
 public:
  // Takes `fd`; `modo` is std::ios::in or std::ios::out.
  FlussoDescrittore(Descrittore fd, std::ios::openmode modo, std::size_t buffer = std::size_t{1} << 16);
  FlussoDescrittore(const FlussoDescrittore&) = delete;
  FlussoDescrittore& operator=(const FlussoDescrittore&) = delete;
  ~FlussoDescrittore() override = default;

  bool aperto() const { return buf_.is_open(); }
  // Writes what is buffered and closes the descriptor: false, errno set,
  // when that fails or a write has failed before.
  bool chiudi();

 private:
  __gnu_cxx::stdio_filebuf<char> buf_;
};

}  // namespace base
