#pragma once

#include <filesystem>
#include <memory>

#include "app/db/AppPaths.h"
#include "app/db/Database.h"
#include "support/CartellaProva.h"

namespace testsupport {

// A temporary data folder holding a fresh Dati.db (schema 1 and the sections),
// whose connection runs the triggers a test makes to have a write fail.
class TempDatabase {
 public:
  TempDatabase();

  db::Database& db() { return *db_; }
  const db::AppPaths& paths() const { return paths_; }
  const std::filesystem::path& folder() const { return folder_.percorso(); }
  // Closes the connection and opens the file again.
  db::Database& reopen();

 private:
  CartellaProva folder_;
  db::AppPaths paths_;
  std::unique_ptr<db::Database> db_;
};

}  // namespace testsupport
