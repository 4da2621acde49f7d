#include "base/FlussoDescrittore.h"

#include <cerrno>

namespace base {

FlussoDescrittore::FlussoDescrittore(Descrittore fd, std::ios::openmode modo, std::size_t buffer)
    : std::iostream(nullptr), buf_(fd.rilascia(), modo | std::ios::binary, buffer) {
  rdbuf(&buf_);
  if (!buf_.is_open()) setstate(std::ios::badbit);
}

bool FlussoDescrittore::chiudi() {
  if (!buf_.is_open()) return !bad();
  const bool scritto = !bad() && buf_.pubsync() == 0;
  const int errore = errno;
  const bool chiuso = buf_.close() != nullptr;
  if (!scritto) {
    errno = errore;
    setstate(std::ios::badbit);
    return false;
  }
  if (!chiuso) setstate(std::ios::badbit);
  return chiuso;
}

}  // namespace base
