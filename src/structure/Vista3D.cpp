/*
 * Draws 3D views of a job's columns and beams from the database, and stores back the heights and
 * beam ends that the drawing derives. A reader loads the storeys, columns and beams sorted by
 * storey. percorri walks the storeys in order, adding up their heights into a base elevation, and
 * draws each member. At the same time it collects every derived value that differs from the stored
 * one. scrivi then writes these values in a single transaction. The three entry points differ only
 * in what they read and in the Modo they pass.
 */
#include "structure/Vista3D.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "db/Database.h"
#include "db/NumberText.h"
#include "structure/Obliqua.h"

namespace structure {

namespace {

using Numero = std::optional<double>;

// NumPiano and its height Alt. A missing height adds nothing to the elevation of the storeys
// above.
struct Piano {
  std::int64_t numero = 0;
  Numero alt;
};

// A Pilastro row. Null or non-numeric measures become nullopt, while the ids and numbers become 0.
struct Colonna {
  std::int64_t id = 0;
  std::int64_t piano = 0;
  std::int64_t numero = 0;
  Numero barX, barY, base, alt, interPiano;
  QString presente;
  Numero h1, h2;  // as stored
};

// BarX1, BarY1, BarX2, BarY2, AltPil1, AltPil2.
using Estremi = std::array<Numero, 6>;

// A Trave row. Its stored end values are compared with the ones derived from its end columns.
struct Trave {
  std::int64_t id = 0;
  std::int64_t piano = 0;
  std::int64_t numPil1 = 0;
  std::int64_t numPil2 = 0;
  Numero base, alt;
  QString dir, presente;
  Estremi estremi;  // as stored
};

// The vectors are sorted by storey, which delPiano needs in order to find a storey's rows.
struct Letture {
  std::vector<Piano> piani;
  std::vector<Colonna> colonne;  // by Piano, NumPilastro, ID
  std::vector<Trave> travi;      // by Piano, ID
};

std::int64_t intero(const db::Value& v) { return db::asInteger(v).value_or(0); }
QString testo(const db::Value& v) { return QString::fromStdString(db::boxText(v)); }

// Maps the columns by their position in the SELECT, so the query's column list and this
// initializer must stay in the same order.
std::vector<Colonna> colonne(const std::vector<std::vector<db::Value>>& rows) {
  std::vector<Colonna> out;
  out.reserve(rows.size());
  for (const auto& r : rows) {
    out.push_back({intero(r[0]), intero(r[1]), intero(r[2]), db::asDouble(r[3]), db::asDouble(r[4]), db::asDouble(r[5]),
                   db::asDouble(r[6]), db::asDouble(r[7]), testo(r[8]), db::asDouble(r[9]), db::asDouble(r[10])});
  }
  return out;
}

std::vector<Trave> travi(const std::vector<std::vector<db::Value>>& rows) {
  std::vector<Trave> out;
  out.reserve(rows.size());
  for (const auto& r : rows) {
    out.push_back({intero(r[0]),
                   intero(r[1]),
                   intero(r[2]),
                   intero(r[3]),
                   db::asDouble(r[4]),
                   db::asDouble(r[5]),
                   testo(r[6]),
                   testo(r[7]),
                   {db::asDouble(r[8]), db::asDouble(r[9]), db::asDouble(r[10]), db::asDouble(r[11]),
                    db::asDouble(r[12]), db::asDouble(r[13])}});
  }
  return out;
}

// Reads every storey of the job, so the walk stacks their heights.
Letture leggiStruttura(db::Database& db, std::int64_t job) {
  Letture l;
  for (const auto& r : db.query("SELECT NumPiano, Alt FROM Piano WHERE NumCantiere = ? ORDER BY NumPiano", {job})) {
    l.piani.push_back({intero(r[0]), db::asDouble(r[1])});
  }
  l.colonne = colonne(
      db.query("SELECT ID, Piano, NumPilastro, BarX, BarY, Base, Alt, InterPiano, Presente, H1, H2 FROM Pilastro "
               "WHERE NumCantiere = ? ORDER BY Piano, NumPilastro, ID",
               {job}));
  l.travi = travi(db.query(
      "SELECT ID, Piano, NumPil1, NumPil2, Base, Alt, Dir, Presente, BarX1, BarY1, BarX2, BarY2, AltPil1, AltPil2 "
      "FROM Trave WHERE NumCantiere = ? ORDER BY Piano, ID",
      {job}));
  return l;
}

// Reads a single storey whose height is left empty, so the walk draws it at elevation 0.
Letture leggiPiano(db::Database& db, std::int64_t job, std::int64_t piano) {
  Letture l;
  l.piani.push_back({piano, std::nullopt});
  l.colonne = colonne(
      db.query("SELECT ID, Piano, NumPilastro, BarX, BarY, Base, Alt, InterPiano, Presente, H1, H2 FROM Pilastro "
               "WHERE NumCantiere = ? AND Piano = ? ORDER BY NumPilastro, ID",
               {job, piano}));
  l.travi = travi(db.query(
      "SELECT ID, Piano, NumPil1, NumPil2, Base, Alt, Dir, Presente, BarX1, BarY1, BarX2, BarY2, AltPil1, AltPil2 "
      "FROM Trave WHERE NumCantiere = ? AND Piano = ? ORDER BY ID",
      {job, piano}));
  return l;
}

// The rows of one storey in a vector sorted by storey.
template <class T>
std::pair<typename std::vector<T>::const_iterator, typename std::vector<T>::const_iterator> delPiano(
    const std::vector<T>& rows, std::int64_t piano) {
  // lower_bound needs rows sorted by piano. When a storey has no rows, first equals last and the
  // range is empty.
  const auto first =
      std::lower_bound(rows.begin(), rows.end(), piano, [](const T& row, std::int64_t p) { return row.piano < p; });
  auto last = first;
  while (last != rows.end() && last->piano == piano) ++last;
  return {first, last};
}

// The derived values to write: the H1 and H2 of each column by ID, and the six end values of each
// beam by ID.
struct Scritture {
  struct Altezze {
    std::int64_t id;
    double h1, h2;
  };
  struct EstremiTrave {
    std::int64_t id;
    Estremi valori;
  };
  std::vector<Altezze> colonne;
  std::vector<EstremiTrave> travi;
};

// What a walk draws and stores.
struct Modo {
  bool altezze = false;      // the columns' H1 and H2 are stored (the building view)
  bool asteAssenti = true;   // absent members drawn
  bool soloPilastri = false; // every column in the pen in force, whatever its presence; no beam drawn
};

// BarX, BarY and InterPiano of the two end columns as stored, each one absent
// when the storey has no column of that number.
Estremi estremiPropri(const std::unordered_map<std::int64_t, const Colonna*>& perNumero, std::int64_t numPil1,
                      std::int64_t numPil2) {
  // Ends without a column stay nullopt. For example, if numPil2 is missing, only indices 0, 1 and
  // 4 are filled.
  Estremi e;
  auto copia = [&](std::int64_t numero, std::size_t x, std::size_t y, std::size_t altezza) {
    const auto it = perNumero.find(numero);
    if (it == perNumero.end()) return;
    e[x] = it->second->barX;
    e[y] = it->second->barY;
    e[altezza] = it->second->interPiano;
  };
  copia(numPil1, 0, 1, 4);
  copia(numPil2, 2, 3, 5);
  return e;
}

// Draws the members of every storey of `l`; what is to be stored goes into `w`.
void percorri(const Letture& l, const Modo& modo, ui::Pen& pen, ui::Drawing& drawing, const Avanzamento& avanzamento,
              Scritture& w) {
  const bool altezze = modo.altezze;
  const bool asteAssenti = modo.asteAssenti;
  const int total = int(l.colonne.size() + l.travi.size());
  // Reserves 12 drawing entries per row read.
  drawing.reserve(12 * std::size_t(total));
  int done = 0;
  auto avanza = [&](bool repaint) {
    if (avanzamento) avanzamento(done, total, repaint);
  };
  avanza(true);
  // e is the base elevation of the current storey, the sum of the heights of the storeys before
  // it. For example, storeys 3 and 3.5 high put the third storey at 6.5.
  double e = 0;
  for (const Piano& piano : l.piani) {
    const auto [primaColonna, oltreColonne] = delPiano(l.colonne, piano.numero);
    // The first column of each number, by rowid.
    std::unordered_map<std::int64_t, const Colonna*> perNumero;
    for (auto c = primaColonna; c != oltreColonne; ++c) {
      // try_emplace keeps the first column of each number in NumPilastro, ID order. Beams end on
      // that column.
      perNumero.try_emplace(c->numero, &*c);
      if (c->interPiano) {
        // For example, with e = 3 and InterPiano 3.2, H1 is 3 and H2 is 6.2. A nullopt H1 or H2
        // compares unequal to a double, so such a column is always written. A column without
        // InterPiano is neither drawn nor written.
        const double h2 = e + *c->interPiano;
        if (altezze && (c->h1 != e || c->h2 != h2)) w.colonne.push_back({c->id, e, h2});
        if ((modo.soloPilastri || daDisegnare(c->presente, asteAssenti)) && c->barX && c->barY && c->base && c->alt) {
          // In column-only mode the caller's pen is used as it is. Otherwise the presence sets the
          // pen, and the pen is reset after each column.
          if (!modo.soloPilastri) applicaPresenza(pen, c->presente);
          registra(drawing, pen, prismaPilastro(*c->barX, *c->barY, *c->base, *c->alt, *c->interPiano, e));
        }
      }
      if (!modo.soloPilastri) pen = ui::Pen{};
      ++done;
      avanza(false);
    }

    const auto [primaTrave, oltreTravi] = delPiano(l.travi, piano.numero);
    for (auto t = primaTrave; t != oltreTravi; ++t) {
      auto estremo = [&](std::int64_t numero) -> const Colonna* {
        const auto it = perNumero.find(numero);
        if (it == perNumero.end()) return nullptr;
        const Colonna* c = it->second;
        return c->barX && c->barY && c->interPiano ? c : nullptr;
      };
      if (modo.soloPilastri) {
        // Each end takes its own column's values, none where the storey has no
        // such column: the beams of a storey without columns are still updated.
        const Estremi propri = estremiPropri(perNumero, t->numPil1, t->numPil2);
        // In this mode a beam is only compared and queued; it is never drawn.
        if (t->estremi != propri) w.travi.push_back({t->id, propri});
        ++done;
        avanza(false);
        continue;
      }
      const Colonna* c1 = estremo(t->numPil1);
      const Colonna* c2 = estremo(t->numPil2);
      if (c1 != nullptr && c2 != nullptr) {
        const double bx1 = *c1->barX, by1 = *c1->barY, ap1 = *c1->interPiano;
        const double bx2 = *c2->barX, by2 = *c2->barY, ap2 = *c2->interPiano;
        // The beam's ends are queued when they differ from the stored ones, whether or not the
        // beam is drawn.
        if (t->estremi != Estremi{bx1, by1, bx2, by2, ap1, ap2})
          w.travi.push_back({t->id, {bx1, by1, bx2, by2, ap1, ap2}});
        if (daDisegnare(t->presente, asteAssenti) && t->base && t->alt) {
          const QString dir = rifilato(t->dir);
          // The ends are passed as bx+by and by+ap+e. For example, bx1 2, by1 1, ap1 3 and e 0
          // give (3, 4). A Dir other than "X-X" or "Y-Y", after rifilato, draws nothing.
          if (dir == u"X-X") {
            registraTrave3DX(drawing, pen, t->presente, bx1 + by1, by1 + ap1 + e, bx2 + by2, by2 + ap2 + e, *t->base,
                             *t->alt, *t->alt);
          } else if (dir == u"Y-Y") {
            registraTrave3DY(drawing, pen, t->presente, bx1 - e, by1 + e, bx2 - e, by2 + e, *t->base, *t->alt, *t->alt,
                             ap1, ap2);
          }
        }
      }
      ++done;
      avanza(false);
    }
    // After the storey, its height raises e for the next one, and the progress call asks for a
    // repaint.
    e += piano.alt.value_or(0);
    if (!modo.soloPilastri) pen = ui::Pen{};
    avanza(true);
  }
}

db::Status scrivi(db::Database& db, const Scritture& w) {
  // Copies of what the drawing computes, no edit of the user's: a file that
  // can only be read keeps its old ones without a box at every drawing.
  if ((w.colonne.empty() && w.travi.empty()) || db.readOnly()) return db::Status::ok();
  try {
    db::Transaction transaction = db.begin();
    for (const auto& c : w.colonne) {
      db.exec("UPDATE Pilastro SET H1 = ?, H2 = ? WHERE ID = ?", {c.h1, c.h2, c.id});
    }
    for (const auto& t : w.travi) {
      // One value per end, followed by the ID. A nullopt end leaves a default db::Value in its
      // slot.
      std::vector<db::Value> v(t.valori.size() + 1);
      for (std::size_t i = 0; i < t.valori.size(); ++i) {
        if (t.valori[i]) v[i] = *t.valori[i];
      }
      v.back() = t.id;
      db.exec("UPDATE Trave SET BarX1 = ?, BarY1 = ?, BarX2 = ?, BarY2 = ?, AltPil1 = ?, AltPil2 = ? WHERE ID = ?", v);
    }
    transaction.commit();
  } catch (const db::Error& e) {
    // An error whose status reads as ok is turned into a failure, so a thrown error is never
    // reported as ok.
    return e.status().isOk() ? e.status().asFailure() : e.status();
  }
  return db::Status::ok();
}

// Walks the storeys first, then writes what the walk collected.
db::Status vista(db::Database& db, const Letture& l, const Modo& modo, ui::Pen& pen, ui::Drawing& drawing,
                 const Avanzamento& avanzamento) {
  Scritture w;
  percorri(l, modo, pen, drawing, avanzamento, w);
  return scrivi(db, w);
}

}  // namespace

// Covers the whole structure: the column heights are stored, and absent members are drawn as the
// caller chooses.
db::Status disegnaStruttura3D(db::Database& db, std::int64_t job, bool asteAssenti, ui::Pen& pen, ui::Drawing& drawing,
                              const Avanzamento& avanzamento) {
  return vista(db, leggiStruttura(db, job), {true, asteAssenti, false}, pen, drawing, avanzamento);
}

// Covers one storey at elevation 0. Column heights are not stored, but beam ends that differ are.
db::Status disegnaPiano3D(db::Database& db, std::int64_t job, std::int64_t piano, bool asteAssenti, ui::Pen& pen,
                          ui::Drawing& drawing, const Avanzamento& avanzamento) {
  return vista(db, leggiPiano(db, job, piano), {false, asteAssenti, false}, pen, drawing, avanzamento);
}

// Covers the whole structure with columns only: every column is drawn with the given pen, and the
// heights and beam ends are stored. The pen is taken by value, so the caller's pen is untouched,
// and no progress is reported.
db::Status disegnaPilastri3DAggiornaQuote(db::Database& db, std::int64_t job, ui::Pen pen, ui::Drawing& drawing) {
  return vista(db, leggiStruttura(db, job), {true, true, true}, pen, drawing, {});
}

// Sets the pen from the presence, records the beam, then resets the pen to the default so the next
// member does not inherit it.
void registraTrave3DX(ui::Drawing& drawing, ui::Pen& pen, const QString& presente, double x1, double y1, double x2,
                      double y2, double b, double d1, double d2) {
  applicaPresenza(pen, presente);
  registra(drawing, pen, rettangolo3DX(x1, y1, x2, y2, b, d1, d2));
  pen = ui::Pen{};
}

void registraTrave3DY(ui::Drawing& drawing, ui::Pen& pen, const QString& presente, double x1, double y1, double x2,
                      double y2, double b, double d1, double d2, double altPil1, double altPil2) {
  applicaPresenza(pen, presente);
  registra(drawing, pen, rettangolo3DY(x1, y1, x2, y2, b, d1, d2, altPil1, altPil2));
  pen = ui::Pen{};
}

}  // namespace structure
