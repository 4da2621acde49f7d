#pragma once

#include <string>
#include <variant>
#include <vector>

#include "app/db/Database.h"
#include "app/db/Statement.h"

namespace testsupport {

// Every row of every table (tables by name, rows by rowid, the rowid first),
// then the schema: what "nothing changed" compares.
using Snapshot = std::vector<std::vector<std::vector<db::Value>>>;

inline Snapshot snapshot(db::Database& d) {
  Snapshot all;
  for (const auto& table : d.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
    db::Statement rows(d, "SELECT rowid, * FROM \"" + std::get<std::string>(table[0]) + "\" ORDER BY rowid");
    auto& out = all.emplace_back();
    while (rows.step()) {
      auto& row = out.emplace_back();
      for (int i = 0; i < rows.columnCount(); ++i) row.push_back(rows.column(i));
    }
  }
  all.push_back(d.query("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
  return all;
}

}  // namespace testsupport
