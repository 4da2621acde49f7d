#include "app/structure/Vista3D.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/db/Database.h"
#include "app/job/Reads.h"
#include "app/job/Writes.h"
#include "app/structure/Obliqua.h"

namespace structure {

namespace {

using Numero = std::optional<double>;

// BarX1, BarY1, BarX2, BarY2, AltPil1, AltPil2.
using Estremi = std::array<Numero, 6>;

struct Letture {
  std::vector<job::Piano> piani;
  std::vector<job::Pilastro> colonne;  // by Piano, NumPilastro, ID
  std::vector<job::Trave> travi;       // by Piano, ID
};

QString testo(const job::Text& v) { return QString::fromStdString(v.value_or(std::string())); }

Estremi estremiMemorizzati(const job::Trave& t) { return {t.BarX1, t.BarY1, t.BarX2, t.BarY2, t.AltPil1, t.AltPil2}; }

Letture leggiStruttura(db::Database& db, std::int64_t job) {
  return {job::readStoreys(db, job), job::readColumns(db, job), job::readBeams(db, job)};
}

Letture leggiPiano(db::Database& db, std::int64_t job, std::int64_t piano) {
  job::Piano soloNumero;
  soloNumero.NumPiano = piano;
  return {{soloNumero}, job::readColumns(db, job, piano), job::readBeams(db, job, piano)};
}

// The rows of one storey in a vector sorted by storey.
template <class T>
std::pair<typename std::vector<T>::const_iterator, typename std::vector<T>::const_iterator> delPiano(
    const std::vector<T>& rows, std::int64_t piano) {
  const auto first =
      std::lower_bound(rows.begin(), rows.end(), piano, [](const T& row, std::int64_t p) { return row.Piano < p; });
  auto last = first;
  while (last != rows.end() && last->Piano == piano) ++last;
  return {first, last};
}

struct Scritture {
  std::vector<job::ColumnHeights> colonne;
  std::vector<job::BeamEnds> travi;
};

// What a walk draws and stores.
struct Modo {
  bool altezze = false;      // the columns' H1 and H2 are stored (the building view)
  bool asteAssenti = true;   // absent members drawn
  bool soloPilastri = false; // every column in the pen in force, whatever its presence; no beam drawn
};

// BarX, BarY and InterPiano of the two end columns as stored, each one absent
// when the storey has no column of that number.
Estremi estremiPropri(const std::unordered_map<std::int64_t, const job::Pilastro*>& perNumero, std::int64_t numPil1,
                      std::int64_t numPil2) {
  Estremi e;
  auto copia = [&](std::int64_t numero, std::size_t x, std::size_t y, std::size_t altezza) {
    const auto it = perNumero.find(numero);
    if (it == perNumero.end()) return;
    e[x] = it->second->BarX;
    e[y] = it->second->BarY;
    e[altezza] = it->second->InterPiano;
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
  drawing.reserve(12 * std::size_t(total));
  int done = 0;
  auto avanza = [&](bool repaint) {
    if (avanzamento) avanzamento(done, total, repaint);
  };
  avanza(true);
  double e = 0;
  for (const job::Piano& piano : l.piani) {
    const auto [primaColonna, oltreColonne] = delPiano(l.colonne, piano.NumPiano.value_or(0));
    // The first column of each number, by rowid.
    std::unordered_map<std::int64_t, const job::Pilastro*> perNumero;
    for (auto c = primaColonna; c != oltreColonne; ++c) {
      perNumero.try_emplace(c->NumPilastro.value_or(0), &*c);
      if (c->InterPiano) {
        const double h2 = e + *c->InterPiano;
        if (altezze && (c->H1 != e || c->H2 != h2)) w.colonne.push_back({c->ID, e, h2});
        const QString presente = testo(c->Presente);
        if ((modo.soloPilastri || daDisegnare(presente, asteAssenti)) && c->BarX && c->BarY && c->Base && c->Alt) {
          if (!modo.soloPilastri) applicaPresenza(pen, presente);
          registra(drawing, pen, prismaPilastro(*c->BarX, *c->BarY, *c->Base, *c->Alt, *c->InterPiano, e));
        }
      }
      if (!modo.soloPilastri) pen = ui::Pen{};
      ++done;
      avanza(false);
    }

    const auto [primaTrave, oltreTravi] = delPiano(l.travi, piano.NumPiano.value_or(0));
    for (auto t = primaTrave; t != oltreTravi; ++t) {
      auto estremo = [&](std::int64_t numero) -> const job::Pilastro* {
        const auto it = perNumero.find(numero);
        if (it == perNumero.end()) return nullptr;
        const job::Pilastro* c = it->second;
        return c->BarX && c->BarY && c->InterPiano ? c : nullptr;
      };
      const Estremi memorizzati = estremiMemorizzati(*t);
      if (modo.soloPilastri) {
        // Each end takes its own column's values, none where the storey has no
        // such column: the beams of a storey without columns are still updated.
        const Estremi propri = estremiPropri(perNumero, t->NumPil1.value_or(0), t->NumPil2.value_or(0));
        if (memorizzati != propri) w.travi.push_back({t->ID, propri});
        ++done;
        avanza(false);
        continue;
      }
      const job::Pilastro* c1 = estremo(t->NumPil1.value_or(0));
      const job::Pilastro* c2 = estremo(t->NumPil2.value_or(0));
      if (c1 != nullptr && c2 != nullptr) {
        const double bx1 = *c1->BarX, by1 = *c1->BarY, ap1 = *c1->InterPiano;
        const double bx2 = *c2->BarX, by2 = *c2->BarY, ap2 = *c2->InterPiano;
        if (memorizzati != Estremi{bx1, by1, bx2, by2, ap1, ap2})
          w.travi.push_back({t->ID, {bx1, by1, bx2, by2, ap1, ap2}});
        const QString presente = testo(t->Presente);
        if (daDisegnare(presente, asteAssenti) && t->Base && t->Alt) {
          const QString dir = rifilato(testo(t->Dir));
          if (dir == u"X-X") {
            registraTrave3DX(drawing, pen, presente, bx1 + by1, by1 + ap1 + e, bx2 + by2, by2 + ap2 + e, *t->Base,
                             *t->Alt, *t->Alt);
          } else if (dir == u"Y-Y") {
            registraTrave3DY(drawing, pen, presente, bx1 - e, by1 + e, bx2 - e, by2 + e, *t->Base, *t->Alt, *t->Alt,
                             ap1, ap2);
          }
        }
      }
      ++done;
      avanza(false);
    }
    e += piano.Alt.value_or(0);
    if (!modo.soloPilastri) pen = ui::Pen{};
    avanza(true);
  }
}

db::Status scrivi(db::Database& db, const Scritture& w) {
  // Copies of what the drawing computes, no edit of the user's: a file that
  // can only be read keeps its old ones without a box at every drawing.
  if (db.readOnly()) return db::Status::ok();
  try {
    job::setDerivedFields(db, w.colonne, w.travi);
  } catch (const db::Error& e) {
    return e.status().isOk() ? e.status().asFailure() : e.status();
  }
  return db::Status::ok();
}

db::Status vista(db::Database& db, const Letture& l, const Modo& modo, ui::Pen& pen, ui::Drawing& drawing,
                 const Avanzamento& avanzamento) {
  Scritture w;
  percorri(l, modo, pen, drawing, avanzamento, w);
  return scrivi(db, w);
}

}  // namespace

db::Status disegnaStruttura3D(db::Database& db, std::int64_t job, bool asteAssenti, ui::Pen& pen, ui::Drawing& drawing,
                              const Avanzamento& avanzamento) {
  return vista(db, leggiStruttura(db, job), {true, asteAssenti, false}, pen, drawing, avanzamento);
}

db::Status disegnaPiano3D(db::Database& db, std::int64_t job, std::int64_t piano, bool asteAssenti, ui::Pen& pen,
                          ui::Drawing& drawing, const Avanzamento& avanzamento) {
  return vista(db, leggiPiano(db, job, piano), {false, asteAssenti, false}, pen, drawing, avanzamento);
}

db::Status disegnaPilastri3DAggiornaQuote(db::Database& db, std::int64_t job, ui::Pen pen, ui::Drawing& drawing) {
  return vista(db, leggiStruttura(db, job), {true, true, true}, pen, drawing, {});
}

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
