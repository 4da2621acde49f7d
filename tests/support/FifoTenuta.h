#pragma once

#include <filesystem>

namespace testsupport {

// A FIFO made where a program expects a file, for a test that the program
// never waits on it nor reads it. The test keeps a writer on it, with a
// block of zero bytes in it: an open that waited for a writer returns at
// once, a read of a stamp or of a journal's header is given bytes that
// stand for nothing, and so a program that did wait fails the test instead
// of hanging it. The writer is closed with the object; the FIFO stays.
class FifoTenuta {
 public:
  explicit FifoTenuta(const std::filesystem::path& percorso);
  ~FifoTenuta();
  FifoTenuta(const FifoTenuta&) = delete;
  FifoTenuta& operator=(const FifoTenuta&) = delete;

  // Whether anything has read from it.
  bool letta() const;

 private:
  int scrittore_ = -1;
};

}  // namespace testsupport
