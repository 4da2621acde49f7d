/*
 * Acts on a database file as a second process would, each call opening its own read-write
 * connection and closing it before returning. LockOfAnotherProgram instead keeps its connection
 * open inside an exclusive transaction until release or destruction.
 */
#include "support/db/AltroProgramma.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

void altroProgramma(const std::filesystem::path& file, const std::string& sql) {
  std::string errore;
  EXPECT_EQ(SQLITE_OK, tentativoAltroProgramma(file, sql, &errore)) << file << ": " << sql << ": " << errore;
}

int tentativoAltroProgramma(const std::filesystem::path& file, const std::string& sql, std::string* errore) {
  sqlite3* connection = nullptr;
  // No busy handler is set, so a lock held elsewhere makes the statements return SQLITE_BUSY at
  // once.
  int rc = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    char* error = nullptr;
    rc = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &error);
    // A failure can leave a transaction open; rolling it back keeps partial changes out of the
    // file.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(connection))
      sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    // The message from sqlite3_exec is more specific than the generic text for the code, so it is
    // preferred.
    if (errore != nullptr) *errore = error != nullptr ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
  } else if (errore != nullptr) {
    *errore = sqlite3_errstr(rc);
  }
  // SQLite can hand back a handle even when opening fails, and closing a null handle does nothing.
  sqlite3_close_v2(connection);
  return rc;
}

void tipiLiberi(const std::filesystem::path& file) {
  // A new schema version makes every connection read the schema again.
  altroProgramma(file,
                 "PRAGMA writable_schema = ON;"
                 "UPDATE sqlite_schema SET sql = replace(sql, ') STRICT', ')') WHERE type = 'table';"
                 "PRAGMA writable_schema = OFF;");
  sqlite3* connection = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr));
  sqlite3_stmt* version = nullptr;
  sqlite3_prepare_v2(connection, "PRAGMA schema_version", -1, &version, nullptr);
  const int current = sqlite3_step(version) == SQLITE_ROW ? sqlite3_column_int(version, 0) : 0;
  sqlite3_finalize(version);
  sqlite3_close_v2(connection);
  altroProgramma(file, "PRAGMA schema_version = " + std::to_string(current + 1));
}

LockOfAnotherProgram::LockOfAnotherProgram(const std::filesystem::path& file) {
  EXPECT_EQ(SQLITE_OK, sqlite3_open_v2(file.c_str(), &connection_, SQLITE_OPEN_READWRITE, nullptr)) << file;
  // Closing the connection in release ends this transaction without committing it.
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(connection_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr));
}

void LockOfAnotherProgram::release() {
  if (connection_ != nullptr) sqlite3_close_v2(connection_);
  connection_ = nullptr;
}

}  // namespace testsupport
