#include "app/application/TemporaneiAbbandonati.h"

#include <filesystem>

#include "app/db/VerifiedStamp.h"
#include "app/workbench/FileBanco.h"
#include "base/SostituzioneFile.h"

namespace application {

void rimuoviTemporaneiAbbandonati(const db::AppPaths& paths) {
  try {
    for (const std::filesystem::path& file : {paths.engineInput(), paths.engineReport(), paths.legacyInput(),
                                              db::verifiedStampPath(paths.database())}) {
      base::rimuoviTemporaneiAbbandonati(file);
    }
    if (paths.hasTelaio()) base::rimuoviTemporaneiAbbandonati(paths.telaio(), workbench::file::scrittoDalBanco);
  } catch (const std::filesystem::filesystem_error&) {
    // A data folder out of reach: the opening of the database says so.
  }
}

}  // namespace application
