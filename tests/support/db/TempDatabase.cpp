#include "support/db/TempDatabase.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

TempDataFolder::TempDataFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "brelvox-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  path_ = pattern;
}

TempDataFolder::~TempDataFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

TempDatabase::TempDatabase() : paths_(folder_.path()), db_(db::Database::open(paths_.database())) {}

db::Database& TempDatabase::reopen() {
  db_.reset();
  db_ = db::Database::open(paths_.database());
  return *db_;
}

}  // namespace testsupport
