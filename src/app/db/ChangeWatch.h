#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "app/db/Database.h"

namespace db {

// The tables whose rows a write changed, by their names in the schema.
struct ChangedTables {
  std::set<std::string> names;

  // Any case, as the record sets take table names.
  bool has(std::string_view table) const;
  bool empty() const { return names.empty(); }
};

// Every write of the program's connection as SQLite reports it (each row
// inserted, updated or deleted): the tables are gathered while their
// transaction runs and handed to `committed` when it commits (not run there:
// nothing may be read or written from inside a commit); a rollback drops
// them. A table of a savepoint that is undone inside a committed transaction
// is handed over too: a reader told of it reads again what did not change.
// One watch per connection, for as long as it lives.
class ChangeWatch {
 public:
  ChangeWatch(Database& db, std::function<void(const ChangedTables&)> committed);
  ~ChangeWatch();
  ChangeWatch(const ChangeWatch&) = delete;
  ChangeWatch& operator=(const ChangeWatch&) = delete;

 private:
  static void changed(void* watch, int operation, const char* database, const char* table, long long rowid);
  static int committing(void* watch);
  static void rolledBack(void* watch);

  Database& db_;
  std::function<void(const ChangedTables&)> committed_;
  ChangedTables written_;
};

}  // namespace db
