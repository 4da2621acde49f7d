#pragma once

#include <cstdint>

namespace db {
class Database;
}

// The deletion and renumbering of a job's columns, shared by the live column
// deletion and the legacy deletion window. Neither opens a transaction of its
// own: the caller wraps them in one. Both throw db::Error.
namespace model {

// Deletes, on every storey of the job, the spans that end on column n, the
// columns numbered n and the beams that end on n.
void cancellaRighePilastro(db::Database& database, std::int64_t job, std::int64_t n);

// Storey 1's columns by number (then rowid) become 1, 2, 3 ..., every span
// and beam of every storey that ends on an old number following it; each
// storey from 2 to the job's Piano row count is then numbered 1, 2, 3 ... in
// its own order. `rinominaTravi`: a renumbered beam is named after its ends
// again ("2-3"). Returns the last storey numbered.
std::int64_t rinumeraRighePilastri(db::Database& database, std::int64_t job, bool rinominaTravi);

}  // namespace model
