#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "base/Descrittore.h"

namespace db {

// The VFS every connection of this layer opens with: SQLite's "unix" VFS,
// except that the database and the files beside it (its journal, its WAL and
// shared-memory files) are files of a WalkedFile, found in the folder the
// walk of the database's path reached, never by a path: no name changed
// after the walk redirects any of them, and the folder's path may be of any
// length. Each name is opened as a place first and judged by what was opened
// (base::apriNellaCartella), never through a link and never waiting, so that
// a FIFO or a device in its place is never opened and can never hold the
// program in an open or a read. A file beside the database serves SQLite only
// when it is SQLite's own: a regular file of one name (a hard link would have
// someone else's file written over) belonging to the user running the
// program or to the database file's owner, or another member's made for the
// group in a group's folder (base::fileDelGruppo: he could write the
// database as much), so that nobody else's journal or WAL is ever played
// into the database. Any other is refused by name before
// SQLite reads a byte of it, whether SQLite opens it or asks whether it is
// there (a journal to play back, a WAL to enter): the question fails as the
// open would. A name SQLite deletes is deleted only when it still holds such
// a file: anything else there is not SQLite's and stays, its own file being
// gone from the name already, which is all the deletion is for; so is a name
// someone else removed first. Either is said on stderr, naming the file and
// who could have taken it, or as replaced, by whose file, link or FIFO, and
// the write it ended is kept and said done. A
// failed write is kept as a fault too
// (fileFault). Registered with SQLite on first use; returns the name to give
// sqlite3_open_v2, or nullptr when SQLite has no unix VFS to build on.
const char* vfsName();

// A database file in a folder the walk of its path reached, for this VFS:
// SQLite is given sqliteName(), a short name that the VFS alone resolves, in
// the folder's descriptor, for the file and the files beside it, while the
// object lives. A file to be made (`toMake`) is made by SQLite's open, only
// where nothing stands at its name by then (O_EXCL), with base::permessiNuovi
// less the umask (0600, or 0660 in a group's folder: nothing for others).
class WalkedFile {
 public:
  // `shownFolder` is the folder's path, for the messages.
  WalkedFile(base::Descrittore folder, std::string name, std::filesystem::path shownFolder, bool toMake);
  ~WalkedFile();
  WalkedFile(const WalkedFile&) = delete;
  WalkedFile& operator=(const WalkedFile&) = delete;

  const std::string& sqliteName() const { return sqliteName_; }
  int folder() const { return folder_.fd(); }
  const std::string& name() const { return name_; }
  bool toMake() const { return toMake_; }
  // The owner of the database file SQLite opened; the user's until it has.
  uid_t owner() const;

 private:
  base::Descrittore folder_;
  std::string name_;
  std::string sqliteName_;
  bool toMake_;
};

// Whether a file beside a database of `databaseOwner`, of `fileOwner`, may
// serve it: the user's own, or the database file's owner's. Nobody else's
// journal, WAL or stamp is ever taken for the database's.
bool ownerMayServe(uid_t fileOwner, uid_t databaseOwner);

// The path messages give for a name SQLite uses (sqlite3_db_filename,
// sqlite3_filename_journal): a WalkedFile's in the folder's path.
std::filesystem::path shownFileName(const char* sqliteName);

// access(2) of a name SQLite uses, or of its folder ("/proc/self/fd/<n>"),
// resolved as the VFS resolves it (any other path is the system's).
int accessFile(const char* sqliteName, int mode);

// Tests: when set, called with the name SQLite deletes (its journal at the
// end of a write), just before the VFS looks at what stands there.
inline std::atomic<void (*)(const char* sqliteName)> testBeforeDelete{nullptr};

// A file the VFS could not use, as it was met on this thread.
struct FileFault {
  std::string file;         // "" for a write that failed: the file the failure names
  int error = 0;            // the system's error number (EISDIR for a folder); 0 when notRegular
  bool notRegular = false;  // there, but neither a regular file nor a folder (a FIFO, a device)
  bool otherNames = false;  // a regular file beside the database that has other names too (a hard link)
  bool otherOwner = false;  // a file beside the database of neither the user nor the database's owner
  // A link met at the name (error ELOOP), never followed: its owner, and the
  // owner of its folder when not the user's and others may write there.
  std::optional<uid_t> padroneCollegamento{};
  std::optional<uid_t> cartellaCollegamento{};
};

// Starts a call into SQLite: no fault met before it is reported after it.
void forgetFileFault() noexcept;
// The last fault met on this thread since forgetFileFault(), if any: a file
// that could not be opened, else a write that failed (a file past the size
// the process may write).
std::optional<FileFault> fileFault();

}  // namespace db
