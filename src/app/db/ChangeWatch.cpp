/*
 * Registers SQLite hooks so each changed row adds its table's name to a pending set; a commit
 * hands that set to the callback and empties it, and a rollback just empties it. The hooks get
 * `this` as their context, so the destructor unhooks them first.
 */
#include "app/db/ChangeWatch.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "app/db/Schema.h"

namespace db {

bool ChangedTables::has(std::string_view table) const {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return equalsIgnoringCase(n, table); });
}

ChangeWatch::ChangeWatch(Database& db, std::function<void(const ChangedTables&)> committed)
    : db_(db), committed_(std::move(committed)) {
  sqlite3_update_hook(db_.handle(), &ChangeWatch::changed, this);
  sqlite3_commit_hook(db_.handle(), &ChangeWatch::committing, this);
  sqlite3_rollback_hook(db_.handle(), &ChangeWatch::rolledBack, this);
}

ChangeWatch::~ChangeWatch() {
  sqlite3_update_hook(db_.handle(), nullptr, nullptr);
  sqlite3_commit_hook(db_.handle(), nullptr, nullptr);
  sqlite3_rollback_hook(db_.handle(), nullptr, nullptr);
}

void ChangeWatch::changed(void* watch, int, const char*, const char* table, long long) {
  static_cast<ChangeWatch*>(watch)->written_.names.insert(table);
}

int ChangeWatch::committing(void* watch) {
  auto* self = static_cast<ChangeWatch*>(watch);
  // std::exchange empties the set before the callback runs, so the next transaction starts with no
  // names.
  if (!self->written_.empty()) self->committed_(std::exchange(self->written_, {}));
  return 0;  // the commit goes on
}

void ChangeWatch::rolledBack(void* watch) { static_cast<ChangeWatch*>(watch)->written_ = {}; }

}  // namespace db
