#include "support/db/TempDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

namespace {

// The program's connection runs no trigger; the tests make a write fail with
// triggers of their own, so their connection runs them.
std::unique_ptr<db::Database> openRunningTriggers(const std::filesystem::path& file) {
  std::unique_ptr<db::Database> d = db::Database::open(file);
  EXPECT_EQ(SQLITE_OK, sqlite3_db_config(d->handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr));
  return d;
}

}  // namespace

TempDatabase::TempDatabase() : paths_(folder_.percorso()), db_(openRunningTriggers(paths_.database())) {}

db::Database& TempDatabase::reopen() {
  db_.reset();
  db_ = openRunningTriggers(paths_.database());
  return *db_;
}

}  // namespace testsupport
