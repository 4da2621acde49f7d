#include "support/FifoTenuta.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr int kRiserva = 512;  // a journal's header

}  // namespace

FifoTenuta::FifoTenuta(const std::filesystem::path& percorso) {
  EXPECT_EQ(0, ::mkfifo(percorso.c_str(), 0600)) << percorso;
  // Read and write: the open needs no reader, and the FIFO always has a writer.
  scrittore_ = ::open(percorso.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  EXPECT_LE(0, scrittore_) << percorso;
  const char zeri[kRiserva] = {};
  EXPECT_EQ(kRiserva, ::write(scrittore_, zeri, kRiserva)) << percorso;
}

FifoTenuta::~FifoTenuta() {
  if (scrittore_ >= 0) ::close(scrittore_);
}

bool FifoTenuta::letta() const {
  int inAttesa = 0;
  return ::ioctl(scrittore_, FIONREAD, &inAttesa) != 0 || inAttesa != kRiserva;
}

}  // namespace testsupport
