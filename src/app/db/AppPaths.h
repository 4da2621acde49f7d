#pragma once

#include <filesystem>
#include <optional>

namespace db {

// Why the start is refused when fromEnvironment() finds no data folder.
inline constexpr const char* kNoDataFolder =
    "impossibile stabilire la cartella dei dati: HOME non è impostata e l'utente non ha una voce in passwd "
    "(impostare HOME o BRELVOX_HOME)";

// The data folder: $BRELVOX_HOME, else ~/brelvox. It holds the database, the
// engine's input and report files and the workbench folder. Each accessor but
// folder() and lockFile() creates the data folder (mode 0700, the group's too
// in a group's folder: base::creaCartella) when it is missing; telaio()
// creates its folder too. A folder that cannot be made, or walked, throws the
// base::ErroreFile of the path at fault.
class AppPaths {
 public:
  explicit AppPaths(std::filesystem::path dataFolder);
  // $BRELVOX_HOME, else brelvox in $HOME, else in the home folder of the
  // user's passwd entry; none when not one of them names a folder. A HOME
  // that is not an absolute path (HOME=.) names no folder: the working
  // folder is never taken in their place.
  static std::optional<AppPaths> fromEnvironment();

  // The data folder's path as chosen, nothing made or walked: for a message.
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path dataFolder() const;
  std::filesystem::path database() const;      // Dati.db
  std::filesystem::path engineInput() const;   // edif.inp
  std::filesystem::path engineReport() const;  // edif.out
  std::filesystem::path legacyInput() const;   // edificio.inp, the legacy commands' engine input
  std::filesystem::path telaio() const;        // telaio/
  std::filesystem::path lockFile() const;      // brelvox.lock, held by the program using the folder (FolderLock)

 private:
  std::filesystem::path folder_;
};

}  // namespace db
