#pragma once

#include <QObject>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "app/db/Status.h"
#include "app/structure/Vista3D.h"
#include "app/ui/Drawing.h"
#include "app/ui/Overlay.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QScrollBar;
class QWidget;

namespace context {
class AppContext;
}
namespace ui {
class DrawingSurface;
class PacedProgress;
}  // namespace ui

namespace structure {

class Centro;

// The entries of the view list ListaViste.
inline constexpr int kVistaPianta2D = 0;     // "Disegna 2D Piano"
inline constexpr int kVistaPiano3D = 1;      // "Disegna 3D Piano"
inline constexpr int kVistaStruttura3D = 2;  // "Disegna 3D Struttura"

// The drawing area of the structure window, Picture1 in its frame Picture5,
// and its drawing state: the world window a scale gives it with its width
// and read-outs (SSPanel8, SSPanel23) and the side of the label
// templates, the pen in force and the text size, the layer boxes "Aste
// Assenti", "Pilastri" and "Travi". It draws the views of the selected storey
// (the 2D plan, the 3D floor and building views) with ProgressBar1, frames
// what it drew, with scroll bars where it is larger than the world window of
// its scale, draws the reference grid, and clears itself.
class AreaDisegno : public QObject {
  Q_OBJECT

 public:
  AreaDisegno(Centro& centro, context::AppContext& context, QWidget* central);

  ui::DrawingSurface& drawingSurface() const { return *superficie_; }
  ui::Drawing& drawing();
  ui::Overlay& overlay();
  const ui::Overlay& overlay() const;
  // Picture5 fills the client area below the rows, never smaller than its
  // design size (the client area's least size follows from it); Picture1
  // fills it but for the room of the scroll bars, which run along the
  // drawing's lower and right edges.
  void colloca(QSize client);
  QRect cornice() const;

  // ---- world window ----
  // SubScala's steps once the scale is read: the drawing emptied, the world
  // window W = s / 6.06 wide with y upward from 0, its read-outs, the label side.
  void applicaScala(double scale);
  // The scale of the world window; before the first, the scale box's design 200.
  double scalaDisegnata() const { return scalaDisegnata_; }
  // LarghezzaVista: the world width (m) as the scale gave it; 16 at the start.
  double larghezzaVista() const { return larghezzaVista_; }
  // Every change of it is told by larghezzaVistaCambiata.
  void setLarghezzaVista(double larghezza);
  // Side of the label templates EtichettePilastri(0) and EtichetteTravi(0).
  double templateSide() const { return templateSide_; }
  // The world window moved, its size kept, so that the view just drawn lies
  // in it with a margin (ui::angoloInquadrato). Along an axis on which the
  // view is larger, its scroll bar shows and moves the window over all of it;
  // the window shows the view's left and top there, but a 3D view
  // (`sulCentro`) wider than it its middle: the building's top, where its
  // upper left corner is mostly empty.
  void inquadra(bool sulCentro = false);
  void disegnaGriglia();

  // ---- views ----
  // Every label of the plan (the beam labels of the earlier layout too), the
  // drawing, the markers, the popups and the pointer's label and lines gone.
  void pulisci();
  void disegnaPianta2D();
  // The 3D views; neither clears the drawing. A failed store of the derived
  // fields is reported once; the drawing stays.
  void disegnaPiano3D();
  void disegnaStruttura3D();
  // One beam box in its presence style with the pen in force, then solid
  // window text: "X-X" from finished drawing points, "Y-Y" from (BarX - e,
  // BarY + e) of its ends and the heights of its end columns.
  void rettangolo3DX(double x1, double y1, double x2, double y2, double b, double d1, double d2,
                     const QString& presente);
  void rettangolo3DY(double x1, double y1, double x2, double y2, double b, double d1, double d2,
                     const QString& presente, double altPil1, double altPil2);

  // ---- the plan's labels ----
  // Indices of the plan's column labels and beam markers, ascending.
  std::vector<int> etichettePilastri() const;
  std::vector<int> etichetteTravi() const;
  // EtichettePilastri(index); index 0 is the template.
  QSizeF columnLabelSize(int index) const;
  void moveColumnLabel(int index, double left, double top);

  // ---- layer boxes; a setter runs the box's click when the value changes ----
  bool asteAssenti() const;
  bool pilastri() const;
  bool travi() const;
  void setAsteAssenti(bool ticked);
  void setPilastri(bool ticked);
  void setTravi(bool ticked);

  // ---- the pen in force on the drawing and the text size of its prints ----
  const ui::Pen& penna() const { return penna_; }
  void setPenna(const ui::Pen& pen) { penna_ = pen; }
  double dimensioneTesto() const { return dimensioneTesto_; }

 protected:
  // The pointer over Picture5 around the drawing clears the hint line.
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void larghezzaVistaCambiata();

 private:
  void impostaStrato(QCheckBox* box, bool ticked);
  // The scroll bars for the view drawn and the world window as it stands.
  void aggiornaBarre();
  // A scroll bar moved: the world window follows, its size kept.
  void scorri();
  // Runs a 3D view with the busy pointer and ProgressBar1; reports a failed store.
  void vista3D(const std::function<db::Status(const Avanzamento&)>& view);
  // Runs a drawing with ProgressBar1 shown from 0 and the surface painted once,
  // at the end; the bar shows its final state, then hides.
  void conAvanzamento(const std::function<void(ui::PacedProgress&)>& draw);

  Centro& centro_;
  context::AppContext& context_;
  QCheckBox* asteAssenti_ = nullptr;          // Check1
  QCheckBox* travi_ = nullptr;                // Check4
  QCheckBox* pilastri_ = nullptr;             // Check2
  QLabel* areaLavoro_ = nullptr;              // SSPanel8: the world's size
  QLabel* scalaMostrata_ = nullptr;           // SSPanel23: "Scala 1/" and the scale drawn
  QProgressBar* avanzamento_ = nullptr;       // ProgressBar1
  QWidget* cornice_ = nullptr;                // Picture5
  ui::DrawingSurface* superficie_ = nullptr;  // Picture1
  QScrollBar* barraOrizzontale_ = nullptr;
  QScrollBar* barraVerticale_ = nullptr;
  // World units of one step of each scroll bar.
  double passoOrizzontale_ = 1;
  double passoVerticale_ = 1;
  // What the view drawn covers, its margin included (world units, y upward:
  // top() is the least y); none while nothing is framed.
  std::optional<QRectF> inquadrato_;
  double larghezzaVista_ = 16;  // the initial 16 x 8 world
  double scalaDisegnata_ = 200;
  ui::Pen penna_;
  double dimensioneTesto_ = 8.25;
  double templateSide_ = 0.4;
};

}  // namespace structure
