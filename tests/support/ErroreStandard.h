#pragma once

#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace testsupport {

// What the program writes on its standard error (std::cerr) while the object lives.
class ErroreStandard {
 public:
  ErroreStandard() : vecchio_(std::cerr.rdbuf(testo_.rdbuf())) {}
  ~ErroreStandard() { std::cerr.rdbuf(vecchio_); }
  ErroreStandard(const ErroreStandard&) = delete;
  ErroreStandard& operator=(const ErroreStandard&) = delete;
  std::string str() const { return testo_.str(); }

 private:
  std::ostringstream testo_;
  std::streambuf* vecchio_;
};

}  // namespace testsupport
