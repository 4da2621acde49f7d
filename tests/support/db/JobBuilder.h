#pragma once

#include <cstdint>
#include <string>

#include "db/Database.h"

namespace testsupport {

// Writes a job as the new-structure wizard saves it, in one transaction:
// storeys 1..N of height 3, a grid of nX by nY column lines from (1, 1) with
// spacing 4 (columns numbered from the bottom row, left to right), section 1
// (0,30 x 0,30) for columns and beams, Presente "SI", column PesoSpec 2500,
// beams and frames along X before those along Y, frame kind "R".
//   auto job = JobBuilder(db).name("Scuola").storeys(3).grid(2, 2).build();
class JobBuilder {
 public:
  explicit JobBuilder(db::Database& db) : db_(db) {}

  JobBuilder& name(std::string name) {
    name_ = std::move(name);
    return *this;
  }
  JobBuilder& storeys(int n) {
    storeys_ = n;
    return *this;
  }
  JobBuilder& grid(int nX, int nY) {
    nX_ = nX;
    nY_ = nY;
    return *this;
  }

  // The new job's NumCantiere; throws std::runtime_error when a row is refused.
  std::int64_t build();

 private:
  db::Database& db_;
  std::string name_ = "Cantiere di prova";
  int storeys_ = 2;
  int nX_ = 4;
  int nY_ = 4;
};

}  // namespace testsupport
