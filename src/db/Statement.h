#pragma once

#include <string_view>
#include <vector>

#include "db/Status.h"
#include "db/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// One prepared statement of this layer, finalised when it goes out of scope
// (no statement stays open between calls). Every failure throws Error.
class Statement {
 public:
  Statement(sqlite3* connection, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(int index, const Value& v);  // 1-based, as SQLite counts
  void bindAll(const std::vector<Value>& values);
  bool step();  // true while a row is ready
  Value column(int i) const;
  int columnCount() const;

 private:
  sqlite3* connection_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Refused value (conversion, CHECK, UNIQUE, NOT NULL, STRICT type) or write
// failure (anything else) for an SQLite result code, with SQLite's text.
Status statusFromSqlite(sqlite3* connection, int resultCode);

}  // namespace db
