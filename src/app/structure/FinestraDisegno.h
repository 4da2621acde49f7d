#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>

namespace ui {
class Drawing;
}

namespace structure {

// The items of the scale box, in order.
QStringList scaleItems();

// The drawing scale 1:s of the scale box's text; nullopt when the text is not
// a positive number (the window then uses and shows 200).
std::optional<double> scaleOfText(const QString& text);
inline constexpr double kDefaultScale = 200;

// The world window that a scale gives the drawing area: W = s / 6.06 metres
// wide, y upward from 0 to W / 1.652, so that one metre has one length on
// both axes of the area.
struct WorldWindow {
  double scale = kDefaultScale;
  double width = 0;    // W as a box shows it, to 15 digits (33,0033003300330)
  double height = 0;   // W / 1.652
  QString readout;     // PannelloAreaLavoro: "33,0 * 20,0 m"
  double labelSide = 0;  // side of the label templates: 0,3 x s / 150
};
WorldWindow worldWindowOfScale(double scale);

// The margin left around a drawing framed in the world window of a scale
// (ui::angoloInquadrato): 2.5 % of the window's width.
inline double margineInquadratura(double larghezza) { return larghezza * 0.025; }

// The reference grid of 1 m squares over the world window `width` wide whose
// lower left corner is `origine` (at most as wide as the window of the largest
// scale a job stores, job::kMostScale), drawn in RGB(128, 128, 0) over the
// kept picture (what was not kept is dropped), with the coordinate numbers
// in 7 pt, then kept.
void disegnaGriglia(ui::Drawing& drawing, double width, QPointF origine = {});

}  // namespace structure
