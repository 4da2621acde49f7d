#pragma once

#include <filesystem>

namespace db {

// The data folder: $BRELVOX_HOME, else ~/brelvox. It holds the database, the
// engine's input and report files and the workbench folder. Each accessor
// creates the data folder (mode 0700) when it is missing; telaio() creates
// its folder too. Failures throw std::filesystem::filesystem_error.
class AppPaths {
 public:
  explicit AppPaths(std::filesystem::path dataFolder);
  static AppPaths fromEnvironment();

  std::filesystem::path dataFolder() const;
  std::filesystem::path database() const;      // Dati.db
  std::filesystem::path engineInput() const;   // edif.inp
  std::filesystem::path engineReport() const;  // edif.out
  std::filesystem::path legacyInput() const;   // edificio.inp, the legacy commands' engine input
  std::filesystem::path telaio() const;        // telaio/
  bool hasTelaio() const;                      // whether telaio/ is there (nothing is made)
  std::filesystem::path lockFile() const;      // brelvox.lock, held by the program using the folder

 private:
  std::filesystem::path folder_;
};

}  // namespace db
