#pragma once

#include <QObject>
#include <QRectF>
#include <QStringList>

namespace context {
class AppContext;
}

namespace structure {

class Centro;

// The inspection popups of the plan (k: the index of the column label or
// beam marker): a click shows the member's data in ListaInfoElemento and
// frames it with MarcaSelezione, the pointer over it names it in
// EtichettaPuntatore. It also holds the marks other windows place on the
// plan: MarcaSelezione, MarcaCaricoTrave and ListaInfoElemento.
class PopupPianta : public QObject {
  Q_OBJECT

 public:
  PopupPianta(Centro& centro, context::AppContext& context);

  void infoPilastroPianta(int k);
  void infoTravePianta(int k);
  void etichettaPilastroPianta(int k);
  void etichettaTravePianta(int k);

  // MarcaSelezione, the selection frame.
  void placeMarker(double left, double top, double width, double height);
  void setMarkerVisible(bool visible);
  bool markerVisible() const;
  QRectF markerRect() const;
  // MarcaCaricoTrave: its upper-left corner.
  void placeLoadMarker(double left, double top);
  void setLoadMarkerVisible(bool visible);
  // ListaInfoElemento: cleared, then the lines appended; in the drawing's
  // upper right corner, or below the area tool's panel while that stands there.
  void setInfoLines(const QStringList& lines);
  // ListaInfoElemento placed again, after the panel moved.
  void collocaInfo();
  void setInfoVisible(bool visible);
  // EtichettaPuntatore.
  void hidePointerLabel();

 private:
  Centro& centro_;
  context::AppContext& context_;
};

}  // namespace structure
