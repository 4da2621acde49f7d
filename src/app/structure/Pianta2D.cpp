/*
 * Draws one storey's plan in two passes over rows read from the database. The column pass draws
 * each section and records each column number's centre in a map. The beam pass then looks up its
 * two ends in that map, so the columns must be drawn first. Each label set is cleared and the
 * unkept drawing dropped before drawing, and then indexes k count from 1 over the members actually
 * drawn. Each label's tag holds the row ID, which the plan popups use to read the member back.
 */
#include "app/structure/Pianta2D.h"

#include <QColor>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/db/Database.h"
#include "app/db/NumberText.h"
#include "app/editors/PlanMarkers.h"
#include "app/job/Reads.h"
#include "app/structure/Obliqua.h"
#include "app/ui/Drawing.h"
#include "app/ui/Overlay.h"

namespace structure {

namespace {

const QColor kColoreEtichettaPilastro(255, 192, 128);
const QColor kColoreEtichettaTrave(0, 255, 0);
constexpr double kCarattereEtichettaPilastro = 3.75;
// The column numbers stay readable at every scale: their digits at least this
// many pixels high, the label grown around its column to hold them.
constexpr int kCifreEtichettaPilastro = 8;

// A present member gets the default pen, and an absent one gets red in the style passed.
ui::Pen penna(bool absent, ui::LineStyle broken) {
  return absent ? ui::Pen{Qt::red, broken} : ui::Pen{};
}

struct Punto {
  double x, y;
};

}  // namespace

void disegnaPianta2D(db::Database& db, std::int64_t job, std::int64_t piano, const StratiPianta& strati,
                     double labelSide, ui::Drawing& drawing, ui::Overlay& overlay,
                     const std::function<void(int, int)>& progress) {
  const std::vector<job::Pilastro> pilastri = job::readColumns(db, job, piano);
  const std::vector<job::Trave> travi = job::readBeams(db, job, piano);
  // The total counts both lists, so done reaches total after the last beam.
  const int total = int(pilastri.size() + travi.size());
  int done = 0;
  auto avanza = [&] {
    if (progress) progress(done, total);
  };
  avanza();

  // The sets are emptied before any add, so indexes start again at 1.
  overlay.clear(kEtichettePilastri);
  overlay.clear(kEtichetteTravi);
  drawing.drop();

  // The centre of each column number: its first row (the lowest ID, as the
  // columns are read), whether or not it is drawn.
  std::map<std::int64_t, std::optional<Punto>> centri;
  int k = 1;
  for (const job::Pilastro& row : pilastri) {
    const std::optional<double> barX = row.BarX, barY = row.BarY;
    const std::optional<double> base = row.Base, alt = row.Alt;
    // A column without a number is drawn but ends no beam.
    const job::Whole numero = row.NumPilastro;
    // Only a column number's first row is recorded. If that row has no position, nullopt stays in
    // the map, and a later row with the same number and a position does not replace it, so beams
    // on that number are not drawn.
    if (numero && !centri.count(*numero)) {
      centri[*numero] = barX && barY ? std::optional<Punto>(Punto{*barX, *barY}) : std::nullopt;
    }
    const bool absent = !job::isPresent(row.Presente);
    // An absent column drawn because asteAssenti is set still takes an index.
    if ((!absent || strati.asteAssenti) && barX && barY && base && alt) {
      // Alt runs along x and Base along y.
      const QRectF rect(*barX - *alt / 2, *barY + *base / 2, *alt, *base);
      if (strati.pilastri) {
        ui::Overlay::Label label;
        label.rect = rect;
        label.caption = QString::fromStdString(db::boxText(job::valueOf(numero)));
        label.tag = row.ID;
        label.fill = kColoreEtichettaPilastro;
        label.pointSize = kCarattereEtichettaPilastro;
        label.pixelMinimiCifra = kCifreEtichettaPilastro;
        // An absent column's label is added but hidden, so it keeps its index.
        label.visible = !absent;
        overlay.add(kEtichettePilastri, k, label);
      }
      drawing.rect({*barX - *alt / 2, *barY + *base / 2}, {*barX + *alt / 2, *barY - *base / 2},
                   penna(absent, ui::LineStyle::DashDotDot));
      // k advances even when the label layer is off, so indexes stay the same whichever layers are
      // shown.
      ++k;
    }
    ++done;
    avanza();
  }

  k = 1;
  for (const job::Trave& row : travi) {
    const bool absent = !job::isPresent(row.Presente);
    const auto estremo = [&](const job::Whole& numero) -> std::optional<Punto> {
      // A beam end resolves to nothing in three cases: the beam has no end number, the number
      // matches no column, or its first column has no position.
      const auto it = numero ? centri.find(*numero) : centri.end();
      return it == centri.end() ? std::nullopt : it->second;
    };
    const std::optional<Punto> a = estremo(row.NumPil1), b = estremo(row.NumPil2);
    if ((!absent || strati.asteAssenti) && a && b) {
      drawing.line({a->x, a->y}, {b->x, b->y}, penna(absent, ui::LineStyle::Dot));
      // An absent beam is drawn but gets no marker and takes no index.
      if (!absent) {
        if (strati.travi) {
          ui::Overlay::Label marker;
          marker.rect = QRectF(editors::beamMarkerPoint(a->x, a->y, b->x, b->y), QSizeF(labelSide, labelSide));
          marker.tag = row.ID;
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
