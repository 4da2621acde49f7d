/*
 * Draws one storey's 2D plan. It reads the job's columns and beams on that storey, clears both
 * overlay label layers and drops the drawing. Each column becomes a rectangle around its centroid,
 * with an optional coloured label. Each beam becomes a line between the centres of its end
 * columns, with an optional marker. After every row, `progress` is called with the rows done and
 * the total of both queries. Members marked absent are drawn, in red with a broken line, only when
 * strati.asteAssenti is set.
 */
#include "structure/Pianta2D.h"

#include <QColor>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/NumberText.h"
#include "model/PlanMarkers.h"
#include "ui/Drawing.h"
#include "ui/Overlay.h"

namespace structure {

namespace {

const QColor kColoreEtichettaPilastro(255, 192, 128);
const QColor kColoreEtichettaTrave(0, 255, 0);
constexpr double kCarattereEtichettaPilastro = 3.75;

// Trims spaces from both ends and compares exactly with "NO". So " NO " counts as absent, but "no"
// does not.
bool assente(const db::Value& presente) {
  std::string text = db::boxText(presente);
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  return text == "NO";
}

// Absent members take a red pen in the given broken style. Present ones take the default pen.
ui::Pen penna(bool absent, ui::LineStyle broken) {
  return absent ? ui::Pen{Qt::red, broken} : ui::Pen{};
}

struct Punto {
  double x, y;
};

}  // namespace

void disegnaPianta2D(db::Database& db, std::int64_t job, int piano, const StratiPianta& strati, double labelSide,
                     ui::Drawing& drawing, ui::Overlay& overlay,
                     const std::function<void(int, int)>& progress) {
  const auto pilastri = db.query(
      "SELECT ID, NumPilastro, BarX, BarY, Base, Alt, Presente FROM Pilastro "
      "WHERE NumCantiere = ? AND Piano = ? ORDER BY NumPilastro, ID",
      {job, std::int64_t(piano)});
  const auto travi = db.query(
      "SELECT ID, NumPil1, NumPil2, Presente FROM Trave WHERE NumCantiere = ? AND Piano = ? ORDER BY ID",
      {job, std::int64_t(piano)});
  const int total = int(pilastri.size() + travi.size());
  int done = 0;
  auto avanza = [&] {
    if (progress) progress(done, total);
  };
  // This first call reports 0 of total before anything is cleared or drawn.
  avanza();

  overlay.clear(kEtichettePilastri);
  overlay.clear(kEtichetteTravi);
  drawing.drop();

  // The centre of each column number: its first row (the lowest ID, as the
  // columns are read), whether or not it is drawn.
  std::map<std::int64_t, std::optional<Punto>> centri;
  // k numbers only the columns that are drawn, 1, 2, 3 and so on. It is the key of the column
  // label and advances even when strati.pilastri hides the labels.
  int k = 1;
  for (const auto& row : pilastri) {
    const std::optional<double> barX = db::asDouble(row[2]), barY = db::asDouble(row[3]);
    const std::optional<double> base = db::asDouble(row[4]), alt = db::asDouble(row[5]);
    // A column without a number is drawn but ends no beam.
    const std::optional<std::int64_t> numero = db::asInteger(row[1]);
    if (numero && !centri.count(*numero)) {
      centri[*numero] = barX && barY ? std::optional<Punto>(Punto{*barX, *barY}) : std::nullopt;
    }
    const bool absent = assente(row[6]);
    if ((!absent || strati.asteAssenti) && barX && barY && base && alt) {
      // Alt runs along x and Base along y.
      const QRectF rect(*barX - *alt / 2, *barY + *base / 2, *alt, *base);
      if (strati.pilastri) {
        ui::Overlay::Label label;
        label.rect = rect;
        label.caption = QString::fromStdString(db::boxText(row[1]));
        label.tag = db::asInteger(row[0]).value_or(0);
        label.fill = kColoreEtichettaPilastro;
        label.pointSize = kCarattereEtichettaPilastro;
        // An absent column that is drawn still gets its label, but hidden.
        label.visible = !absent;
        overlay.add(kEtichettePilastri, k, label);
      }
      drawing.rect({*barX - *alt / 2, *barY + *base / 2}, {*barX + *alt / 2, *barY - *base / 2},
                   penna(absent, ui::LineStyle::DashDotDot));
      ++k;
    }
    ++done;
    avanza();
  }

  // Beam keys count only present beams that are drawn. An absent beam drawn because of asteAssenti
  // gets neither a marker nor a key.
  k = 1;
  for (const auto& row : travi) {
    const bool absent = assente(row[3]);
    // Returns no end when the number is not an integer, when no column has that number, or when
    // the first column with that number lacks BarX or BarY.
    const auto estremo = [&](const db::Value& numero) -> std::optional<Punto> {
      const std::optional<std::int64_t> n = db::asInteger(numero);
      const auto it = n ? centri.find(*n) : centri.end();
      return it == centri.end() ? std::nullopt : it->second;
    };
    const std::optional<Punto> a = estremo(row[1]), b = estremo(row[2]);
    if ((!absent || strati.asteAssenti) && a && b) {
      drawing.line({a->x, a->y}, {b->x, b->y}, penna(absent, ui::LineStyle::Dot));
      if (!absent) {
        if (strati.travi) {
          ui::Overlay::Label marker;
          // The marker is a square of side labelSide, placed at the point given by
          // model::beamMarkerPoint for the two ends.
          marker.rect = QRectF(model::beamMarkerPoint(a->x, a->y, b->x, b->y), QSizeF(labelSide, labelSide));
          marker.tag = db::asInteger(row[0]).value_or(0);
          marker.fill = kColoreEtichettaTrave;
          overlay.add(kEtichetteTravi, k, marker);
        }
        ++k;
      }
    }
    ++done;
    avanza();
  }
}

}  // namespace structure
