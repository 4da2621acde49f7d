#include "support/db/TempDatabase.h"

namespace testsupport {

TempDatabase::TempDatabase() : paths_(folder_.percorso()), db_(db::Database::open(paths_.database())) {}

db::Database& TempDatabase::reopen() {
  db_.reset();
  db_ = db::Database::open(paths_.database());
  return *db_;
}

}  // namespace testsupport
