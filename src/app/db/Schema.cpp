/*
 * Describes the program's tables in two matching forms: TableDef and FieldDef records, and the SQL
 * scripts that create them. The records give each table's field names, types, text length limits
 * and the schema version that added it. `tables()` builds the records once, and the table, field
 * and position lookups match names without regard to case. `tablesOf` filters by version. The
 * records have to stay in step with the CREATE TABLE text by hand, because nothing here compares
 * the two.
 */
#include "app/db/Schema.h"

#include <stdexcept>

namespace db {

namespace {

FieldDef integer(std::string name) { return {std::move(name), FieldType::Integer, 0}; }
FieldDef real(std::string name) { return {std::move(name), FieldType::Real, 0}; }
// maxLength 0 is given to TEXT columns with no length CHECK in the SQL, such as Presente and
// Trave.
FieldDef text(std::string name, int maxLength = 0) {
  return {std::move(name), FieldType::Text, maxLength};
}

// Each field list follows its CREATE TABLE's column order, and the text limits repeat the CHECKs:
// Nome 40, Dir 3, Tipo 10, Direzione 5, NumCampate 10. A change to either side needs the other.
// Piano and Sezioni list no key field because their rowid is hidden. CoefficientiStruttura alone
// passes `since` 2, matching migrationTo2Sql, and the rest default to 1.
std::vector<TableDef> makeTables() {
  return {
      {"Cantiere", {integer("NumCantiere"), text("Nome", 40), real("Scala"), real("ModuloElast")}},
      {"Piano",
       {integer("NumCantiere"), integer("NumPiano"), real("Alt"), real("WiPiano"), real("Area"),
        real("Xm"), real("Ym"), real("FxSchemaCaricoCond1"), real("FySchemaCaricoCond1"),
        real("MzSchemaCaricoCond1"), real("FxSchemaCaricoCond2"), real("FySchemaCaricoCond2"),
        real("MzSchemaCaricoCond2")}},
      {"Pilastro",
       {integer("ID"), integer("NumCantiere"), integer("Piano"), integer("NumPilastro"),
        real("BarX"), real("BarY"), integer("Sezione"), real("Base"), real("Alt"),
        text("Presente"), real("InterPiano"), real("PesoSpec"), real("H1"), real("H2"),
        real("TopX"), real("TopY")}},
      {"Trave",
       {integer("ID"), integer("NumCantiere"), integer("Piano"), text("Trave"), integer("Sezione"),
        real("Base"), real("Alt"), text("Presente"), integer("NumPil1"), integer("NumPil2"),
        real("CaricoVert"), real("PesoSpec"), real("H1"), real("H2"), real("AssRif"),
        text("Dir", 3), integer("TelaioN"), real("BarX1"), real("BarY1"), real("BarX2"),
        real("BarY2"), real("AltPil1"), real("AltPil2")}},
      {"Telaio",
       {integer("ID"), integer("NumCantiere"), integer("NumTelaio"), text("Tipo", 10),
        text("Direzione", 5), text("NumCampate", 10)}},
      {"Campata_Telaio",
       {integer("ID"), integer("NumCantiere"), integer("NumTelaio"), integer("NumPiano"),
        text("Direzione", 5), text("Trave"), integer("Pil1"), integer("Pil2")}},
      {"Sezioni", {integer("Sez"), real("Base"), real("Altezza")}},
      {"CoefficientiStruttura",
       {integer("NumCantiere"), real("S"), real("R"), real("E"), real("B"), real("I")},
       2},
  };
}

}  // namespace

// Only the ASCII letters A to Z are folded, so accented letters and other UTF-8 bytes must match
// exactly. "NumPIlastro" equals "NumPilastro", while strings of different byte lengths fail at
// once.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The names are used as given, without any lookup in the schema.
std::string notTheRowKey(std::string_view table, std::string_view key) {
  return std::string(table) + "." + std::string(key) + " non è la chiave delle righe (INTEGER PRIMARY KEY)";
}

// Returns the first match in position order. The int return leaves room for -1, and callers cast
// to size_t only after checking that the result is not negative.
int TableDef::position(std::string_view name) const {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (equalsIgnoringCase(fields[i].name, name)) return int(i);
  }
  return -1;
}

// Unlike `position`, this never hands back an index that could be used unchecked.
const FieldDef& TableDef::field(std::string_view name) const {
  int k = position(name);
  if (k < 0) throw std::invalid_argument("unknown field " + std::string(name) + " of " + this->name);
  return fields[std::size_t(k)];
}

// A function-local static, built on the first call and never changed afterwards. The references
// from `table()` and the pointers from `tablesOf` therefore stay valid for the whole run.
const std::vector<TableDef>& tables() {
  static const std::vector<TableDef> all = makeTables();
  return all;
}

// Version 1 gives the seven original tables and version 2 or higher gives all eight. Version 0
// gives none, since every `since` is at least 1.
std::vector<const TableDef*> tablesOf(int version) {
  std::vector<const TableDef*> held;
  for (const TableDef& t : tables()) {
    if (t.since <= version) held.push_back(&t);
  }
  return held;
}

// A linear search over eight entries; the first name that matches in any case wins.
const TableDef& table(std::string_view name) {
  for (const TableDef& t : tables()) {
    if (equalsIgnoringCase(t.name, name)) return t;
  }
  throw std::invalid_argument("unknown table " + std::string(name));
}

// Declared column order is the field position. Measures the wizard leaves
// unset start at 0 and the drawing scale at 200; job numbers and IDs are never
// reused (AUTOINCREMENT). No UNIQUE on Pilastro/Trave: renumbering a column
// line passes through transient duplicates.
const char* schema1Sql() {
  // STRICT makes SQLite refuse values of the wrong type, and COLLATE NOCASE makes names such as
  // Nome compare without case in queries and in their index. The script seeds twelve sections and
  // sets user_version last, so the version commits together with the tables inside the caller's
  // transaction.
  return R"SQL(
CREATE TABLE Cantiere (NumCantiere INTEGER PRIMARY KEY AUTOINCREMENT,
  Nome TEXT COLLATE NOCASE CHECK (Nome IS NULL OR length(Nome) <= 40),
  Scala REAL DEFAULT 200, ModuloElast REAL DEFAULT 0) STRICT;
CREATE INDEX Cantiere_Nome ON Cantiere(Nome COLLATE NOCASE);
CREATE TABLE Piano (
  NumCantiere INTEGER NOT NULL REFERENCES Cantiere(NumCantiere) ON DELETE CASCADE,
  NumPiano INTEGER NOT NULL,
  Alt REAL DEFAULT 0, WiPiano REAL DEFAULT 0, Area REAL DEFAULT 0, Xm REAL DEFAULT 0, Ym REAL DEFAULT 0,
  FxSchemaCaricoCond1 REAL DEFAULT 0, FySchemaCaricoCond1 REAL DEFAULT 0, MzSchemaCaricoCond1 REAL DEFAULT 0,
  FxSchemaCaricoCond2 REAL DEFAULT 0, FySchemaCaricoCond2 REAL DEFAULT 0, MzSchemaCaricoCond2 REAL DEFAULT 0
) STRICT;
CREATE UNIQUE INDEX Piano_Key ON Piano(NumCantiere, NumPiano);
CREATE TABLE Pilastro (ID INTEGER PRIMARY KEY AUTOINCREMENT,
  NumCantiere INTEGER NOT NULL REFERENCES Cantiere(NumCantiere) ON DELETE CASCADE,
  Piano INTEGER NOT NULL, NumPilastro INTEGER NOT NULL,
  BarX REAL DEFAULT 0, BarY REAL DEFAULT 0, Sezione INTEGER,
  Base REAL DEFAULT 0, Alt REAL DEFAULT 0, Presente TEXT COLLATE NOCASE,
  InterPiano REAL DEFAULT 0, PesoSpec REAL DEFAULT 0,
  H1 REAL DEFAULT 0, H2 REAL DEFAULT 0, TopX REAL DEFAULT 0, TopY REAL DEFAULT 0) STRICT;
CREATE INDEX Pilastro_Key ON Pilastro(NumCantiere, Piano, NumPilastro);
CREATE INDEX Pilastro_Line ON Pilastro(NumCantiere, NumPilastro);
CREATE TABLE Trave (ID INTEGER PRIMARY KEY AUTOINCREMENT,
  NumCantiere INTEGER NOT NULL REFERENCES Cantiere(NumCantiere) ON DELETE CASCADE,
  Piano INTEGER NOT NULL, Trave TEXT, Sezione INTEGER,
  Base REAL DEFAULT 0, Alt REAL DEFAULT 0, Presente TEXT COLLATE NOCASE,
  NumPil1 INTEGER NOT NULL, NumPil2 INTEGER NOT NULL, CaricoVert REAL DEFAULT 0,
  PesoSpec REAL DEFAULT 0, H1 REAL DEFAULT 0, H2 REAL DEFAULT 0, AssRif REAL DEFAULT 0,
  Dir TEXT COLLATE NOCASE CHECK (Dir IS NULL OR length(Dir) <= 3), TelaioN INTEGER,
  BarX1 REAL DEFAULT 0, BarY1 REAL DEFAULT 0, BarX2 REAL DEFAULT 0, BarY2 REAL DEFAULT 0,
  AltPil1 REAL DEFAULT 0, AltPil2 REAL DEFAULT 0) STRICT;
CREATE INDEX Trave_Key ON Trave(NumCantiere, Piano, NumPil1, NumPil2);
CREATE INDEX Trave_End1 ON Trave(NumCantiere, NumPil1);
CREATE INDEX Trave_End2 ON Trave(NumCantiere, NumPil2);
CREATE TABLE Telaio (ID INTEGER PRIMARY KEY AUTOINCREMENT,
  NumCantiere INTEGER NOT NULL REFERENCES Cantiere(NumCantiere) ON DELETE CASCADE,
  NumTelaio INTEGER,
  Tipo TEXT COLLATE NOCASE CHECK (Tipo IS NULL OR length(Tipo) <= 10),
  Direzione TEXT COLLATE NOCASE CHECK (Direzione IS NULL OR length(Direzione) <= 5),
  NumCampate TEXT CHECK (NumCampate IS NULL OR length(NumCampate) <= 10)) STRICT;
CREATE INDEX Telaio_Key ON Telaio(NumCantiere, Direzione, NumTelaio);
CREATE TABLE Campata_Telaio (ID INTEGER PRIMARY KEY AUTOINCREMENT,
  NumCantiere INTEGER NOT NULL REFERENCES Cantiere(NumCantiere) ON DELETE CASCADE,
  NumTelaio INTEGER, NumPiano INTEGER,
  Direzione TEXT COLLATE NOCASE CHECK (Direzione IS NULL OR length(Direzione) <= 5),
  Trave TEXT, Pil1 INTEGER, Pil2 INTEGER) STRICT;
CREATE INDEX Campata_Frame ON Campata_Telaio(NumCantiere, Direzione, NumTelaio, NumPiano);
CREATE INDEX Campata_End1 ON Campata_Telaio(NumCantiere, Pil1);
CREATE INDEX Campata_End2 ON Campata_Telaio(NumCantiere, Pil2);
CREATE TABLE Sezioni (Sez INTEGER NOT NULL, Base REAL, Altezza REAL) STRICT;
CREATE UNIQUE INDEX Sezioni_Sez ON Sezioni(Sez);
INSERT INTO Sezioni (Sez, Base, Altezza) VALUES
  (1, 0.30, 0.30), (2, 0.30, 0.50), (3, 0.50, 0.30), (4, 0.30, 0.60), (5, 0.60, 0.30),
  (6, 0.30, 0.40), (7, 0.40, 0.30), (8, 0.40, 0.40), (9, 0.40, 0.60), (10, 0.60, 0.40),
  (11, 0.50, 0.50), (12, 0.60, 0.60);
PRAGMA user_version = 1;
)SQL";
}

// A job's row of coefficients goes with it; a job without one has 6, 1, 1, 1, 1.
const char* migrationTo2Sql() {
  // NumCantiere as INTEGER PRIMARY KEY is a rowid alias, so a job holds at most one row here. ON
  // DELETE CASCADE removes that row with its job when the connection enforces foreign keys.
  return R"SQL(
CREATE TABLE CoefficientiStruttura (
  NumCantiere INTEGER PRIMARY KEY REFERENCES Cantiere(NumCantiere) ON DELETE CASCADE,
  S REAL, R REAL, E REAL, B REAL, I REAL) STRICT;
PRAGMA user_version = 2;
)SQL";
}

}  // namespace db
