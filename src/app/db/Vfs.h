#pragma once

#include <optional>
#include <string>

namespace db {

// The VFS every connection of this layer opens with: SQLite's "unix" VFS,
// except that a file it opens by name (the database, its journal, its WAL
// and shared-memory files) is opened without waiting and used only when the
// descriptor the open gave names a regular file, so that a FIFO or a device
// in its place can never hold the program in an open or a read. The files
// beside the database (journal, WAL, shared memory) are never opened or
// deleted through a link, nor kept when the file has other names (a hard
// link: only a file of one name is SQLite's to write), and whatever other
// than a regular file stands in their place counts as there, to be opened
// and refused by name. Registered
// with SQLite on first use; returns the name to give sqlite3_open_v2, or
// nullptr when SQLite has no unix VFS to build on.
const char* vfsName();

// A file the VFS could not use, as it was met on this thread.
struct FileFault {
  std::string file;
  int error = 0;            // the system's error number (EISDIR for a folder); 0 when notRegular
  bool notRegular = false;  // there, but neither a regular file nor a folder (a FIFO, a device)
  bool otherNames = false;  // a regular file beside the database that has other names too (a hard link)
};

// Starts a call into SQLite: no fault met before it is reported after it.
void forgetFileFault() noexcept;
// The last fault met on this thread since forgetFileFault(), if any.
std::optional<FileFault> fileFault();

}  // namespace db
