#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace testsupport {

// Statements run on a database file by another program, through a connection
// of its own as the sqlite3 shell makes it (foreign keys off unless the
// statements turn them on). Fails the test when SQLite refuses them.
void altroProgramma(const std::filesystem::path& file, const std::string& sql);
// The same statements tried without waiting for a lock: SQLite's result code
// (SQLITE_BUSY while this program holds one that stands in the way); what
// they did is rolled back when they fail. `errore` gains SQLite's text.
int tentativoAltroProgramma(const std::filesystem::path& file, const std::string& sql,
                            std::string* errore = nullptr);

// The file's tables rewritten by another program to take values of any type
// (STRICT dropped): a text can then stand where a number is stored. The
// program's own connection sees the change at its next statement.
void tipiLiberi(const std::filesystem::path& file);

// Another program's connection holding the file's exclusive lock (BEGIN
// EXCLUSIVE) until it lets go or goes: the program's own statements wait the
// connection's lock wait (Database::limitLockWait), then fail as the database
// in use.
class LockOfAnotherProgram {
 public:
  explicit LockOfAnotherProgram(const std::filesystem::path& file);
  ~LockOfAnotherProgram() { release(); }
  LockOfAnotherProgram(const LockOfAnotherProgram&) = delete;
  LockOfAnotherProgram& operator=(const LockOfAnotherProgram&) = delete;
  void release();  // rolls back

 private:
  sqlite3* connection_ = nullptr;
};

}  // namespace testsupport
