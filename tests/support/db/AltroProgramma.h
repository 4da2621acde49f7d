#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// Statements run on a database file by another program, through a connection
// of its own as the sqlite3 shell makes it (foreign keys off unless the
// statements turn them on). Fails the test when SQLite refuses them.
void altroProgramma(const std::filesystem::path& file, const std::string& sql);

// The file's tables rewritten by another program to take values of any type
// (STRICT dropped): a text can then stand where a number is stored. The
// program's own connection sees the change at its next statement.
void tipiLiberi(const std::filesystem::path& file);

}  // namespace testsupport
