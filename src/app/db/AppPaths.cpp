#include "app/db/AppPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "base/Cammino.h"
#include "base/ErroreFile.h"
#include "base/SostituzioneFile.h"

namespace db {

namespace {

constexpr const char* kTelaio = "telaio";

[[noreturn]] void refuse(const base::ErroreFile& error) { throw error; }

// Only the owner reads the jobs (the folder's group too where it is made in
// a group's folder: base::creaCartella); an existing folder keeps its
// permissions.
// Made, with any missing parent, one folder at a time at the end of the walk
// of its path (base::creaCartella): a link on the way obeys the walk's rule,
// so that neither the folder nor the database SQLite then opens in it is made
// through another user's link.
void ensureFolder(const std::filesystem::path& folder) {
  base::Cammino walked;
  const std::optional<base::ErroreFile> error = base::cammina(folder, walked);
  if (!error && walked.esiste()) {
    if (S_ISDIR(walked.info.st_mode)) return;
    refuse(base::erroreDiSistema(folder, ENOTDIR));
  }
  if (error && error->numero != ENOENT) refuse(*error);
  const std::filesystem::path own = folder.has_filename() ? folder : folder.parent_path();
  std::filesystem::path made;
  for (const std::filesystem::path& part : own.parent_path()) {
    made /= part;
    if (const std::optional<base::ErroreFile> notMade = base::creaCartella(made, 0777)) refuse(*notMade);
  }
  if (const std::optional<base::ErroreFile> notMade = base::creaCartella(own, 0700)) refuse(*notMade);
}

// A relative folder would be the working folder's, wherever the program was started.
std::optional<std::filesystem::path> homeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* entry = ::getpwuid(::getuid());
  if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') return entry->pw_dir;
  return std::nullopt;
}

}  // namespace

AppPaths::AppPaths(std::filesystem::path dataFolder) : folder_(std::move(dataFolder)) {}

std::optional<AppPaths> AppPaths::fromEnvironment() {
  const char* chosen = std::getenv("BRELVOX_HOME");
  if (chosen != nullptr && *chosen != '\0') return AppPaths(chosen);
  const std::optional<std::filesystem::path> home = homeFolder();
  if (!home) return std::nullopt;
  return AppPaths(*home / "brelvox");
}

std::filesystem::path AppPaths::dataFolder() const {
  ensureFolder(folder_);
  return folder_;
}

std::filesystem::path AppPaths::database() const { return dataFolder() / "Dati.db"; }
std::filesystem::path AppPaths::engineInput() const { return dataFolder() / "edif.inp"; }
std::filesystem::path AppPaths::engineReport() const { return dataFolder() / "edif.out"; }
std::filesystem::path AppPaths::legacyInput() const { return dataFolder() / "edificio.inp"; }
std::filesystem::path AppPaths::lockFile() const { return folder_ / "brelvox.lock"; }

std::filesystem::path AppPaths::telaio() const {
  std::filesystem::path folder = dataFolder() / kTelaio;
  ensureFolder(folder);
  return folder;
}

}  // namespace db
