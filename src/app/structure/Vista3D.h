#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "app/db/Status.h"
#include "app/ui/Drawing.h"

namespace db {
class Database;
}

// The 3D views of the structure window: the whole building storey by storey,
// or one floor, in the oblique projection. A view reads its rows first, walks
// them drawing each member as twelve segments into the drawing with the pen in
// force, then stores the derived fields the walk computed in one transaction.
namespace structure {

// Called with repaint false after every member, true at the start, at the end
// of every storey and at the end (the caller repaints its bar then).
using Avanzamento = std::function<void(int done, int total, bool repaint)>;

// The whole building of `job`: storeys by NumPiano, the elevation e growing by
// each storey's Piano.Alt (NULL adds nothing). Stores Pilastro.H1 = e,
// H2 = e + InterPiano of every column walked, and the six end-column fields of
// every beam walked. A member lacking data is left out as the module's source
// says. Returns the write's status; a failure stores nothing, the drawing stays.
db::Status disegnaStruttura3D(db::Database& db, std::int64_t job, bool asteAssenti, ui::Pen& pen, ui::Drawing& drawing,
                              const Avanzamento& avanzamento = {});

// The floor `piano` of `job` at elevation 0; stores the six end-column fields
// of the floor's beams only.
db::Status disegnaPiano3D(db::Database& db, std::int64_t job, std::int64_t piano, bool asteAssenti, ui::Pen& pen,
                          ui::Drawing& drawing, const Avanzamento& avanzamento = {});

// The columns of the whole building as the building view walks them, every
// one drawn in `pen` whatever its presence, no beam drawn; stores the columns'
// H1 and H2 as the building view does and, on every beam, BarX, BarY and
// InterPiano of its own end columns, NULL for an end whose column is not on
// the beam's storey (never another member's values); one transaction.
db::Status disegnaPilastri3DAggiornaQuote(db::Database& db, std::int64_t job, ui::Pen pen, ui::Drawing& drawing);

// One beam box in its presence style, twelve lines recorded with the pen in
// force; the pen is solid window text afterwards. Arguments as the views pass
// them: finished drawing points for "X-X", plan points shifted by the
// elevation and the end columns' heights for "Y-Y".
void registraTrave3DX(ui::Drawing& drawing, ui::Pen& pen, const QString& presente, double x1, double y1, double x2,
                      double y2, double b, double d1, double d2);
void registraTrave3DY(ui::Drawing& drawing, ui::Pen& pen, const QString& presente, double x1, double y1, double x2,
                      double y2, double b, double d1, double d2, double altPil1, double altPil2);

}  // namespace structure
