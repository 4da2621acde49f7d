#pragma once

#include <sys/resource.h>

#include <csignal>

namespace testsupport {

// While the object lives, a write that would make a file of this process
// longer than `byte` fails with "File too large", as a full disk fails it
// (the signal such a write raises is ignored, as the programs ignore it).
class LimiteDimensioneFile {
 public:
  explicit LimiteDimensioneFile(rlim_t byte) {
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &vecchio_);
    rlimit limite = vecchio_;
    limite.rlim_cur = byte;
    ::setrlimit(RLIMIT_FSIZE, &limite);
  }
  ~LimiteDimensioneFile() {
    ::setrlimit(RLIMIT_FSIZE, &vecchio_);
    std::signal(SIGXFSZ, SIG_DFL);
  }
  LimiteDimensioneFile(const LimiteDimensioneFile&) = delete;
  LimiteDimensioneFile& operator=(const LimiteDimensioneFile&) = delete;

 private:
  rlimit vecchio_{};
};

}  // namespace testsupport
