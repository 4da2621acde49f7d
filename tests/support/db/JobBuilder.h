#pragma once

#include <cstdint>
#include <string>

#include "app/db/Database.h"
#include "app/wizard/Generazione.h"

namespace testsupport {

// Writes a job through the new-structure wizard's generator and save, with
// the wizard's defaults: storeys 1..N of height 3,00, a grid of nX by nY
// column lines from (1, 1) with spacings 4,00 (columns numbered from the
// bottom row, left to right), the catalogue's first section (1: 0,30 x 0,30)
// for columns and beams.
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

  // The new job's NumCantiere; throws std::runtime_error when the save fails.
  std::int64_t build();
  // What build() saves: the wizard's tables of the job.
  wizard::StrutturaGenerata structure() const;

 private:
  db::Database& db_;
  std::string name_ = "Cantiere di prova";
  int storeys_ = 2;
  int nX_ = 4;
  int nY_ = 4;
};

// How many jobs the database holds.
inline std::int64_t jobCount(db::Database& d) {
  return *db::asInteger(d.queryValue("SELECT count(*) FROM Cantiere"));
}

}  // namespace testsupport
