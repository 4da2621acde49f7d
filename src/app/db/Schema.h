#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {

enum class FieldType { Integer, Real, Text };

struct FieldDef {
  std::string name;
  FieldType type;
  int maxLength = 0;  // TEXT: most characters a box may hold (0 = any length)
};

// One table of schema 1. Every table is keyed by its rowid: `ID` and
// `Cantiere.NumCantiere` are rowid aliases, `Piano` and `Sezioni` have no key
// column of their own.
struct TableDef {
  std::string name;
  std::vector<FieldDef> fields;  // in position order (the grids address columns by position)

  // Field names are matched without regard to case ("NumPIlastro"); -1 when unknown.
  int position(std::string_view field) const;
  // Throws std::invalid_argument for an unknown field.
  const FieldDef& field(std::string_view field) const;
};

// Table of schema 1 by name (any case); an unknown name throws std::invalid_argument.
const TableDef& table(std::string_view name);

// The seven tables, in creation order.
const std::vector<TableDef>& tables();

// Schema 1 with the section catalogue: run once, inside one transaction, on a file with no tables.
const char* schema1Sql();

bool equalsIgnoringCase(std::string_view a, std::string_view b);

// What a table whose `key` is not the rowid, as schema 1 makes it, lacks:
// "Cantiere.NumCantiere non è la chiave delle righe (INTEGER PRIMARY KEY)".
std::string notTheRowKey(std::string_view table, std::string_view key);

}  // namespace db
