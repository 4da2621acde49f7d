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

// The schema's version (user_version): 1, the tables of the design; 2 adds
// the seismic coefficients of each job (CoefficientiStruttura).
inline constexpr int kSchemaVersion = 2;

// One table of the schema. Every table is keyed by its rowid: `ID`,
// `Cantiere.NumCantiere` and `CoefficientiStruttura.NumCantiere` are rowid
// aliases, `Piano` and `Sezioni` have no key column of their own.
struct TableDef {
  std::string name;
  std::vector<FieldDef> fields;  // in position order (the grids address columns by position)
  int since = 1;                 // the schema version that brought it

  // Field names are matched without regard to case ("NumPIlastro"); -1 when unknown.
  int position(std::string_view field) const;
  // Throws std::invalid_argument for an unknown field.
  const FieldDef& field(std::string_view field) const;
};

// Table of the schema by name (any case); an unknown name throws std::invalid_argument.
const TableDef& table(std::string_view name);

// The tables, in creation order: the seven of schema 1, then CoefficientiStruttura.
const std::vector<TableDef>& tables();
// Those a file of schema `version` holds.
std::vector<const TableDef*> tablesOf(int version);

// Schema 1 with the section catalogue: run once, inside one transaction, on a file with no tables.
const char* schema1Sql();
// From schema 1 to schema 2: the table of each job's seismic coefficients,
// which the program adds to a file of schema 1 it opens for writing, inside
// one transaction (a new file gets schema 1 and this in the same one).
const char* migrationTo2Sql();

bool equalsIgnoringCase(std::string_view a, std::string_view b);

// What a table whose `key` is not the rowid, as schema 1 makes it, lacks:
// "Cantiere.NumCantiere non è la chiave delle righe (INTEGER PRIMARY KEY)".
std::string notTheRowKey(std::string_view table, std::string_view key);

}  // namespace db
