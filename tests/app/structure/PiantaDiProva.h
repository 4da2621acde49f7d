/*
 * Seeds one job, named 'Pianta', with a storey, five columns and five beams, and returns their row
 * IDs keyed by column number and by the "a-b" beam name. lastId is read right after each INSERT,
 * so it must run on the same connection with no insert in between. The seeding covers odd data: a
 * presence padded with blanks, a NULL Base, a beam stored in reverse order and a beam to a column
 * that does not exist.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/db/Database.h"

namespace structuretest {

// One storey of a job, hand-seeded for the plan (Base 0,30, Alt 0,50,
// InterPiano 3 unless said):
//   columns 1 (1,1), 2 (5,1), 3 (1,5), 4 (5,5) presence " NO ", 5 (3,3) Base NULL;
//   beams 1-2, 3-4 "NO", 1-3, 4-2 (reversed), 2-9 (no column 9), in ID order.
struct PiantaDiProva {
  std::int64_t job = 0;
  std::map<int, std::int64_t> column;     // NumPilastro -> ID
  std::map<std::string, std::int64_t> beam;  // "1-2" -> ID
};

inline std::int64_t lastId(db::Database& db) {
  return std::get<std::int64_t>(db.queryValue("SELECT last_insert_rowid()"));
}

// The storey defaults to 1; the Piano row gets Alt 3.5.
inline PiantaDiProva seedPianta(db::Database& db, int storey = 1) {
  PiantaDiProva p;
  db.exec("INSERT INTO Cantiere (Nome) VALUES ('Pianta')");
  p.job = lastId(db);
  db.exec("INSERT INTO Piano (NumCantiere, NumPiano, Alt) VALUES (?, ?, 3.5)", {p.job, std::int64_t(storey)});
  struct Col {
    int n;
    double x, y;
    const char* presente;
    bool nullBase;
  };
  for (const Col& c : {Col{1, 1, 1, "SI", false}, Col{2, 5, 1, "SI", false}, Col{3, 1, 5, "SI", false},
                       Col{4, 5, 5, " NO ", false}, Col{5, 3, 3, "SI", true}}) {
    db.exec(
        "INSERT INTO Pilastro (NumCantiere, Piano, NumPilastro, BarX, BarY, Base, Alt, InterPiano, Presente) "
        "VALUES (?, ?, ?, ?, ?, ?, 0.5, 3, ?)",
        {p.job, std::int64_t(storey), std::int64_t(c.n), c.x, c.y, c.nullBase ? db::Value() : db::Value(0.3),
         std::string(c.presente)});
    p.column[c.n] = lastId(db);
  }
  struct Beam {
    int a, b;
    const char* presente;
  };
  for (const Beam& t : {Beam{1, 2, "SI"}, Beam{3, 4, "NO"}, Beam{1, 3, "SI"}, Beam{4, 2, "SI"}, Beam{2, 9, "SI"}}) {
    // The key is also the value stored in the Trave column.
    const std::string name = std::to_string(t.a) + "-" + std::to_string(t.b);
    db.exec(
        "INSERT INTO Trave (NumCantiere, Piano, Trave, NumPil1, NumPil2, Base, Alt, CaricoVert, Presente) "
        "VALUES (?, ?, ?, ?, ?, 0.3, 0.6, 12.5, ?)",
        {p.job, std::int64_t(storey), name, std::int64_t(t.a), std::int64_t(t.b), std::string(t.presente)});
    p.beam[name] = lastId(db);
  }
  return p;
}

}  // namespace structuretest
