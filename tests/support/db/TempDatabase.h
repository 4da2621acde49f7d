#pragma once

#include <filesystem>
#include <memory>

#include "app/db/AppPaths.h"
#include "app/db/Database.h"

namespace testsupport {

// A data folder of the test's own under the system temporary folder (never
// ~/brelvox), removed with everything in it at the end.
class TempDataFolder {
 public:
  TempDataFolder();
  ~TempDataFolder();
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A temporary data folder holding a fresh Dati.db (schema 1 and the sections).
class TempDatabase {
 public:
  TempDatabase();

  db::Database& db() { return *db_; }
  const db::AppPaths& paths() const { return paths_; }
  const std::filesystem::path& folder() const { return folder_.path(); }
  // Closes the connection and opens the file again.
  db::Database& reopen();

 private:
  TempDataFolder folder_;
  db::AppPaths paths_;
  std::unique_ptr<db::Database> db_;
};

}  // namespace testsupport
