#include "app/db/AppPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace db {

namespace {

constexpr const char* kTelaio = "telaio";

// Only the owner reads the jobs; an existing folder keeps its permissions.
void ensureFolder(const std::filesystem::path& folder) {
  if (std::filesystem::is_directory(folder)) return;
  if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    throw std::filesystem::filesystem_error("cannot create the data folder", folder,
                                            std::error_code(errno, std::generic_category()));
  }
  if (!std::filesystem::is_directory(folder)) {
    throw std::filesystem::filesystem_error("not a folder", folder,
                                            std::make_error_code(std::errc::not_a_directory));
  }
}

std::filesystem::path homeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : ".";
}

}  // namespace

AppPaths::AppPaths(std::filesystem::path dataFolder) : folder_(std::move(dataFolder)) {}

AppPaths AppPaths::fromEnvironment() {
  const char* chosen = std::getenv("BRELVOX_HOME");
  if (chosen != nullptr && *chosen != '\0') return AppPaths(chosen);
  return AppPaths(homeFolder() / "brelvox");
}

std::filesystem::path AppPaths::dataFolder() const {
  ensureFolder(folder_);
  return folder_;
}

std::filesystem::path AppPaths::database() const { return dataFolder() / "Dati.db"; }
std::filesystem::path AppPaths::engineInput() const { return dataFolder() / "edif.inp"; }
std::filesystem::path AppPaths::engineReport() const { return dataFolder() / "edif.out"; }
std::filesystem::path AppPaths::legacyInput() const { return dataFolder() / "edificio.inp"; }
std::filesystem::path AppPaths::lockFile() const { return dataFolder() / "brelvox.lock"; }

std::filesystem::path AppPaths::telaio() const {
  std::filesystem::path folder = dataFolder() / kTelaio;
  ensureFolder(folder);
  return folder;
}

bool AppPaths::hasTelaio() const {
  std::error_code ec;
  return std::filesystem::is_directory(folder_ / kTelaio, ec);
}

}  // namespace db
