#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/workbench/ModelloBanco.h"

// The internal-force diagrams of the workbench as drawing primitives in
// structure centimetres, Y upward, nodes at X + 100.
namespace workbench {

// A one-pixel point at (x1, y1), or a line from (x1, y1) to (x2, y2).
struct PrimitivaDiagramma {
  bool punto = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const PrimitivaDiagramma&) const = default;
};

// The quantity drawn: the row of the list "Momento", "Taglio", "Sforzo normale" plus one.
enum class Grandezza { Momento = 1, Taglio = 2, SforzoNormale = 3 };

// The largest node coordinates of the nodes grid rows (columns Xnodo, Ynodo
// with the decimal comma); a text that is not a number counts as 0, and
// neither falls below 0.
struct MassimiCoordinate {
  double maxX = 0;
  double maxY = 0;
};
MassimiCoordinate calcolaMaxCoordinate(const std::vector<std::vector<std::string>>& nodi);

// The stations of a member of length l: 0, 20, 40, … cm, a station beyond
// l − 10 moved onto l as the last one, else l added; at most about a thousand,
// farther apart on a member longer than 200 m (none on one of no finite length).
std::vector<double> stazioniAsta(double l);

// The diagram of one member from (xa, ya) to (xb, yb): a point at its first
// end, then per station the outline from the previous station's diagram point
// and the hatch line from the axis. A value v lies v·ls/fs off the axis on the
// right-hand normal (s, −c), the axial force at five times fs. A member of no
// length gives nothing.
std::vector<PrimitivaDiagramma> disegnaDiagrammaAsta(double xa, double ya, double xb, double yb, const ForzeAsta& f,
                                                     double q, Grandezza grandezza, double ls, double fs);

// The whole picture from the workbench files: per condition, every member as
// a line, then every member's diagram. Throws RifiutoBanco naming a file that
// cannot be read.
std::vector<PrimitivaDiagramma> diagrammaTelaio(const std::filesystem::path& cartella, Grandezza grandezza, double ls,
                                                double fs);

// Where the member marker, the load strip and its label go for a row of the
// members grid, in world units; nullopt when a coordinate is not a number.
struct PosizioniCarico {
  double iconaLeft = 0, iconaTop = 0;
  bool trave = false;  // the strip and the label are shown
  double strisciaLeft = 0, strisciaTop = 0, strisciaWidth = 0;
  double etichettaLeft = 0, etichettaTop = 0;
  std::string etichetta;  // "Kg. " + the load as typed
};
// `riga` holds the cells of a members grid row; `altezzaStriscia` is the strip's height in world units.
std::optional<PosizioniCarico> posizioniCaricoAsta(const std::vector<std::string>& riga, double altezzaStriscia);

}  // namespace workbench
