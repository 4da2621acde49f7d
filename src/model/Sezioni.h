#pragma once

#include <cstdint>
#include <optional>

#include "db/Database.h"

namespace model {

// One row of the section catalogue Sezioni (sides in metres; NULL: none).
struct SectionType {
  std::int64_t sez = 0;
  std::optional<double> base;
  std::optional<double> altezza;
};

// The section type numbered `sez`. Throws db::Error when the query fails.
std::optional<SectionType> sectionByNumber(db::Database& database, std::int64_t sez);

// The first section type (table order) whose sides match within 1e-6: how a
// column along Y finds its section turned by 90 degrees. Throws db::Error.
std::optional<SectionType> sectionBySides(db::Database& database, double base, double altezza);

}  // namespace model
