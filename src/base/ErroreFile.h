#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace base {

// Why a file could not be used: the file that failed (the path, or the link
// refused on the way to it), the reason and the system's error number (0 for
// a reason of the program's own, kNonFileRegolare).
struct ErroreFile {
  std::filesystem::path file;
  std::string motivo;
  int numero = 0;
  // The text of the link that is the path's own last component, when the
  // walk followed it and found no file where it leads (a disk not mounted,
  // a link to itself): the link leads nowhere.
  std::optional<std::string> collegamentoInterrotto{};
};

// The reason given for what stands where a regular file is expected (a FIFO,
// a device, a socket).
inline constexpr const char* kNonFileRegolare = "non è un file regolare";

// The system's text for an error number (errno as a failed call left it), a
// generic one when there is none.
std::string motivoDiSistema(int numeroErrore);

// The ErroreFile of `file` for the error number `numeroErrore`.
ErroreFile erroreDiSistema(const std::filesystem::path& file, int numeroErrore);

// Why `file`, of the mode `modo`, is no regular file to read or replace: EISDIR
// for a folder, kNonFileRegolare for anything else (a FIFO, a device, a
// socket); nullopt for a regular file.
std::optional<ErroreFile> erroreNonRegolare(const std::filesystem::path& file, mode_t modo);

}  // namespace base
