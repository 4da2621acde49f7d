#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/ErroreFile.h"

namespace base {

// A file descriptor of ours, closed with the object.
class Descrittore {
 public:
  Descrittore() = default;
  explicit Descrittore(int fd) noexcept : fd_(fd) {}
  Descrittore(Descrittore&& altro) noexcept : fd_(altro.rilascia()) {}
  Descrittore& operator=(Descrittore&& altro) noexcept;
  Descrittore(const Descrittore&) = delete;
  Descrittore& operator=(const Descrittore&) = delete;
  ~Descrittore() { chiudi(); }

  int fd() const { return fd_; }
  bool valido() const { return fd_ >= 0; }
  // Gives the descriptor up to the caller, who closes it.
  int rilascia() noexcept;
  void chiudi() noexcept;

 private:
  int fd_ = -1;
};

// Whether `a` describes the file of device `dispositivo` and inode `inode`
// (safe in a signal handler).
inline bool stessoFile(const struct stat& a, dev_t dispositivo, ino_t inode) {
  return a.st_dev == dispositivo && a.st_ino == inode;
}

// Whether `a` and `b` describe one file: the same device and inode.
inline bool stessoFile(const struct stat& a, const struct stat& b) { return stessoFile(a, b.st_dev, b.st_ino); }

// Whether this process's descriptor folder (/proc/self/fd) is there: where
// it is not (a container without /proc), no descriptor can be reopened or
// given a name through it. Asked of the system once.
bool esisteProc();

// The descriptor `testo` names when it is all digits (a name in a process's
// fd folder); -1 otherwise.
int numeroDescrittore(std::string_view testo);

// A file opened without waiting and judged on the descriptor the open gave:
// what is then read or written is that file, whatever its name comes to name
// meanwhile.
struct FileAperto {
  Descrittore fd;
  int errore = 0;            // the system's error number of a failed open (EISDIR for a folder, ELOOP for a link)
  bool nonRegolare = false;  // neither a regular file nor a folder
  struct stat info {};       // of the file kept open, as the open's fstat saw it (its owner, its names);
                             // of the link refused at the name (ELOOP)
  std::filesystem::path file;  // of a path: the path, or the link the walk refused on the way to it
  std::string motivo;          // of a path the walk refused: its reason (another user's link, named), else ""
  int ereditato = -1;          // of a path: >= 0 when it names this descriptor the process was started with
  bool valido() const { return fd.valido(); }
};

// The permissions a file or folder the programs make is given in the folder
// of fstat `cartella`, before the umask: the user's `proprio` (0600 for a
// file, 0700 for a folder), and the same for the group where the folder is a
// group's (its group may write it, others may not, and what is made there
// takes its group: 2775, a team's), so that the next member opens what was
// made as the user did; never any for others, who could otherwise open it,
// and whoever can open a file can hold a lock on it (a read lock on the
// database keeps its owners' saves out).
mode_t permessiNuovi(const struct stat& cartella, mode_t proprio);
// The same for the folder open as `cartella`; the user's alone when it cannot be asked.
mode_t permessiNuovi(int cartella, mode_t proprio);

// Whether the group of `gid` is one of the process's own (its effective group or a supplementary one).
bool gruppoProprio(gid_t gid);

// Whether the file of fstat `file`, in the folder of fstat `cartella`, is one
// a member of the folder's group made for the group, as the programs make
// theirs there (permessiNuovi): the folder a group's that the user belongs
// to, the file of that group, which has the `diritti` on it (to read and
// write it, or only to read a lock file, made under a umask of 022). Its
// owner could write into the folder's database as much as the user: taking
// his file gives him nothing more.
bool fileDelGruppo(const struct stat& file, const struct stat& cartella, mode_t diritti = S_IRGRP | S_IWGRP);

// What stands at `nome` in the folder open as `cartella`, opened as a place
// (O_PATH, never through a link: a FIFO's waiting writer is not let go, a
// device not acted on) and its fstat; `fd` not valid, with errno set, when
// nothing could be opened there.
struct Voce {
  Descrittore fd;
  struct stat info {};
};
[[nodiscard]] Voce apriVoce(int cartella, const char* nome);

// Opens `nome`, a name in the folder open as `cartella` (no '/'), with
// `accesso` (O_RDONLY, O_RDWR | O_CREAT, ...) and `modo`, close-on-exec,
// never waiting, and only when a regular file stands there or, with O_CREAT,
// nothing does. What stands there is opened first as a place (apriVoce) and
// judged by its fstat: a link is refused (ELOOP, `info` the link's own), anything but a regular file
// too (a FIFO or a device is never opened for reading or writing), and the
// regular file is then opened through that very descriptor (/proc/self/fd),
// so that nothing put at the name meanwhile is opened instead. Where /proc is
// not there the name is opened again, without following a link and without
// waiting, and kept only when it is still the file judged. A file made is
// made by this open alone (O_EXCL; something come in its place meanwhile is
// judged afresh), unless `accesso` holds O_EXCL itself: then a name taken
// meanwhile fails with EEXIST.
[[nodiscard]] FileAperto apriNellaCartella(int cartella, const char* nome, int accesso, mode_t modo = 0);

// Opens `percorso` for reading, walked by base::cammina (links followed under
// its rule): the very file the walk reached, and only when it is a regular
// file; anything else there (a FIFO, a device, a folder) is refused unopened.
[[nodiscard]] FileAperto apriFileRegolare(const std::filesystem::path& percorso);

// Why `file` could not be opened: the walk's own reason, the system's text
// of its error number, or kNonFileRegolare.
std::string motivoApertura(const FileAperto& file);

// The failure of `file`, a path's open that failed: what it names (the path,
// or the link refused on the way) and motivoApertura.
ErroreFile erroreApertura(const FileAperto& file);

// The most a file read whole may hold: far above any settings, stamp or
// workbench file, and small enough to hold in memory. A larger one (a sparse
// file of a terabyte, a file that keeps growing) is refused, not read.
inline constexpr std::size_t kLimiteLetturaIntera = std::size_t{16} << 20;

// Reads what is left of the file open as `fd` into `testo`; false with errno
// set when a read fails, EFBIG when the file holds more than
// kLimiteLetturaIntera bytes (by its size, or by what it gives).
[[nodiscard]] bool leggiTutto(int fd, std::string& testo);

// The reason of a read that leggiTutto refused with `errore`: the system's
// text, with the bound for EFBIG ("File too large (oltre 16 MiB)").
std::string motivoLettura(int errore);

// The text of the regular file `percorso`, read through one descriptor: false
// with `errore` (erroreApertura, or the path with motivoLettura of the failed
// read) when it cannot be read.
[[nodiscard]] bool leggiFileRegolare(const std::filesystem::path& percorso, std::string& testo, ErroreFile& errore);

// As leggiFileRegolare, where a file that is not there (ENOENT, a dangling link
// included) is no failure: true with `testo` nullopt.
[[nodiscard]] bool leggiFileSeEsiste(const std::filesystem::path& percorso, std::optional<std::string>& testo,
                                     ErroreFile& errore);

}  // namespace base
